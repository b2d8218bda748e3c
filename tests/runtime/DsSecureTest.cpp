/*
 * Tests the encoded form of ds maps: JSON text in Base64 behind an 80-character hex prefix that
 * depends on the machine id. Decoding gives the index of a new map, or -1 when the bytes are
 * refused. The fixture installs an id source that reads a shared global, so a test can change
 * machines between encoding and decoding. Some tests work in memory through Encode and Decode,
 * others through the file and buffer builtins. The last two tests check the SHA-1 and Base64
 * helpers on their own.
 */
#include "base/encoding/Base64.h"
#include "base/encoding/Sha1.h"
#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Builtins_DsGeneral.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Builtins_DsMapSecure.h"
#include "tests/support/DsTestSupport.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The id handed out by the next TestMachineId call. Tests reassign it to pose as another machine,
// and SetUp restores it so the change does not reach the next test.
const char* g_machineId = "machine-one";

// Returns a new MemoryManager block on each call rather than the literal, so the result can be
// released with MemoryManager::Free.
char* TestMachineId()
{
    const size_t length = std::strlen(g_machineId);
    auto* text = static_cast<char*>(MemoryManager::Alloc(length + 1, __FILE__, __LINE__, false));
    std::memcpy(text, g_machineId, length + 1);
    return text;
}

class DsSecure : public DsTest
{
protected:
    void SetUp() override
    {
        DsTest::SetUp();
        g_machineId = "machine-one";
        DsSecure_SetMachineIdSource(TestMachineId);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the id source goes first, the base fixture last.
        DsSecure_SetMachineIdSource(nullptr);
        DsTest::TearDown();
    }

    std::string Encode(double map)
    {
        int32_t size = 0;
        char* bytes = DsSecure_Encode(static_cast<int32_t>(map), &size);
        // Copied by the reported size, so the result does not depend on a terminator. The
        // encoder's buffer belongs to the caller and is freed once copied.
        std::string out(bytes, static_cast<size_t>(size));
        MemoryManager::Free(bytes);
        return out;
    }
    // Index 0 is a valid map, so callers test for success with >= 0 and not for a nonzero result.
    int32_t Decode(const std::string& bytes) { return DsSecure_Decode(bytes.data(), static_cast<int32_t>(bytes.size())); }

    // A map with every kind the JSON form carries, and a nested map and list.
    double SampleMap()
    {
        const double m = CallDsReal(ds_map_create, {});
        CallDs(ds_map_add, {Num(m), Str("name"), Str("Tarren \"the\" bold")});
        CallDs(ds_map_add, {Num(m), Str("score"), Num(1234.5)});
        CallDs(ds_map_add, {Num(m), Str("alive"), Bool(true)});
        const double inner = CallDsReal(ds_map_create, {});
        CallDs(ds_map_add, {Num(inner), Str("x"), Num(3)});
        // Marks the value as a nested map instead of a plain number, which the round-trip test
        // checks with ds_map_is_map.
        CallDs(ds_map_add_map, {Num(m), Str("inner"), Num(inner)});
        const double list = CallDsReal(ds_list_create, {});
        CallDs(ds_list_add, {Num(list), Num(1), Str("two")});
        CallDs(ds_map_add_list, {Num(m), Str("items"), Num(list)});
        return m;
    }
};

TEST_F(DsSecure, PrefixIsEightyLowerCaseHexDigitsThenBase64)
{
    const std::string bytes = Encode(SampleMap());
    // Fatal, because the loop reads 80 characters and substr(80) needs a payload behind them.
    ASSERT_GT(bytes.size(), 80u);
    for (size_t i = 0; i < 80; ++i)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(bytes[i])) && !std::isupper(static_cast<unsigned char>(bytes[i])))
            << i;
    const std::string base64 = bytes.substr(80);
    EXPECT_EQ(base64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // The payload decodes to JSON text with its terminating zero.
    std::string decoded(static_cast<size_t>(Base64_DecodedSize(base64.c_str())), '\1');
    // The buffer was filled with bytes of value 1, so a zero at its end must have come from the
    // decoder.
    Base64_Decode(base64.c_str(), static_cast<int32_t>(decoded.size()), reinterpret_cast<uint8_t*>(decoded.data()), false);
    ASSERT_FALSE(decoded.empty());
    EXPECT_EQ(decoded.back(), '\0');
    EXPECT_EQ(decoded.front(), '{');
}

TEST_F(DsSecure, RoundTripKeepsKeysValuesAndNesting)
{
    const int32_t loaded = Decode(Encode(SampleMap()));
    ASSERT_GE(loaded, 0);
    const double m = loaded;
    // The five keys are name, score, alive, inner and items; x is counted in the nested map only.
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(m)}), 5);
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(m), Str("name")}).get(), Str("Tarren \"the\" bold").get()));
    EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(m), Str("score")}), 1234.5);
    EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(m), Str("alive")}), 1); // JSON true loads as the number 1
    ASSERT_EQ(CallDs(ds_map_is_map, {Num(m), Str("inner")})->real, 1);
    // Loading creates new structures, so the nested index is read from the loaded map and not
    // taken from SampleMap.
    const double inner = CallDsReal(ds_map_find_value, {Num(m), Str("inner")});
    EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(inner), Str("x")}), 3);
    ASSERT_EQ(CallDs(ds_map_is_list, {Num(m), Str("items")})->real, 1);
    const double list = CallDsReal(ds_map_find_value, {Num(m), Str("items")});
    EXPECT_EQ(CallDsReal(ds_list_size, {Num(list)}), 2);
    EXPECT_TRUE(SameValue(CallDs(ds_list_find_value, {Num(list), Num(1)}).get(), Str("two").get()));
    // The loaded nested structures belong to the loaded map.
    CallDs(ds_map_destroy, {Num(m)});
    EXPECT_EQ(CallDsReal(ds_exists, {Num(inner), Num(DS_KIND_MAP)}), 0);
    EXPECT_EQ(CallDsReal(ds_exists, {Num(list), Num(DS_KIND_LIST)}), 0);
}

TEST_F(DsSecure, LoadReadsAFileOfThisMachine)
{
    ScopedTempDir dir;
    ScopedFreeFileAccess freeAccess;
    const std::string path = dir / "save.dat";
    const std::string bytes = Encode(SampleMap());
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes the buffered bytes, which must be on disk before the load below opens the
    // same path.
    std::fclose(file);
    const double loaded = CallDsReal(ds_map_secure_load, {Str(path.c_str())});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(loaded)}), 5);
    EXPECT_EQ(CallDsReal(ds_map_secure_load, {Str((dir / "missing.dat").c_str())}), -1);
}

TEST_F(DsSecure, AnyChangedByteIsRefused)
{
    const std::string good = Encode(SampleMap());
    // Shows that the unchanged bytes are accepted, so the refusals below come from the edits
    // alone.
    ASSERT_GE(Decode(good), 0);
    // Covers the first, a middle and the last prefix digit, then the first, a middle and the last
    // payload character.
    for (size_t pos : {size_t{0}, size_t{40}, size_t{79}, size_t{80}, good.size() / 2, good.size() - 1})
    {
        std::string bad = good;
        // The replacement always differs from the original: an A becomes B, and everything else
        // becomes A.
        bad[pos] = static_cast<char>(bad[pos] == 'A' ? 'B' : 'A');
        EXPECT_EQ(Decode(bad), -1) << pos;
    }
    // Lengths are covered too: one character missing, one added, one short of a full prefix, and
    // nothing at all.
    EXPECT_EQ(Decode(good.substr(0, good.size() - 1)), -1);
    EXPECT_EQ(Decode(good + "A"), -1);
    EXPECT_EQ(Decode(good.substr(0, 79)), -1);
    EXPECT_EQ(Decode(""), -1);
}

TEST_F(DsSecure, AFileOfAnotherMachineIsRefused)
{
    const std::string bytes = Encode(SampleMap());
    g_machineId = "machine-two";
    EXPECT_EQ(Decode(bytes), -1);
    g_machineId = "machine-one";
    // The same bytes load again under the first id, so the refusal above depended on the id alone.
    EXPECT_GE(Decode(bytes), 0);
}

TEST_F(DsSecure, TheSameMapOnTheSameMachineGivesTheSameBytes)
{
    const double m = SampleMap();
    const std::string first = Encode(m);
    EXPECT_EQ(Encode(m), first);
    g_machineId = "machine-two";
    const std::string other = Encode(m);
    // The payload ignores the machine id; only the prefix changes with it.
    EXPECT_EQ(other.substr(80), first.substr(80));
    // Compares the 80 digits as five groups of 16, so a group that ignored the id would be
    // noticed. Group 2, for example, covers digits 32 to 47.
    for (int group = 0; group < 5; ++group)
        EXPECT_NE(other.substr(group * 16, 16), first.substr(group * 16, 16)) << group;
}

TEST_F(DsSecure, ANonMapIndexSavesAnEmptyObject)
{
    // 42 stands for an index without a map. Encoding still gives acceptable bytes, which load as
    // an empty map and not as -1.
    const int32_t loaded = Decode(Encode(42));
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(loaded)}), 0);
}

TEST_F(DsSecure, AMapHoldingItselfIsWrittenOnce)
{
    const double m = CallDsReal(ds_map_create, {});
    CallDs(ds_map_add, {Num(m), Str("v"), Num(1)});
    // Makes a cycle, which an encoder that followed every nested map would never finish.
    CallDs(ds_map_add_map, {Num(m), Str("me"), Num(m)});
    const int32_t loaded = Decode(Encode(m));
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(CallDsReal(ds_map_find_value, {Num(loaded), Str("v")}), 1);
    // The inner occurrence was written as null, which a map member loads as a null pointer.
    const TestValue me = CallDs(ds_map_find_value, {Num(loaded), Str("me")});
    EXPECT_EQ(RValue_GetKind(me.get()), VALUE_PTR);
    EXPECT_EQ(me->ptr, nullptr);
}

TEST_F(DsSecure, BufferFormsWithoutABufferGiveMinusOne)
{
    EXPECT_EQ(CallDsReal(ds_map_secure_load_buffer, {Num(3)}), -1);
    // Loading signals the missing buffer through its result, but saving raises an error. The index
    // in the message is the second argument, 3, not the map index 0.
    EXPECT_EQ(ReportedError([] { CallDs(ds_map_secure_save_buffer, {Num(0), Num(3)}); }), "Illegal Buffer Index 3");
}

TEST_F(DsSecure, SaveToAPathThatCannotBeWrittenGivesZero)
{
    // A folder below a plain file cannot be made.
    ScopedTempDir dir;
    const std::string blocker = (dir.Path() / "file").string();
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const double m = CallDsReal(ds_map_create, {});
    // A failed save returns 0, unlike a failed load, which returns -1.
    EXPECT_EQ(CallDsReal(ds_map_secure_save, {Num(m), Str((blocker + "/map.dat").c_str())}), 0);
}

TEST(DsSecureHash, Sha1KnownAnswers)
{
    // Holds the first and last of the five 32-bit digest words, enough to notice a wrong result or
    // word order.
    struct Case
    {
        const char* text;
        uint32_t first;
        uint32_t last;
    };
    const Case cases[] = {
        {"abc", 0xA9993E36u, 0x9CD0D89Du},
        {"", 0xDA39A3EEu, 0xAFD80709u},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 0x84983E44u, 0xE54670F1u},
    };
    for (const Case& c : cases)
    {
        Sha1Context context;
        Sha1_Reset(&context);
        Sha1_Input(&context, c.text, static_cast<uint32_t>(std::strlen(c.text)));
        Sha1_Result(&context);
        EXPECT_EQ(context.digest[0], c.first) << c.text;
        EXPECT_EQ(context.digest[4], c.last) << c.text;
    }
}

TEST(DsSecureBase64, EncodesAndDecodesWithPadding)
{
    struct Case
    {
        const char* plain;
        const char* encoded;
    };
    // Lengths 1, 2 and 3 give two, one and no padding characters; 0 and 6 add the empty text and
    // more than one group.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases)
    {
        char out[32];
        const auto length = static_cast<int32_t>(std::strlen(c.plain));
        ASSERT_TRUE(Base64_Encode(c.plain, length, out, sizeof out));
        EXPECT_STREQ(out, c.encoded);
        uint8_t back[32] = {};
        // The size must allow for padding: Zg== has four characters but decodes to one byte.
        EXPECT_EQ(Base64_DecodedSize(c.encoded), length) << c.encoded;
        EXPECT_EQ(Base64_Decode(c.encoded, sizeof back, back, false), length);
        EXPECT_EQ(std::memcmp(back, c.plain, static_cast<size_t>(length)), 0);
    }
    char small[4]; // four characters fit, their terminator does not
    // Two results are checked for one call: the inner expectation wants false returned, the outer
    // one wants an error raised.
    EXPECT_TRUE(RaisedWhileSilenced([&] { EXPECT_FALSE(Base64_Encode("abc", 3, small, sizeof small)); }));
    uint8_t two[2];
    // The whole text would decode to the six bytes of foobar, but only two fit.
    EXPECT_EQ(Base64_Decode("Zm9vYmFy", 2, two, false), 2); // stops at the capacity
}
} // namespace

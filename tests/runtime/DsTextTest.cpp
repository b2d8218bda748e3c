/*
 * Checks how lists and maps are written to hexadecimal text and read back. Expected texts are
 * assembled from small encoders that share no code with the writer, and some are spelled out digit
 * by digit as a second check. The fixture installs its own collector root for each test and takes
 * ownership of the arrays that a read creates, so a test has to track them while the list still
 * holds them. Beyond round trips, the tests cover older versions, refused headers, cut or
 * oversized texts, and the order of the registration rows.
 */
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Builtins_DsText.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTextList.h"
#include "runtime/datastructures/Support_DsTextMap.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/DsTestSupport.h"

#include <cstring>
#include <set>
#include <string>

namespace
{
// Hexadecimal of little-endian fields, built independently of the writer.
std::string HexBytes(const void* data, size_t n)
{
    // Upper case, because the results are compared with the writer's text as plain strings.
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < n; ++i)
    {
        // Read as unsigned so that the shift leaves 0 to 15: the byte 0x2F gives '2' and then 'F'.
        const auto b = static_cast<const unsigned char*>(data)[i];
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}
// These encode the bytes as they lie in memory, so the expected texts are right only on a
// little-endian machine: I32(303) gives 2F010000.
std::string I32(int32_t v) { return HexBytes(&v, 4); }
std::string I64(int64_t v) { return HexBytes(&v, 8); }
std::string F64(double d) { return HexBytes(&d, 8); }
// The length counts bytes without a terminator, so Txt("a") is 0100000061.
std::string Txt(const std::string& s) { return I32(static_cast<int32_t>(s.size())) + HexBytes(s.data(), s.size()); }
std::string RealRecord(double d) { return I32(0) + F64(d); }
std::string StrRecord(const std::string& s) { return I32(1) + Txt(s); }

class DsText : public DsTest
{
protected:
    void SetUp() override
    {
        DsTest::SetUp();
        m_previousRoot = g_pGCRootContainer;
        g_pGCRootContainer = &m_root;
    }
    void TearDown() override
    {
        // The base class runs first, while m_root is still the current root. The old root must be
        // back before the fixture is destroyed, or the global would point at a dead member.
        DsTest::TearDown();
        g_pGCRootContainer = m_previousRoot;
    }

    double NewList() { return CallDsReal(ds_list_create, {}); }
    double NewMap(int buckets = 0)
    {
        // Zero means that no argument is passed, which leaves the bucket count to the builtin.
        return buckets > 0 ? CallDsReal(ds_map_create, {Num(buckets)}) : CallDsReal(ds_map_create, {});
    }
    // Returns a copy of the text, so the result outlives the value that the builtin produced.
    std::string Write(TSLBuiltinFunction write, double index)
    {
        TestValue text = CallDs(write, {Num(index)});
        EXPECT_EQ(RValue_GetKind(text.get()), VALUE_STRING);
        return RValue_GetStringText(text.get());
    }
    CDS_List* List(double index) { return g_DsLists.Get(static_cast<int32_t>(index)); }
    CDS_Map* Map(double index) { return g_DsMaps.Get(static_cast<int32_t>(index)); }

    // Arrays read from a text are new: the test deletes them itself.
    void TrackArrays(const RValue* value)
    {
        // An array already in the set is skipped. This keeps an array that is reached twice from
        // being handed over twice, and ends the recursion if arrays refer to each other.
        if (RValue_GetKind(value) != VALUE_ARRAY || value->pArray == nullptr || !m_tracked.insert(value->pArray).second)
            return;
        m_objects.Track(value->pArray);
        for (int32_t i = 0; i < value->pArray->Length(); ++i)
            TrackArrays(value->pArray->ElementAt(i));
    }
    void TrackListArrays(double index)
    {
        // Has to run before the list is read again or destroyed, since its items are the way to
        // the new arrays.
        CDS_List* list = List(index);
        for (int32_t i = 0; i < list->m_count; ++i)
            TrackArrays(&list->m_pItems[i]);
    }

    // Declared first: the arrays outlive the tables that TearDown empties.
    TestObjects m_objects;
    std::set<const RefDynamicArrayOfRValue*> m_tracked;
    GCObjectContainer m_root;
    GCObjectContainer* m_previousRoot = nullptr;
};

TEST_F(DsText, ListsWriteTheHandComputedStream)
{
    const double l = NewList();
    // An empty list is just two fields: version 303 (0x12F) and count 0.
    EXPECT_EQ(Write(ds_list_write, l), "2F01000000000000");
    CallDs(ds_list_add, {Num(l), Num(1), Str("a")});
    EXPECT_EQ(Write(ds_list_write, l), "2F0100000200000000000000000000000000F03F010000000100000061");
}

// Numbers, strings, int64, bool and nested marked structures: marks are not
// stored, so the nested indices come back as plain numbers.
TEST_F(DsText, MarkedListRoundTripsByteForByte)
{
    const double l = NewList();
    const double inner = NewList();
    const double innerMap = NewMap();
    CallDs(ds_list_add, {Num(l), Num(1.5), Str("hi"), Int64(-2), Bool(true), Num(inner), Num(innerMap)});
    CallDs(ds_list_mark_as_list, {Num(l), Num(4)});
    CallDs(ds_list_mark_as_map, {Num(l), Num(5)});
    // An int64 has kind 10 and eight raw bytes, so -2 becomes FEFFFFFFFFFFFFFF. A bool has kind 13
    // and is stored as a double, so true becomes 1.0.
    const std::string expected = I32(303) + I32(6) + RealRecord(1.5) + StrRecord("hi") + I32(10) + I64(-2) + I32(13) +
                                 F64(1.0) + RealRecord(inner) + RealRecord(innerMap);
    // The literal also fixes the indices: inner must be list 1 and innerMap map 0, so it relies on
    // both tables being empty when the test starts.
    EXPECT_EQ(expected, "2F01000006000000" "00000000000000000000F83F" "01000000020000006869"
                        "0A000000FEFFFFFFFFFFFFFF" "0D000000000000000000F03F" "00000000000000000000F03F"
                        "000000000000000000000000");
    const std::string text = Write(ds_list_write, l);
    EXPECT_EQ(text, expected);

    const double copy = NewList();
    CallDs(ds_list_read, {Num(copy), Str(text.c_str())});
    EXPECT_EQ(Write(ds_list_write, copy), text);
    // The item that was marked as a list in the original is a plain number in the copy.
    EXPECT_EQ(CallDs(ds_list_is_list, {Num(copy), Num(4)})->real, 0.0);
    EXPECT_TRUE(SameValue(CallDs(ds_list_find_value, {Num(copy), Num(2)}).get(), Int64(-2).get()));
    EXPECT_TRUE(SameValue(CallDs(ds_list_find_value, {Num(copy), Num(3)}).get(), Bool(true).get()));
    // Destroying the copy leaves the structures the original owns alone.
    CallDs(ds_list_destroy, {Num(copy)});
    EXPECT_NE(List(inner), nullptr);
    EXPECT_NE(Map(innerMap), nullptr);
}

TEST_F(DsText, MarkedMapRoundTripsByteForByte)
{
    // One bucket: iteration order is insertion order.
    const double m = NewMap(1);
    const double inner = NewList();
    CallDs(ds_map_add, {Num(m), Str("a"), Int64(5)});
    CallDs(ds_map_add_list, {Num(m), Str("l"), Num(inner)});
    CallDs(ds_map_add, {Num(m), Num(2), Bool(true)});
    // Version 403, count 3, then each key record followed by its value record. The nested list has
    // index 0, hence the zero number after the key "l".
    const std::string expected = "93010000" "03000000" "010000000100000061" "0A0000000500000000000000"
                                 "01000000010000006C" "000000000000000000000000"
                                 "000000000000000000000040" "0D000000000000000000F03F";
    const std::string text = Write(ds_map_write, m);
    EXPECT_EQ(text, expected);

    const double copy = NewMap(1);
    CallDs(ds_map_read, {Num(copy), Str(text.c_str())});
    // The text can match byte for byte only because the copy has one bucket too; the wider map
    // below is checked by lookup instead.
    EXPECT_EQ(Write(ds_map_write, copy), text);
    EXPECT_EQ(CallDs(ds_map_is_list, {Num(copy), Str("l")})->real, 0.0);
    // A map of the default size holds the same entries.
    const double wide = NewMap();
    CallDs(ds_map_read, {Num(wide), Str(text.c_str())});
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(wide)}), 3);
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(wide), Str("a")}).get(), Int64(5).get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(wide), Num(2)}).get(), Bool(true).get()));
}

TEST_F(DsText, EveryRecordKindAndNestedArraysRoundTrip)
{
    const double l = NewList();
    const TestValue array = m_objects.Array({Num(1), Str("x"), m_objects.Array({Int32(7), Undefined()})});
    const TestValue empty = m_objects.Array({});
    CallDs(ds_list_add, {Num(l), array, empty, Int32(-9), Ref(4), Undefined(), NullRecordString(), BoolPayload(0)});
    const std::string text = Write(ds_list_write, l);
    // Skips the 16 digits of version and count. The 56 digits compared are the array's kind 2 and
    // length 3, the record of 1, and the kind and length of "x", stopping before its single
    // character.
    EXPECT_EQ(text.substr(16, 8 + 8 + 24 + 8 + 8), I32(2) + I32(3) + RealRecord(1) + I32(1) + I32(1));

    const double copy = NewList();
    CallDs(ds_list_read, {Num(copy), Str(text.c_str())});
    // Must come before the checks: a failing ASSERT leaves the test at once, and the new arrays
    // would then have no owner.
    TrackListArrays(copy);
    EXPECT_EQ(Write(ds_list_write, copy), text);
    CDS_List* read = List(copy);
    ASSERT_EQ(read->m_count, 7);
    EXPECT_NE(read->m_pProxy, nullptr); // arrays are seen by the collector
    RefDynamicArrayOfRValue* nested = read->m_pItems[0].pArray->ElementAt(2)->pArray;
    EXPECT_TRUE(SameValue(nested->ElementAt(0), Int32(7).get()));
    // The string without a record comes back as an ordinary empty string.
    EXPECT_TRUE(SameValue(&read->m_pItems[5], Str("").get()));
}

TEST_F(DsText, UnsupportedKindsWriteTheirKindAndReadAsUndefined)
{
    ConsoleCapture console(g_pMainConsole);
    const double l = NewList();
    CallDs(ds_list_add, {Num(l), Raw(VALUE_OBJECT, 0), Num(3)});
    const std::string text = Write(ds_list_write, l);
    // The unsupported item leaves its kind 6 and no payload, so the record of 3 follows directly
    // and the reader stays in step.
    EXPECT_EQ(text, I32(303) + I32(2) + I32(6) + RealRecord(3));
    EXPECT_EQ(console.Text(), "Attempting to WriteValue for unsupported type 6\n");

    const double copy = NewList();
    CallDs(ds_list_read, {Num(copy), Str(text.c_str())});
    EXPECT_EQ(RValue_GetKind(List(copy)->GetItem(0)), VALUE_UNDEFINED);
    EXPECT_TRUE(SameValue(List(copy)->GetItem(1), Num(3).get()));
    EXPECT_NE(console.Text().find("Attempting to ReadValue for unsupported type 6\n"), std::string::npos);
}

// An array that holds itself is written once; the inner reference becomes
// undefined instead of recursing without end.
TEST_F(DsText, ArrayHoldingItselfWritesOnce)
{
    const TestValue array = m_objects.Array({Num(1), Num(2)});
    RValue_Assign(array->pArray->ElementAt(1), array.get());
    const double l = NewList();
    CallDs(ds_list_add, {Num(l), array});
    // Kind 2 and length 2, the number 1, then kind 5 without a payload where the array would have
    // contained itself.
    EXPECT_EQ(Write(ds_list_write, l), I32(303) + I32(1) + I32(2) + I32(2) + RealRecord(1) + I32(5));
}

struct VersionCase
{
    const char* name;
    std::string text;
    // Passed as the third argument of ds_list_read. The text cannot tell the layouts apart,
    // because two of the cases start with 301 and differ only in this flag.
    bool legacy;
    std::string expected; // the list's text after the read
};

TEST_F(DsText, ListReaderTakesEveryVersionAndEncoding)
{
    const std::string head = I32(303) + I32(1);
    const std::string current = I32(303) + I32(2) + RealRecord(1) + StrRecord("a");
    const std::string four = I32(2) + I32(1) + RealRecord(4);
    const std::string five = I32(2) + I32(1) + RealRecord(5);
    // Versions 301 and 302 store an array as a row count followed by rows, each with its own
    // length. In 302 a single row [4, 5] becomes that array itself, while the rows [4] and [5]
    // become [[4], [5]]; in 301 even the single row [4] becomes [[4]]. Kind 7 has no payload in
    // 301 but is written back with a zero field. A legacy item holds a kind, a double and a text,
    // and both items here come back as strings: kind 0 with 7 and "x" gives "x".
    const VersionCase cases[] = {
        {"current", current, false, current},
        {"lower-case digits", "2f0100000200000000000000000000000000f03f010000000100000061", false, current},
        {"rows: one row is a plain array", I32(302) + I32(1) + I32(2) + I32(1) + I32(2) + RealRecord(4) + RealRecord(5),
         false, head + I32(2) + I32(2) + RealRecord(4) + RealRecord(5)},
        {"rows: two rows are an array of arrays",
         I32(302) + I32(1) + I32(2) + I32(2) + I32(1) + RealRecord(4) + I32(1) + RealRecord(5), false,
         head + I32(2) + I32(2) + four + five},
        {"first: one row is still an array of arrays; kinds without payload",
         I32(301) + I32(4) + RealRecord(1) + StrRecord("a") + I32(2) + I32(1) + I32(1) + RealRecord(4) + I32(7), false,
         I32(303) + I32(4) + RealRecord(1) + StrRecord("a") + I32(2) + I32(1) + four + I32(7) + I32(0)},
        {"legacy", I32(301) + I32(2) + I32(0) + F64(7) + Txt("x") + I32(1) + F64(0) + Txt(""), true,
         I32(303) + I32(2) + StrRecord("x") + StrRecord("")},
    };
    for (const VersionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double l = NewList();
        // The builtin is called directly to pass three arguments, as its row registers two. It
        // walks the arguments from the address of the first v, which works only while a TestValue
        // is exactly as large as its v.
        TestValue args[] = {Num(l), Str(c.text.c_str()), Num(c.legacy ? 1 : 0)};
        TestValue result = Undefined();
        ds_list_read(result.v, nullptr, nullptr, 3, &args[0].v);
        // Track first, destroy last: once the list is gone its arrays can no longer be found.
        TrackListArrays(l);
        EXPECT_EQ(Write(ds_list_write, l), c.expected);
        CallDs(ds_list_destroy, {Num(l)});
    }
}

TEST_F(DsText, MapReaderTakesEveryVersion)
{
    const std::string pair = StrRecord("k") + RealRecord(3);
    // All three versions share the layout for string and number records, and the writer then
    // stores the entry as 403.
    for (int version : {401, 402, 403})
    {
        SCOPED_TRACE(version);
        const double m = NewMap();
        CallDs(ds_map_read, {Num(m), Str((I32(version) + I32(1) + pair).c_str())});
        EXPECT_EQ(Write(ds_map_write, m), I32(403) + I32(1) + pair);
    }
    // A repeated key keeps its first value.
    const double m = NewMap();
    // The second "k" with value 9 is dropped, so the count written afterwards is 1 although the
    // text announced 2.
    CallDs(ds_map_read, {Num(m), Str((I32(403) + I32(2) + pair + StrRecord("k") + RealRecord(9)).c_str())});
    EXPECT_EQ(Write(ds_map_write, m), I32(403) + I32(1) + pair);
}

TEST_F(DsText, WrongVersionsAreRefused)
{
    const double l = NewList();
    CallDs(ds_list_add, {Num(l), Num(1)});
    const std::string before = Write(ds_list_write, l);
    // 300 and 304 lie just outside the accepted range of 301 to 303, 403 is the version of a map,
    // and 103 is the header of a stack's text.
    for (int version : {300, 304, 403, 103})
    {
        SCOPED_TRACE(version);
        EXPECT_FALSE(DsList_ReadText(List(l), (I32(version) + I32(0)).c_str(), false));
        // A refused text leaves the list as it was, unlike the map reader below.
        EXPECT_EQ(Write(ds_list_write, l), before);
    }
    EXPECT_FALSE(DsList_ReadText(List(l), "not hex at all", false));
    EXPECT_EQ(Write(ds_list_write, l), before);

    // The map reader empties the map before it looks at the text.
    const double m = NewMap();
    CallDs(ds_map_add, {Num(m), Str("a"), Num(1)});
    CallDs(ds_map_read, {Num(m), Str((I32(303) + I32(0)).c_str())});
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(m)}), 0);
    CallDs(ds_map_add, {Num(m), Str("a"), Num(1)});
    // A single digit is not even one whole byte. The read fails, and the entry added just before
    // is gone all the same.
    EXPECT_FALSE(DsMap_ReadText(Map(m), "9"));
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(m)}), 0);
}

TEST_F(DsText, OlderMapTextIsRead)
{
    // '0' number to number, '3' string to string, '1' string key to number,
    // '2' number key to string; fields end at ',' or ':'.
    const std::string text = "0:3FF0000000000000:4000000000000000,3:61:6263,1:6B:4008000000000000:"
                             "2:C000000000000000:7A";
    const double m = NewMap();
    CallDs(ds_map_read, {Num(m), Str(text.c_str())});
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(m)}), 4);
    // In this form the digits of a number start at its most significant byte: 3FF0000000000000 is
    // 1 and 4000000000000000 is 2, the reverse of the byte order in the newer texts.
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(m), Num(1)}).get(), Num(2).get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(m), Str("a")}).get(), Str("bc").get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(m), Str("k")}).get(), Num(3).get()));
    EXPECT_TRUE(SameValue(CallDs(ds_map_find_value, {Num(m), Num(-2)}).get(), Str("z").get()));

    // Repeated keys are all kept; a key without a value ends the text.
    const double dup = NewMap();
    // Both entries with key "a" count here, unlike in version 403, where the first wins. The last
    // field is a key with no value and adds nothing, so the size is 2.
    CallDs(ds_map_read, {Num(dup), Str("3:61:62,3:61:63,0:3FF0000000000000")});
    EXPECT_EQ(CallDsReal(ds_map_size, {Num(dup)}), 2);

    const char* cursor = "616263:rest";
    // Decoding stops at the separator and leaves the cursor on it, not past it. The caller owns
    // the returned buffer and frees it through MemoryManager.
    char* field = DS_ReadHexText(&cursor);
    EXPECT_STREQ(field, "abc");
    EXPECT_STREQ(cursor, ":rest");
    MemoryManager::Free(field);
}

// Every prefix of a text, of even or odd length, reads without running past
// the decoded bytes; counts and lengths that claim more than the text holds
// size nothing beyond it.
TEST_F(DsText, TruncatedAndOversizedTextsStayInsideTheText)
{
    const double l = NewList();
    const TestValue array = m_objects.Array({Str("deep"), m_objects.Array({Int64(3)})});
    CallDs(ds_list_add, {Num(l), Num(1), Str("text"), array, Int32(5)});
    const std::string text = Write(ds_list_write, l);
    const double target = NewList();
    // The bound is inclusive, so the last pass reads the whole text and the target must then write
    // the same text again.
    for (size_t n = 0; n <= text.size(); ++n)
    {
        // The result is ignored because prefixes too short for a version cannot succeed; what
        // counts is that no more than the four original items appear.
        DsList_ReadText(List(target), text.substr(0, n).c_str(), false);
        TrackListArrays(target);
        EXPECT_LE(List(target)->m_count, 4) << n;
    }
    EXPECT_EQ(Write(ds_list_write, target), text);
    // A lone digit after the last whole byte is ignored.
    DsList_ReadText(List(target), (text + "A").c_str(), false);
    TrackListArrays(target);
    EXPECT_EQ(Write(ds_list_write, target), text);

    // A count of 2^31-1 with nothing behind it.
    ASSERT_TRUE(DsList_ReadText(List(target), (I32(303) + I32(0x7FFFFFFF)).c_str(), false));
    // The version is valid, so the read succeeds and replaces the old items with none.
    EXPECT_EQ(List(target)->m_count, 0);
    // A string that claims more bytes than remain takes what remains.
    ASSERT_TRUE(DsList_ReadText(List(target), (I32(303) + I32(1) + I32(1) + I32(0x7FFFFFFF) + "6162").c_str(), false));
    EXPECT_TRUE(SameValue(List(target)->GetItem(0), Str("ab").get()));
    // Arrays nested far deeper than any writer produces.
    std::string deep = I32(303) + I32(1);
    // Each step opens one more array of length 1, and the undefined value added below ends the
    // innermost.
    for (int i = 0; i < 5000; ++i)
        deep += I32(2) + I32(1);
    ASSERT_TRUE(DsList_ReadText(List(target), (deep + I32(5)).c_str(), false));
    // Tracking recurses once for each nested level that the reader has built, so its stack use
    // grows with that depth.
    TrackListArrays(target);
    EXPECT_EQ(List(target)->m_count, 1);
}

TEST_F(DsText, BuiltinsReportMissingStructures)
{
    // No structure is created in this test, so index 7 cannot exist. The writers get the extra
    // text argument too, which lets one loop serve all four builtins.
    for (TSLBuiltinFunction f : {ds_list_write, ds_list_read, ds_map_write, ds_map_read})
        EXPECT_EQ(ReportedError([&] { CallDs(f, {Num(7), Str("")}); }), "Data structure with index does not exist.");
}

TEST_F(DsText, RowsSitInTheRegistrationOrder)
{
    // Gives -1 for an unknown name. Positions are compared relative to a neighbouring row, so rows
    // added further up the table do not disturb the checks.
    auto indexOf = [](const DsBuiltinRow* rows, int32_t count, const char* name) {
        for (int32_t i = 0; i < count; ++i)
            if (std::strcmp(rows[i].name, name) == 0)
                return i;
        return -1;
    };
    const int32_t shuffle = indexOf(g_DsListBuiltins, g_DsListBuiltinCount, "ds_list_shuffle");
    EXPECT_EQ(indexOf(g_DsListBuiltins, g_DsListBuiltinCount, "ds_list_write"), shuffle + 1);
    EXPECT_EQ(indexOf(g_DsListBuiltins, g_DsListBuiltinCount, "ds_list_read"), shuffle + 2);
    EXPECT_EQ(indexOf(g_DsListBuiltins, g_DsListBuiltinCount, "ds_list_set"), shuffle + 3);
    const int32_t last = indexOf(g_DsMapBuiltins, g_DsMapBuiltinCount, "ds_map_find_last");
    EXPECT_EQ(indexOf(g_DsMapBuiltins, g_DsMapBuiltinCount, "ds_map_write"), last + 1);
    EXPECT_EQ(indexOf(g_DsMapBuiltins, g_DsMapBuiltinCount, "ds_map_read"), last + 2);
    EXPECT_EQ(indexOf(g_DsMapBuiltins, g_DsMapBuiltinCount, "ds_map_secure_save"), last + 3);
    // This is the row of ds_list_read: it registers two arguments, although the function itself
    // also takes the legacy flag as a third.
    EXPECT_EQ(g_DsListBuiltins[shuffle + 2].argumentCount, 2);
}
} // namespace

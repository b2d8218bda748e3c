/*
 * Checks the common helpers against known values, a reference library and small tables of cases:
 * checksums and hashes, rounding to powers of two, path and text conversion, environment lookup
 * and the address range of the loaded image. Returned texts are owned by the caller, so the tests
 * hold them in a smart pointer that gives them back to MemoryManager.
 */
#include "base/support/Common.h"

#include "base/memory/MemoryManager.h"

#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Owns a memory-managed text returned by the routines under test.
struct TextFree
{
    void operator()(char* p) const { MemoryManager::Free(p); }
};
using Text = std::unique_ptr<char, TextFree>;

TEST(Crc32, KnownValuesWithoutFinalInversion)
{
    // The table must be filled before the first checksum is taken.
    Crc32_InitTable();
    // The usual CRC-32 of this text is 0xCBF43926; without the final inversion it is the
    // complement, 0x340BC6D9.
    EXPECT_EQ(Crc32_String("123456789"), 0x340BC6D9u);
    EXPECT_EQ(Crc32_String("abc"), 0xCADBBE3Du);
    EXPECT_EQ(~Crc32_String("abc"), 0x352441C2u);
    // With no bytes to read, the starting value comes back unchanged; null and negative lengths
    // count as empty.
    EXPECT_EQ(Crc32_String(""), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_String(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_Buffer("abc", 0), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_Buffer("abc", -5), 0xFFFFFFFFu);
    const unsigned char bytes[] = {'a', 0, 'b'};
    EXPECT_NE(Crc32_Buffer(bytes, 3), Crc32_String("a")); // counts bytes past a zero
}

TEST(MurmurHash3, AgreesWithReferenceLibrary)
{
    // A fixed seed repeats the same inputs on every run.
    std::mt19937 rng(7);
    std::vector<uint8_t> data(300);
    for (int trial = 0; trial < 400; ++trial) {
        // The first 40 trials take lengths 0 to 39 in turn, covering every remainder after the
        // 4-byte blocks; later ones are random, up to 299.
        const int length = trial < 40 ? trial : static_cast<int>(rng() % data.size());
        for (int i = 0; i < length; ++i)
            data[static_cast<size_t>(i)] = static_cast<uint8_t>(rng());
        const uint32_t seed = trial % 4 == 0 ? 0u : static_cast<uint32_t>(rng());
        uint32_t expected = 0;
        lmmh_x86_32(data.data(), static_cast<unsigned>(length), seed, &expected);
        ASSERT_EQ(MurmurHash3_32(data.data(), length, seed), expected) << "length " << length << " seed " << seed;
    }
}

struct PowerCase
{
    uint32_t x;
    uint32_t expected;
    // gtest prints a failing parameter through this operator.
    friend std::ostream& operator<<(std::ostream& os, const PowerCase& c) { return os << c.x; }
};

class NextPowerOfTwoCases : public ::testing::TestWithParam<PowerCase> {};

TEST_P(NextPowerOfTwoCases, SmallestPowerNotBelow)
{
    EXPECT_EQ(NextPowerOfTwo(GetParam().x), GetParam().expected);
}

// 0 stays 0, and 0x80000000 is the largest power that fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, NextPowerOfTwoCases,
                         ::testing::Values(PowerCase{0, 0}, PowerCase{1, 1}, PowerCase{2, 2}, PowerCase{3, 4},
                                           PowerCase{5, 8}, PowerCase{4096, 4096}, PowerCase{4097, 8192},
                                           PowerCase{0x80000000u, 0x80000000u}));

struct PathCase
{
    const char* path;
    bool keepSeparator;
    const char* expected;
    friend std::ostream& operator<<(std::ostream& os, const PathCase& c)
    {
        // Streaming a null char pointer is undefined, so null gets a text of its own.
        return os << (c.path != nullptr ? c.path : "(null)") << (c.keepSeparator ? " keeping" : "");
    }
};

class GetFilePathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(GetFilePathCases, UpToTheLastSeparator)
{
    const PathCase c = GetParam();
    Text result(GetFilePath(c.path, c.keepSeparator));
    // Even a null path or one without a separator gives an allocated empty text, not null.
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result.get(), c.expected);
}

// Both slashes count as separators, and whichever comes last decides.
INSTANTIATE_TEST_SUITE_P(Cases, GetFilePathCases,
                         ::testing::Values(PathCase{"C:\\games\\bm\\data.win", false, "C:\\games\\bm"},
                                           PathCase{"C:\\games\\bm\\data.win", true, "C:\\games\\bm\\"},
                                           PathCase{"/opt/bm/run", false, "/opt/bm"},
                                           PathCase{"a/b\\c/d", false, "a/b\\c"},
                                           PathCase{"a\\b/c\\d", true, "a\\b/c\\"},
                                           PathCase{"data.win", true, ""}, PathCase{"/data.win", false, ""},
                                           PathCase{"/data.win", true, "/"}, PathCase{"", true, ""},
                                           PathCase{nullptr, false, ""}));

TEST(WideToNarrow, KeepsTheLowByte)
{
    // 0x0141 keeps 0x41, which is 'A', and 0x20AC keeps 0xAC.
    const char16_t wide[] = {u'd', u'a', 0x0141, 0x20AC, 0};
    Text narrow(WideToNarrow(wide));
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow.get(), "daA\xAC");
    EXPECT_EQ(WideToNarrow(nullptr), nullptr);
}

TEST(GetEnvironmentVariableUTF8, CopiesTheValueOrGivesNull)
{
    ASSERT_EQ(setenv("BM_COMMON_TEST_VAR", "caf\xC3\xA9", 1), 0);
    Text value(GetEnvironmentVariableUTF8("BM_COMMON_TEST_VAR"));
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value.get(), "caf\xC3\xA9");
    unsetenv("BM_COMMON_TEST_VAR");
    EXPECT_EQ(GetEnvironmentVariableUTF8("BM_COMMON_TEST_VAR"), nullptr);
}

TEST(IsInWAD, CoversTheImageWithItsEndAddress)
{
    static char memory[64];
    // The image sits inside a larger array so that the addresses tested on either side of it are
    // valid to form.
    char* image = memory + 16;
    EXPECT_FALSE(IsInWAD(image));
    SetWADRange(image, 32);
    EXPECT_TRUE(IsInWAD(image));
    EXPECT_TRUE(IsInWAD(image + 31));
    EXPECT_TRUE(IsInWAD(image + 32));
    EXPECT_FALSE(IsInWAD(image + 33));
    EXPECT_FALSE(IsInWAD(image - 1));
    EXPECT_FALSE(IsInWAD(nullptr));
    // Clears the range for later tests. Null must stay outside even though both ends are now null.
    SetWADRange(nullptr, 0);
    EXPECT_FALSE(IsInWAD(image));
    EXPECT_FALSE(IsInWAD(nullptr));
}

} // namespace

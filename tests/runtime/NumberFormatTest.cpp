/*
 * Checks the text a double is formatted to: where plain digits give way to an exponent, rounding
 * to a digit count, refusal of small buffers, and a corpus of known results. A shared helper makes
 * the calls and turns a refusal into a marker string that the checks can compare against.
 */
#include "runtime/code/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace
{
// Zero digits asks for the shortest text. The size is a limit told to the formatter, apart from
// the real 1024 bytes, so it must not exceed them.
std::string Format(double value, int32_t digits = 0, int32_t size = 256)
{
    char buffer[1024];
    char* end = Number_Format(buffer, value, digits, size);
    if (end == nullptr)
        return "<null>";
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(static_cast<size_t>(end - buffer), strlen(buffer));
    return buffer;
}

// The checkout root: BM_SOURCE_DIR when the runner of the tests sets it,
// else found from this file's path.
std::string SourceDir()
{
    if (const char* source = std::getenv("BM_SOURCE_DIR"))
        return source;
    const std::string file = __FILE__;
    // A path of /w/tests/runtime/a.cpp gives /w; one without that folder is kept whole.
    return file.substr(0, file.rfind("/tests/runtime/"));
}

TEST(NumberFormat, LayoutAroundTheBorders)
{
    // 1e-6 is still written out and 1e-7 is not. Negative zero keeps its sign here.
    const std::vector<std::pair<double, std::string>> cases = {
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e21, "1500000000000000000000"},
        {1.5e22, "1.5e+22"},
        {123456789012345678901.0, "123456789012345680000"},
        {1e-6, "0.000001"},
        {1.25e-6, "0.00000125"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {0.1, "0.1"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {123.456, "123.456"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Format(value), text) << value;
}

TEST(NumberFormat, SignificantDigitsDropTrailingZeros)
{
    EXPECT_EQ(Format(0.1, 20, 256), "0.10000000000000000555");
    EXPECT_EQ(Format(2.0 / 3.0, 3, 256), "0.667");
    EXPECT_EQ(Format(1.5, 5, 256), "1.5");
    // Zeros that hold the place of whole digits stay; trailing zeros after the point go, as in 1.5
    // above.
    EXPECT_EQ(Format(123456.0, 2, 256), "120000");
}

TEST(NumberFormat, SmallBuffersGiveNull)
{
    EXPECT_EQ(Format(1.0, 0, 9), "<null>");
    EXPECT_EQ(Format(1.0, 5, 14), "<null>");
    // Nine characters and the terminator fill 10 bytes exactly. In the same way 0.3333333333333333
    // takes 18 + 1 = 19, so a size of 18 is refused.
    EXPECT_EQ(Format(-std::numeric_limits<double>::infinity(), 0, 10), "-Infinity");
    EXPECT_EQ(Format(0.1 + 0.2, 0, 10), "<null>"); // 0.30000000000000004 does not fit
    EXPECT_EQ(Format(1.0 / 3.0, 0, 19), "0.3333333333333333");
    EXPECT_EQ(Format(1.0 / 3.0, 0, 18), "<null>");
}

// The digits must be the shortest that read back to the same double: the
// fixture holds Python's repr() digits for thousands of doubles.
TEST(NumberFormat, MatchesTheShortestRoundTripCorpus)
{
    std::ifstream corpus(SourceDir() + "/tests/fixtures/number_format/corpus.txt");
    ASSERT_TRUE(corpus.is_open());
    std::string line;
    int checked = 0;
    while (std::getline(corpus, line))
    {
        std::istringstream fields(line);
        std::string bits, repr, expected;
        fields >> bits >> repr >> expected;
        const uint64_t raw = std::stoull(bits, nullptr, 16);
        double value;
        // Copies the bit pattern, since a numeric conversion would change the value.
        memcpy(&value, &raw, sizeof(value));
        const std::string text = Format(value);
        EXPECT_EQ(text, expected) << "repr " << repr;
        if (text != "NaN" && text.find("Infinity") == std::string::npos) {
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        }
        ++checked;
    }
    // Catches a corpus that was cut short, for which the loop alone would pass.
    EXPECT_GT(checked, 3000);
}
} // namespace

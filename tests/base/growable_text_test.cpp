/*
 * Appends pieces of chosen lengths to one GrowableText and checks its capacity, used length and
 * text after each. The steps build on each other: the used length runs 10, 14, 19, 59.
 */
#include "base/containers/GrowableText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(GrowableText, GrowsByHalfAgainOrToWhatIsNeeded)
{
    struct Step
    {
        int32_t appended;
        int32_t capacityAfter;
    };
    // Each append reserves its length plus the terminator.
    const Step steps[] = {
        {10, 16}, // empty: 11 x 3 / 2
        {4, 16},  // 15 fits
        {5, 24},  // 20 > 16: 16 x 3 / 2
        {40, 90}, // 60 > 24 x 3 / 2 = 36: 60 x 3 / 2
    };
    GrowableText buffer;
    std::string expected;
    char fill = 'a';
    for (const Step& step : steps)
    {
        // Each piece repeats its own letter, so bytes lost or misplaced when the buffer moves show
        // in the comparison.
        const std::string piece(static_cast<size_t>(step.appended), fill++);
        ASSERT_TRUE(GrowableText_Append(&buffer, piece.data(), step.appended));
        expected += piece;
        EXPECT_EQ(buffer.capacity, step.capacityAfter) << expected.size();
        EXPECT_EQ(buffer.used, static_cast<int32_t>(expected.size()));
        EXPECT_STREQ(buffer.text, expected.c_str());
    }
    GrowableText_Free(&buffer);
    EXPECT_EQ(buffer.text, nullptr);
    EXPECT_EQ(buffer.capacity, 0);
}

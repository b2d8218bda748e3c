// draw_highscore lays the table out in the current font: names from the
// left edge, values ending at the right edge, ten rows a tenth apart.
#include "library/highscore/HighScore_Table.h"
#include "runtime/code/RValue.h"
#include "tests/graphics/text/TextFixture.h"
#include "tests/support/RegisteredBuiltin.h"
#include "world/builtins/Builtins_Interaction.h"

#include <algorithm>
#include <set>

namespace
{
// The built-in font: every glyph a 9 x 17 image advancing 9; each glyph
// quad covers its image and a margin pixel.
class DrawHighscoreTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        Function_Clear();
        Interaction_RegisterBuiltins();
        HighScore_Clear();
        HighScore_Add("ann", 80);
    }
    void TearDown() override
    {
        HighScore_Clear();
        HighScore_SetChanged(false);
        Function_Clear();
        TextFixture::TearDown();
    }
};

std::vector<RValue> Numbers(std::initializer_list<double> values)
{
    std::vector<RValue> out;
    for (double v : values)
    {
        RValue r;
        RValue_FromReal(&r, v);
        out.push_back(r);
    }
    return out;
}
} // namespace

TEST_F(DrawHighscoreTest, RowsStepByATenthNamesStartLeftValuesEndRight)
{
    const auto v = Emitted([] { CallRegistered("draw_highscore", nullptr, nullptr, Numbers({0, 0, 200, 95})); });
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 6, 0u);
    std::set<float> tops;
    float left = v[0].x;
    float right = v[0].x;
    for (size_t q = 0; q < v.size(); q += 6)
    {
        tops.insert(v[q].y);
        left = std::min(left, v[q].x);
        right = std::max(right, v[q + 1].x);
    }
    EXPECT_EQ(tops, (std::set<float>{-1, 8, 17, 26, 35, 44, 53, 62, 71, 80})) << "(95 - 0) / 10 is 9";
    EXPECT_FLOAT_EQ(left, -1.0f);
    EXPECT_FLOAT_EQ(right, 201.0f);
    // "ann" and "80", then nine rows of "<nobody>" and "0".
    EXPECT_EQ(v.size() / 6, 5u + 9u * 9u);
}

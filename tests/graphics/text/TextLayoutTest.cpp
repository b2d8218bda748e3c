/*
 * Lays short strings out with Text_LayoutParagraphs and compares the text, place, width and word
 * gap of the resulting lines with values worked out by hand. The fixture loads a one-font game
 * data image and makes that font current before each test. Layout then fills the shared list and
 * the two totals, and hands back plain copies of the lines. A later call overwrites the list and
 * the totals, so maxWidth and totalHeight describe the latest call.
 */
#include "graphics/text/TextLayout.h"
#include "graphics/text/TextLines.h"
#include "graphics/text/TextState.h"
#include "tests/graphics/text/FontFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Letters advance 10, the space 5; line height 10.
class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gamedata::GameDataWriter w;
        gamedata::WriteFonts(w, {}, {LetterFont()});
        // A fatal failure here keeps the test body from running without a font.
        ASSERT_TRUE(file.Load(w));
        Text_SetFont(0);
        Text_SelectFont();
    }

    // A copy of one laid-out line with its own text, so a test can keep it while the next call
    // refills the list.
    struct Line
    {
        std::string text;
        float x, y, wordGap, width;
        bool last;
        int32_t words;
    };

    std::vector<Line> Layout(const char* text, int32_t width, int32_t height, int32_t alignment, bool wrap,
                             float letter = 0, float line = 0, float paragraph = 0)
    {
        Text_LayoutParagraphs(text, list, width, height, alignment, wrap, letter, line, paragraph, &maxWidth,
                              &totalHeight);
        std::vector<Line> lines;
        for (int32_t i = 0; i < list.count; ++i)
        {
            const TextLayoutLine& l = list.lines[i];
            lines.push_back({Narrow(l.text), l.x, l.y, l.wordGap, l.width, l.lastLine != 0, l.wordCount});
        }
        return lines;
    }

    FontFile file;
    TStringList list;
    // Start at -1, which no layout here yields, so a call that failed to write them would show.
    float maxWidth = -1, totalHeight = -1;
};

TEST_F(TextLayoutTest, WrapsWordsAndCollapsesSpaces)
{
    // "ab cd" is 20 + 5 + 20 = 45 wide; adding " ef" would make 70, past the frame's 60, so "ef"
    // wraps.
    const auto lines = Layout("ab   cd ef\nghij", 60, 100, TEXT_ALIGN_LEFT, true, 0, 2, 5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "ab cd"); // three spaces became one
    EXPECT_FLOAT_EQ(lines[0].width, 45.0f);
    EXPECT_EQ(lines[0].words, 2);
    EXPECT_FALSE(lines[0].last);
    EXPECT_EQ(lines[1].text, "ef");
    EXPECT_FLOAT_EQ(lines[1].y, 12.0f); // line height + line spacing
    EXPECT_TRUE(lines[1].last);
    EXPECT_EQ(lines[2].text, "ghij");
    // The second line starts at 12; 10 of line height, 2 of line spacing and 5 of paragraph
    // spacing bring the third to 29.
    EXPECT_FLOAT_EQ(lines[2].y, 29.0f); // + paragraph spacing after a paragraph
    EXPECT_FLOAT_EQ(maxWidth, 45.0f);
    // The last line starts at 29 and is 10 high; no spacing is added after it.
    EXPECT_FLOAT_EQ(totalHeight, 39.0f);
}

TEST_F(TextLayoutTest, BlankLinesAndSpaceParagraphs)
{
    // Runs of breaks are one boundary; a paragraph of spaces makes no line
    // but takes its height.
    const auto blank = Layout("ab\n\n\ncd", 100, 100, 0, true, 0, 0, 3);
    ASSERT_EQ(blank.size(), 2u);
    // One line height and one paragraph spacing, 10 + 3, although three breaks stand between the
    // two.
    EXPECT_FLOAT_EQ(blank[1].y, 13.0f);
    const auto spaces = Layout("ab\n   \ncd", 100, 100, 0, true, 0, 1, 3);
    ASSERT_EQ(spaces.size(), 2u);
    // "ab" and the paragraph of spaces each take 10 + 1 + 3 = 14.
    EXPECT_FLOAT_EQ(spaces[1].y, 14.0f + 14.0f);
}

TEST_F(TextLayoutTest, AWordWiderThanTheFrameStandsAlone)
{
    // The middle word is 8 x 10 = 80 wide in a frame of 50. It is neither broken nor joined by a
    // neighbour, and it raises maxWidth above the frame's width.
    const auto lines = Layout("ab abcdefgh cd", 50, 100, 0, true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "ab");
    EXPECT_EQ(lines[1].text, "abcdefgh");
    EXPECT_FLOAT_EQ(lines[1].width, 80.0f);
    EXPECT_EQ(lines[2].text, "cd");
    EXPECT_FLOAT_EQ(maxWidth, 80.0f);
}

// After a word that stood alone the next line measures its words from its
// own start, however many spaces followed the long word.
TEST_F(TextLayoutTest, TheLineAfterALoneWordWrapsByItsOwnWords)
{
    // Both texts must wrap alike: "ab cd" is 45 and fits in 50, while " ef" would bring it to 70.
    for (const char* text : {"abcdefgh ab cd ef", "abcdefgh   ab cd ef"}) {
        SCOPED_TRACE(text);
        const auto lines = Layout(text, 50, 100, 0, true);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].text, "abcdefgh");
        EXPECT_EQ(lines[1].text, "ab cd");
        EXPECT_FLOAT_EQ(lines[1].width, 45.0f);
        EXPECT_EQ(lines[1].words, 2);
        EXPECT_EQ(lines[2].text, "ef");
        EXPECT_EQ(lines[2].words, 1);
    }
}

TEST_F(TextLayoutTest, JustifiesAllButTheLastLine)
{
    // The first paragraph wraps into two lines of 45. The first of these spreads its spare 15 over
    // its single gap; the second ends the paragraph and keeps its natural spacing.
    const auto lines = Layout("ab cd ef gh\nij kl", 60, 100, TEXT_ALIGN_JUSTIFY, true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "ab cd");
    EXPECT_FLOAT_EQ(lines[0].wordGap, 15.0f); // (60 - 45) / (2 - 1)
    EXPECT_EQ(lines[1].text, "ef gh");
    EXPECT_FLOAT_EQ(lines[1].wordGap, 0.0f);  // the paragraph's last line
    EXPECT_FLOAT_EQ(lines[2].wordGap, 0.0f);
    const auto single = Layout("abcdef\nab", 100, 100, TEXT_ALIGN_JUSTIFY, true);
    // A line of one word has no gap to widen.
    EXPECT_FLOAT_EQ(single[0].wordGap, 0.0f);
}

TEST_F(TextLayoutTest, AlignsInsideTheFrame)
{
    const auto centred = Layout("ab\nabcd", 100, 100, TEXT_ALIGN_CENTRE | TEXT_ALIGN_MIDDLE, true, 0, 10, 0);
    ASSERT_EQ(centred.size(), 2u);
    // (100 - 20) / 2; the wider line below gets (100 - 40) / 2, as each line is centred by its own
    // width.
    EXPECT_FLOAT_EQ(centred[0].x, 40.0f);
    EXPECT_FLOAT_EQ(centred[1].x, 30.0f);
    // A block 30 high (two lines of 10 with 10 between) in a frame 100 high.
    EXPECT_FLOAT_EQ(centred[0].y, 35.0f);
    // The block starts at (100 - 30) / 2 = 35, and the second line lies 10 + 10 further down.
    EXPECT_FLOAT_EQ(centred[1].y, 55.0f);
    const auto right = Layout("ab", 100, 100, TEXT_ALIGN_RIGHT | TEXT_ALIGN_BOTTOM, true);
    EXPECT_FLOAT_EQ(right[0].x, 80.0f);
    EXPECT_FLOAT_EQ(right[0].y, 90.0f);
}

TEST_F(TextLayoutTest, WithoutWrappingEachParagraphIsOneLine)
{
    // The 10 x 10 frame is smaller than the text on purpose: without wrapping it neither breaks
    // nor places the lines.
    const auto lines = Layout("ab cd\nabc\nd", 10, 10, TEXT_ALIGN_RIGHT | TEXT_ALIGN_BOTTOM, false, 1, 2, 50);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].width, 49.0f); // 45 and four letter spacings
    EXPECT_FLOAT_EQ(lines[1].y, 12.0f);     // paragraph spacing does not separate lines
    EXPECT_FLOAT_EQ(lines[2].y, 24.0f);
    // Unlike in wrapped layout, the end of a paragraph is not marked as last; the flag is set on
    // the final line of the text.
    EXPECT_FALSE(lines[1].last);
    EXPECT_TRUE(lines[2].last);
    EXPECT_FLOAT_EQ(totalHeight, 34.0f); // 3 x (10 + 2) - 2
    // Right alignment against the widest line; no vertical alignment.
    EXPECT_FLOAT_EQ(lines[0].x, 0.0f);
    // The widest line is 49 and "d" is 10, which has no letter spacing after it.
    EXPECT_FLOAT_EQ(lines[2].x, 39.0f);
    EXPECT_FLOAT_EQ(lines[0].y, 0.0f);
}

TEST_F(TextLayoutTest, EmptyTextHasNoLines)
{
    EXPECT_TRUE(Layout("", 100, 100, 0, true).empty());
    // The total is written even when no line is made, so it no longer holds the initial -1.
    EXPECT_FLOAT_EQ(maxWidth, 0.0f);
}
} // namespace

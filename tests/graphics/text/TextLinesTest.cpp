/*
 * Checks how text is split into lines, how its width and height are measured, and which values the
 * text state accepts. The splitting tests hand a font to Text_SplitLines themselves, while the
 * measuring tests go by the font set in the text state. That state outlives a single call, so
 * SetUp sets font 0 again before each test.
 */
#include "graphics/text/TextDraw.h"
#include "graphics/text/TextLines.h"
#include "graphics/text/TextState.h"
#include "tests/graphics/text/FontFile.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Two fonts are loaded: font 0 with the plain letters, and font 1 with the same letters at a
// vertical scale of 1.5.
class TextLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gamedata::GameDataWriter w;
        gamedata::FontDesc tall = LetterFont("fnt_tall");
        tall.yScale = 1.5f;
        gamedata::WriteFonts(w, {}, {LetterFont(), tall});
        ASSERT_TRUE(file.Load(w));
        font = Font_Data(0);
        Text_SetFont(0);
    }

    // Splits with font 0 whatever font the text state holds, and returns copies of the lines
    // because the next call refills the list.
    std::vector<std::string> Split(const char* text, int32_t width)
    {
        Text_SplitLines(text, width, list, font);
        std::vector<std::string> lines;
        for (int32_t i = 0; i < list.count; ++i)
            lines.push_back(Narrow(list.lines[i].text));
        return lines;
    }

    FontFile file;
    CFontVr* font = nullptr;
    TStringList list;
};

// A width of -1 splits at breaks alone, without wrapping. A CR and LF pair counts as one break in
// either order, and a single break at the end of the text opens no further line.
struct SplitCase
{
    const char* text;
    int32_t width;
    std::vector<std::string> lines;
};

TEST_F(TextLinesTest, SplitsAtBreaksAndWraps)
{
    // Letters advance 10, the space 5.
    const SplitCase cases[] = {
        {"ab\r\ncd", -1, {"ab", "cd"}},
        {"ab\n\rcd", -1, {"ab", "cd"}},
        {"ab\ncd", -1, {"ab", "cd"}},
        {"ab\rcd", -1, {"ab", "cd"}},
        {"ab\n\ncd", -1, {"ab", "", "cd"}},
        {"ab\r\n\r\ncd", -1, {"ab", "", "cd"}},
        {"ab\n", -1, {"ab"}},
        {"ab\n\n", -1, {"ab", ""}},
        {"", -1, {}},
        {"ab cd ef", 50, {"ab cd", "ef"}},
        {"ab cd\nef", 1000, {"ab cd", "ef"}},
        {"  ab", 1000, {"  ab"}},            // leading spaces stay in the line
        {"ab   ", 1000, {"ab"}},             // trailing ones are cut
        {"aaaaaaaaaaaa bb", 100, {"aaaaaaaaaaaa", "bb"}}, // a long word is not broken
        {"ab\n\ncd", 100, {"ab", "", "cd"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(Split(c.text, c.width), c.lines) << "text \"" << c.text << "\" width " << c.width;
}

// Lines finished before the one that cannot fit are kept. In the last case Q takes 8 of the 9
// pixels, then the 10-pixel "a" stops the splitting with {"Q"} as the result.
TEST_F(TextLinesTest, ALineThatCannotFitStopsTheSplitting)
{
    CapturingConsole output;
    ConsoleCapture capture(g_pMainConsole);
    struct Case
    {
        const char* text;
        int32_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab", 0, {}},
        {"ab", 5, {}},             // the first character is already wider
        {"Q\nab", 9, {"Q"}},        // the missing Q draws as the 8-pixel rectangle
    };
    for (const Case& c : cases)
    {
        // The cast relies on the capturing console being the main console, so it must stay within
        // the lifetime of capture.
        auto* console = static_cast<CapturingConsole*>(g_pMainConsole);
        // Without this, a message from an earlier case could satisfy the checks below.
        console->text.clear();
        EXPECT_EQ(Split(c.text, c.width), c.lines) << c.text << " " << c.width;
        EXPECT_NE(console->text.find("with width " + std::to_string(c.width) + " - unable to fit\ncallstack - "),
                  std::string::npos)
            << console->text;
        // The message quotes the whole text of the call, breaks included, not just the line that
        // failed.
        EXPECT_NE(console->text.find(std::string("string \"") + c.text + "\""), std::string::npos) << console->text;
    }
}

TEST_F(TextLinesTest, MeasuresLikeItDraws)
{
    EXPECT_EQ(Text_StringWidth("", -1, -1), 0);
    EXPECT_EQ(Text_StringHeight("", -1, -1), 0);
    // The widest line counts: "abc d" is 30 + 5 + 10, against 20 for "ab".
    EXPECT_EQ(Text_StringWidth("ab\nabc d", -1, -1), 45);
    EXPECT_EQ(Text_StringHeight("a", -1, -1), 10);
    EXPECT_EQ(Text_StringHeight("a\nb", -1, -1), 20);
    EXPECT_EQ(Text_StringHeight("a\nb\nc", 0, -1), 10); // separation 0 stacks the lines
    // Two separations of 25 and the height of the last line, 10. A separation of -1 uses the
    // font's own line height instead.
    EXPECT_EQ(Text_StringHeight("a\nb\nc", 25, -1), 60);
    EXPECT_EQ(Text_StringWidth("ab cd ef", -1, 50), 45);
    // Wrapped at 50 the text becomes "ab cd" and "ef", so it is two lines high and 45 wide.
    EXPECT_EQ(Text_StringHeight("ab cd ef", -1, 50), 20);
    Text_SetFont(1);
    EXPECT_EQ(Text_StringHeight("a", -1, -1), 15); // truncate(10 x 1.5)
    EXPECT_EQ(Text_StringHeight("a\nb", -1, -1), 30);
}

// An alignment or font index out of range is not kept: the vertical alignment 7 reads back as 0,
// and font 99 as -1, which stands for no font.
TEST_F(TextLinesTest, TheTextStateKeepsValidValues)
{
    Text_SetHAlign(2);
    Text_SetVAlign(7);
    EXPECT_EQ(Text_GetHAlign(), 2);
    EXPECT_EQ(Text_GetVAlign(), 0);
    Text_SetFont(99);
    EXPECT_EQ(Text_GetFont(), -1);
    // With no font the built-in monospaced font measures: 9 pixels a character.
    EXPECT_EQ(Text_StringWidth("abcd", -1, -1), 36);
    EXPECT_EQ(Text_SelectFont()->GetGlyphShift('W'), 9);
    Text_SetFont(1);
    EXPECT_EQ(Text_GetFont(), 1);
    // Font and alignment were both set to something else above, so the values read back next come
    // from the reset.
    Text_ResetState();
    EXPECT_EQ(Text_GetFont(), -1);
    EXPECT_EQ(Text_GetHAlign(), 0);
}
} // namespace

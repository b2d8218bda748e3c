// The text of a message box, broken into lines that fit the screen.
#include "host/dialog/HostBoxProcess.h"

#include <gtest/gtest.h>

namespace {

// The cases are compared as whole strings, so a blank that was turned into a line break must be
// gone from both sides of the break.
TEST(HostBoxWrap, LinesBreakAtBlanksAndLongWordsGoInPieces)
{
    struct Case
    {
        const char* name;
        const char* text;
        int columns;
        const char* expected;
    };
    // In nine columns "one two" takes seven characters and " three" would make thirteen, so the
    // line ends after "two". "three four" is ten characters, one too many, so "four" stands alone.
    const Case cases[] = {
        {"short text", "Cannot start.", 20, "Cannot start."},
        {"break at the last blank that fits", "one two three four", 9, "one two\nthree\nfour"},
        {"own line breaks stay", "first line\nsecond", 40, "first line\nsecond"},
        {"a path is cut after a folder", "see /games/folder/deeper/game.win now", 12,
         "see\n/games/\nfolder/\ndeeper/\ngame.win now"},
        {"a word without folders is cut at the line's end", "abcdefghij", 4, "abcd\nefgh\nij"},
        {"characters, not bytes, are counted", "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 6,
         "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9"},
        {"pieces of a character stay whole", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9\n\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HostBox_Wrap(c.text, c.columns), c.expected);
    }
}

TEST(HostBoxWrap, NoLineOfALongAdviceIsWiderThanTheColumns)
{
    const std::string advice =
        "Unable to find game!!: /home/player/games/a-rather-long-folder-name/another-level/missing-game.win "
        "(No such file or directory). Check the file name given with -game.";
    const std::string wrapped = HostBox_Wrap(advice.c_str(), 40);
    size_t start = 0;
    // The test is "<=" so that the text after the last line break is measured too. Without a
    // further break end becomes the size, and start = end + 1 then ends the loop.
    while (start <= wrapped.size()) {
        size_t end = wrapped.find('\n', start);
        if (end == std::string::npos)
            end = wrapped.size();
        // The difference counts bytes, which equals characters here because the advice is plain
        // ASCII.
        EXPECT_LE(end - start, 40u) << wrapped.substr(start, end - start);
        start = end + 1;
    }
    EXPECT_EQ(wrapped.find("  "), std::string::npos);
}

} // namespace

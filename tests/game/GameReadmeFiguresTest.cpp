// The figures that game/README.md quotes, against what they count: the
// struct-literal rows of the code list and the demo data's sprite and sound
// counts.
#include "game/Module/GameCode_Slots.h"
#include "tools/demogame/DemoGameArt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

constexpr int32_t kStructRows = 0
#define STRUCT(n, object, kind, e) +1
#include "game/Module/GameCode_Entries.def"
    ;

std::string ReadmeText()
{
    std::ifstream in(BM_SOURCE_DIR "/game/README.md");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A figure stands in the README as before + number + after.
struct Figure
{
    const char* before;
    const char* after;
    int32_t counted;
};

const Figure kFigures[] = {
    {"The ", " `STRUCT(n, object, kind, number)` rows", kStructRows},
    {"constexpr int32_t DEMO_SPRITE_COUNT = ", ";", DEMO_SPRITE_COUNT},
    {"constexpr int32_t DEMO_SOUND_COUNT = ", ";", DEMO_SOUND_COUNT},
};

// The number of the figure's first place in the text, or -1.
int32_t QuotedFigure(const std::string& text, const Figure& figure)
{
    const std::string before = figure.before;
    for (size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + 1)) {
        const size_t first = at + before.size();
        size_t last = first;
        while (last < text.size() && std::isdigit(static_cast<unsigned char>(text[last])))
            ++last;
        if (last > first && text.compare(last, std::strlen(figure.after), figure.after) == 0)
            return std::stoi(text.substr(first, last - first));
    }
    return -1;
}

TEST(GameReadmeFigures, EveryFigureIsTheCountItNames)
{
    const std::string readme = ReadmeText();
    ASSERT_FALSE(readme.empty()) << "game/README.md could not be read from " BM_SOURCE_DIR;
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.before);
        const int32_t quoted = QuotedFigure(readme, figure);
        ASSERT_NE(quoted, -1) << "game/README.md no longer has \"" << figure.before << "<number>" << figure.after
                              << "\": quote the figure again, or change this test with the text";
        EXPECT_EQ(quoted, figure.counted)
            << "game/README.md says " << quoted << " in \"" << figure.before << quoted << figure.after
            << "\" where the code has " << figure.counted << ": write " << figure.counted << " there";
    }
}

} // namespace

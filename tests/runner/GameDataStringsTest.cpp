// The loader's string reading on hand-made images: a text is only handed out
// when its zero byte lies inside the image, so nothing that reads it up to
// the terminator can run past the file.
#include "base/console/Console.h"
#include "base/gamedata/GameData_File.h"
#include "base/gamedata/GameData_Reader.h"
#include "runtime/registry/GameData_Strings.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void AppendU32(Bytes& out, uint32_t v)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + 4);
}

class GameDataStrings : public ::testing::Test
{
protected:
    // Reports name the loaded game's file when there is one: these images
    // come from no file.
    void SetUp() override
    {
        m_savedPath.swap(g_GameData.path);
        GameData_ClearDamage();
    }
    void TearDown() override
    {
        g_Strings = StringTable{};
        GameData_ClearDamage();
        g_GameData.path.swap(m_savedPath);
    }

    std::string m_savedPath;
};

// A string table chunk ("STRG", length, count, offsets) over one entry: a
// stored length, then the given bytes, which end the image.
struct TableCase
{
    const char* name;
    uint32_t storedLength;
    std::string bytes;
    bool loads;
};

TEST_F(GameDataStrings, AnEntryLoadsOnlyWhenItsZeroByteEndsItInsideTheFile)
{
    const TableCase cases[] = {
        {"terminated", 3, std::string("abc", 4), true},
        {"zero byte one past the stored length", 2, std::string("abc", 4), false},
        {"no zero byte before the image ends", 3, "abcd", false},
        {"stored length past the image end", 9, "abcd", false},
    };
    for (const TableCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes image = {'S', 'T', 'R', 'G'};
        AppendU32(image, 8 + 4 + static_cast<uint32_t>(c.bytes.size()));
        AppendU32(image, 1);
        AppendU32(image, 16);
        AppendU32(image, c.storedLength);
        image.insert(image.end(), c.bytes.begin(), c.bytes.end());
        const GameDataImage whole{image.data(), static_cast<uint32_t>(image.size())};
        const ChunkReader chunk(whole, GameData_Tag("STRG"), image.data() + 8, static_cast<uint32_t>(image.size() - 8));

        ConsoleCapture console(g_pMainConsole);
        EXPECT_EQ(STRG_Load(chunk), c.loads);
        EXPECT_EQ(GameData_IsDamaged(), !c.loads);
        if (c.loads)
        {
            EXPECT_STREQ(String_Get(0), "abc");
            EXPECT_EQ(String_GetLength(0), 3u);
        }
        else
        {
            EXPECT_EQ(g_Strings.count, 0u);
            EXPECT_EQ(console.Text(), "Game data is damaged: chunk STRG: string 0: " + std::to_string(c.storedLength) +
                                          " characters at offset 16 do not end in the file\n");
        }
        g_Strings = StringTable{};
        GameData_ClearDamage();
    }
}

TEST_F(GameDataStrings, AStringOffsetResolvesOnlyToATextTerminatedInsideTheImage)
{
    // "ab\0cd": offset 0 is a text, offsets 3 and 4 run to the end unterminated.
    const Bytes bytes = {'a', 'b', 0, 'c', 'd'};
    const GameDataImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
    EXPECT_STREQ(image.StringAt(0), "ab");
    EXPECT_STREQ(image.StringAt(2), "");
    EXPECT_EQ(image.StringAt(3), nullptr);
    EXPECT_EQ(image.StringAt(4), nullptr);
    EXPECT_EQ(image.StringAt(5), nullptr);

    const ChunkReader chunk(image, GameData_Tag("FEAT"), bytes.data(), static_cast<uint32_t>(bytes.size()));
    ConsoleCapture console(g_pMainConsole);
    const char* text = nullptr;
    EXPECT_TRUE(chunk.StringAtImageOffset(0, text, "feature name"));
    EXPECT_STREQ(text, "ab");
    EXPECT_FALSE(chunk.StringAtImageOffset(3, text, "feature name"));
    EXPECT_EQ(console.Text(),
              "Game data is damaged: chunk FEAT: feature name: string offset 3 is outside the file or unterminated\n");
}

} // namespace

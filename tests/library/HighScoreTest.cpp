/*
 * Tests the ten-place high score table and its file, hiscore.dat in the save area. Entries are
 * added through HighScore_Add, which sets a changed flag; HighScore_Save writes only while that
 * flag is set and clears it, and HighScore_Load reads the file back over the table. The table and
 * the flag are global, so the fixture resets both around each test. Expected files are built byte
 * by byte with U32.
 */
#include "library/highscore/HighScore_File.h"
#include "library/highscore/HighScore_Table.h"
#include "tests/library/GameFoldersTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace
{
class HighScore : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        HighScore_Clear();
        HighScore_SetChanged(false);
    }
    void TearDown() override
    {
        HighScore_FreeAll();
        HighScore_SetChanged(false);
        GameFoldersTest::TearDown();
    }

    fs::path File() const { return Area() / "hiscore.dat"; }
    std::string Bytes() const { return ReadBytes(File()); }
};

// Four bytes, lowest first: 168 becomes A8 00 00 00.
std::string U32(uint32_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// Turns a null name into a visible marker, since a std::string must not be built from a null
// pointer.
std::string Name(int position)
{
    const char* name = HighScore_GetName(position);
    return name != nullptr ? name : "<absent>";
}

TEST_F(HighScore, AFreshStartHoldsTenNobodies)
{
    HighScore_Load(); // no file: the defaults stay
    for (int p = 1; p <= 10; ++p)
    {
        EXPECT_EQ(Name(p), "<nobody>");
        EXPECT_EQ(HighScore_GetValue(p), 0);
    }
    // Positions run from 1 to 10; outside them the name is null and the value 0.
    EXPECT_EQ(HighScore_GetName(0), nullptr);
    EXPECT_EQ(HighScore_GetValue(11), 0);
}

TEST_F(HighScore, EqualScoresGoBelowAndTheLastFallsOff)
{
    HighScore_Add("first", 100);
    HighScore_Add("second", 100);
    EXPECT_EQ(Name(1), "first");
    EXPECT_EQ(Name(2), "second");
    EXPECT_EQ(Name(3), "<nobody>");
    EXPECT_TRUE(HighScore_IsChanged());

    HighScore_SetChanged(false);
    HighScore_Add("zero", 0); // not above any entry
    EXPECT_FALSE(HighScore_IsChanged());
    EXPECT_EQ(Name(3), "<nobody>");

    // Scores 500 to 508 arrive in rising order, each going to the top. With the two entries of 100
    // that makes eleven for ten places.
    for (int i = 0; i < 9; ++i)
        HighScore_Add("top", 500 + i);
    EXPECT_EQ(Name(1), "top");
    EXPECT_EQ(HighScore_GetValue(1), 508);
    EXPECT_EQ(Name(10), "first"); // "second" fell off
    EXPECT_EQ(HighScore_GetValue(10), 100);
}

TEST_F(HighScore, TheDefaultFileHasItsSizeAndBytes)
{
    HighScore_Save(); // unchanged: nothing written
    EXPECT_FALSE(fs::exists(File()));

    HighScore_SetChanged(true);
    HighScore_Save();
    std::string entry = U32(8) + "<nobody>" + U32(0);
    // An entry takes 4 + 8 + 4 = 16 bytes; ten of them and the 8 header bytes make 168, so the
    // total counts the header too.
    std::string expected = "HISC" + U32(168);
    for (int i = 0; i < 10; ++i)
        expected += entry;
    EXPECT_EQ(Bytes(), expected);
    EXPECT_FALSE(HighScore_IsChanged());
}

TEST_F(HighScore, NamesAreFilledToFourBytesAndRoundTrip)
{
    HighScore_Add("abcde", 30);
    HighScore_Add("abcd", 20);
    HighScore_Add("", 10);
    HighScore_Save();
    const std::string bytes = Bytes();
    // The stored length stays 5 while the name is filled to 8 bytes with F0; "abcd" needs no
    // filling and the empty name has no bytes at all.
    const std::string expected = U32(5) + "abcde\xF0\xF0\xF0" + U32(30) + U32(4) + "abcd" + U32(20) + U32(0) + U32(10);
    // Stops here on a short file, because substr throws when its start lies past the end.
    ASSERT_GE(bytes.size(), 8 + expected.size());
    EXPECT_EQ(bytes.substr(8, expected.size()), expected);
    EXPECT_EQ(bytes.substr(4, 4), U32(static_cast<uint32_t>(bytes.size())));

    HighScore_Clear();
    // Set by hand so that the check below proves the load clears it.
    HighScore_SetChanged(true);
    HighScore_Load();
    EXPECT_FALSE(HighScore_IsChanged());
    EXPECT_EQ(Name(1), "abcde");
    EXPECT_EQ(HighScore_GetValue(2), 20);
    EXPECT_EQ(Name(3), "<absent>"); // an empty name loads as none...
    EXPECT_EQ(HighScore_GetValue(3), 10);

    HighScore_SetChanged(true);
    HighScore_Save(); // ...and is then written with the score 0
    // The third entry starts after the header (8), the "abcde" entry (4 + 8 + 4) and the "abcd"
    // entry (4 + 4 + 4). Its score was 10 before the reload.
    EXPECT_EQ(Bytes().substr(8 + 16 + 12, 8), U32(0) + U32(0));
}

TEST_F(HighScore, DamagedFilesLoadUpToTheDamage)
{
    const std::string good = U32(3) + "ann\xF0" + U32(77);
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* first;
    };
    const Case cases[] = {
        {"magic", "HISX" + U32(24) + good, "<nobody>"},
        {"total longer than the file", "HISC" + U32(999) + good, "<nobody>"},
        {"first name too long", "HISC" + U32(12) + U32(300) + std::string(300, 'x') + U32(1), "<nobody>"},
        {"cut in the second entry", "HISC" + U32(24) + good + U32(10) + "abc", "ann"},
        {"too short for a header", "HIS", "<nobody>"},
    };
    for (const Case& c : cases)
    {
        // Without this the "ann" loaded by one case would still stand at the top in the next,
        // which expects the default.
        HighScore_Clear();
        WriteBytes(File(), c.bytes);
        HighScore_Load();
        EXPECT_EQ(Name(1), c.first) << c.what;
        EXPECT_EQ(Name(2), "<nobody>") << c.what;
    }
}
} // namespace

// Asset tags and language tables read from writer-made game data: the tag
// store's operations, the TAGS version check, the LANG tables and the hash
// that the tag-name set is built on.
#include "base/support/Common.h"
#include "tests/runner/GameDataFixture.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataTags.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/tags/Language.h"
#include "world/tags/TagManager.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace gamedata;

namespace {

// Builds a small game file in memory, loads it through the game's own chunk loaders, then drives
// the tag store and the language tables through their free functions. The fixture's tests call
// LoadGame first and may then add or remove tags on top of what it loaded. That state lives
// outside the fixture, so TearDown has to empty it between tests. The closing hash test stands
// apart and needs no loaded game.
constexpr int32_t kObject = 0;
constexpr int32_t kSprite = 1;
constexpr int32_t kRoom = 3;

class TagsTest : public GameDataTest
{
protected:
    // Empties the stores that the load filled before the base fixture winds down, so that tags,
    // languages, rooms and objects of one test cannot answer the queries of the next.
    void TearDown() override
    {
        TagManager_Free();
        Language_Free();
        Room_FreeAll();
        Object_FreeAll();
        GameDataTest::TearDown();
    }

    // Objects o_a and o_b, room r0; o_a tagged "enemy" and "Boss", r0 "hero".
    void LoadGame(uint32_t tagsVersion = 1, LanguagesDesc languages = {})
    {
        GameDataWriter w;
        HeaderDesc h;
        h.roomOrder = {0};
        WriteHeader(w, h);
        w.AddStringTable();
        ObjectDesc a;
        a.name = "o_a";
        ObjectDesc b;
        b.name = "o_b";
        WriteObjects(w, {a, b});
        RoomDesc room;
        room.name = "r0";
        WriteRooms(w, {room});
        TagsDesc tags;
        tags.version = tagsVersion;
        tags.names = {"enemy", "Boss", "hero"};
        // Both entries have index 0 and only the kind tells object 0 from room 0. Object 1 is left
        // without tags on purpose: the tests below use it as the asset that has no list.
        tags.assets = {{0, kObject, {"enemy", "Boss"}}, {0, kRoom, {"hero"}}};
        WriteTags(w, tags);
        WriteLanguages(w, languages);
        // A fatal assertion leaves only the function it stands in and needs that function to
        // return void, so a failed load ends LoadGame and not the calling test.
        ASSERT_TRUE(Load(w.Build())) << m_output;
    }

    // The operations overwrite their names: each call gets a fresh array.
    struct Names
    {
        // Not explicit, so that a call can pass a plain brace list such as {"enemy", "Boss"} where
        // a Names is expected.
        Names(std::initializer_list<const char*> list) : texts(list) {}
        const char** data() { return texts.data(); }
        int32_t size() const { return static_cast<int32_t>(texts.size()); }
        std::vector<const char*> texts;
    };

    // Names is taken by value here and in the two helpers below, so the operation writes into a
    // copy and the caller's array keeps its texts.
    static bool Has(int32_t index, int32_t kind, Names names, bool all)
    {
        return TagManager_HasTags(index, kind, names.data(), names.size(), all);
    }
    static bool Add(int32_t index, int32_t kind, Names names)
    {
        return TagManager_AddTags(index, kind, names.data(), names.size());
    }
    static bool Remove(int32_t index, int32_t kind, Names names)
    {
        return TagManager_RemoveTags(index, kind, names.data(), names.size());
    }
    static std::vector<std::string> TagsOf(int32_t index, int32_t kind)
    {
        std::vector<std::string> out;
        // A missing list and an empty one both come out as an empty vector. Where the difference
        // matters, the tests ask TagManager_GetTags or TagManager_ClearTags directly.
        if (const TagList* list = TagManager_GetTags(index, kind))
            for (int32_t i = 0; i < list->count; ++i)
                out.emplace_back(list->items[i]);
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(TagsTest, AddingATagTwiceGivesTrueThenFalse)
{
    LoadGame();
    // LoadGame writes no sprites, so this also shows that a tag can be put on an index with no
    // asset behind it.
    EXPECT_TRUE(Add(3, kSprite, {"shiny"}));
    EXPECT_FALSE(Add(3, kSprite, {"shiny"}));
    EXPECT_EQ(TagsOf(3, kSprite), Strings{"shiny"});
    EXPECT_FALSE(Add(-1, kSprite, {"shiny"})) << "a negative index";
    // A known name added to another asset is the set's canonical text.
    EXPECT_TRUE(Add(1, kObject, {"enemy", "", "enemy"}));
    // The empty name is skipped and the repeated one is stored once; the call still gives true
    // because one tag was new.
    EXPECT_EQ(TagsOf(1, kObject), Strings{"enemy"});
    // Compares the pointers, not the texts: both lists must refer to the same stored copy of the
    // name.
    EXPECT_EQ(TagManager_GetTags(1, kObject)->items[0], TagManager_GetTags(0, kObject)->items[0]);
}

TEST_F(TagsTest, NamesAreCaseSensitive)
{
    LoadGame();
    EXPECT_TRUE(Add(1, kObject, {"Enemy"}));
    EXPECT_FALSE(Has(1, kObject, {"enemy"}, true));
    EXPECT_TRUE(Has(1, kObject, {"Enemy"}, true));
    EXPECT_FALSE(Has(0, kObject, {"boss"}, false));
    EXPECT_TRUE(Has(0, kObject, {"Boss"}, false));
}

TEST_F(TagsTest, HasTagsAllAndAny)
{
    LoadGame();
    struct Case
    {
        const char* label;
        int32_t index;
        Names names;
        bool all;
        bool expected;
    };
    // Index 1 has no list and index 0 has "enemy" and "Boss". With no names, "all" holds because
    // nothing is missing, while "any" fails because nothing matches. "hero" is known to the set
    // through room 0 but is not on object 0, which is a different path from a name the set has
    // never seen.
    const Case cases[] = {
        {"no list, all", 1, {"enemy"}, true, false},
        {"no list, any", 1, {"enemy"}, false, false},
        {"no names, all", 0, {}, true, true},
        {"no names, any", 0, {}, false, false},
        {"both present, all", 0, {"enemy", "Boss"}, true, true},
        {"one unknown, all", 0, {"enemy", "unknown"}, true, false},
        {"one empty, all", 0, {"enemy", ""}, true, false},
        {"known but absent, all", 0, {"enemy", "hero"}, true, false},
        {"unknown then present, any", 0, {"unknown", "Boss"}, false, true},
        {"known but absent, any", 0, {"hero"}, false, false},
        {"only unknown and empty, any", 0, {"", "unknown"}, false, false},
        {"only unknown, all", 0, {"unknown"}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Has(c.index, kObject, c.names, c.all), c.expected) << c.label;
}

TEST_F(TagsTest, RemovingTheFirstOfThreeLeavesTheThirdFirst)
{
    LoadGame();
    ASSERT_TRUE(Add(2, kSprite, {"a", "b", "c"}));
    EXPECT_TRUE(Remove(2, kSprite, {"a"}));
    // The last tag fills the gap instead of the rest moving down: a, b, c without a becomes c, b.
    // Code that removes tags cannot count on the order of the list.
    EXPECT_EQ(TagsOf(2, kSprite), (Strings{"c", "b"}));
    // "a" is still a known name but has already left this list, and "unknown" was never on it, so
    // nothing is removed and the answer is false.
    EXPECT_FALSE(Remove(2, kSprite, {"a", "unknown"}));
    EXPECT_FALSE(Remove(7, kSprite, {"b"})) << "no list";
    EXPECT_TRUE(TagManager_ClearTags(2, kSprite));
    EXPECT_TRUE(TagsOf(2, kSprite).empty());
    EXPECT_TRUE(TagManager_ClearTags(2, kSprite)) << "an empty list is still a list";
    EXPECT_FALSE(TagManager_ClearTags(-2, kSprite));
    EXPECT_FALSE(TagManager_ClearTags(8, kSprite));
}

TEST_F(TagsTest, AssetLookupsByTagAndKind)
{
    LoadGame();
    ASSERT_TRUE(Add(5, kSprite, {"enemy"}));
    ASSERT_TRUE(Add(1, kObject, {"Boss"}));
    Names enemy{"enemy"};
    EXPECT_EQ(TagManager_GetAssetIds(enemy.data(), kSprite, enemy.size()), std::vector<int32_t>{5});
    // The lookup may overwrite the names it is given, so the first array is not used a second
    // time.
    Names enemyAgain{"enemy"};
    // Kind -1 searches across kinds, so object 0 and sprite 5 both answer to "enemy".
    std::vector<int32_t> all = TagManager_GetAssetIds(enemyAgain.data(), -1, enemyAgain.size());
    // Sorted because the test does not depend on the order in which the store returns its matches.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int32_t>{0, 5}));
    Names objects{"unknown", "Boss", "enemy"};
    std::vector<int32_t> ids = TagManager_GetAssetIds(objects.data(), kObject, objects.size());
    std::sort(ids.begin(), ids.end());
    // Object 0 matches both "Boss" and "enemy" yet is listed once, object 1 matches "Boss", and
    // the unknown name adds nothing.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1})) << "each asset once";
    // Names: sprite 5 does not exist and is passed over.
    Names named{"enemy", "hero"};
    std::vector<const char*> names = TagManager_GetAssets(named.data(), named.size());
    Strings found(names.begin(), names.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Strings{"o_a", "r0"}));
    Names none{"unknown"};
    EXPECT_TRUE(TagManager_GetAssets(none.data(), none.size()).empty());
}

TEST_F(TagsTest, AnotherTagsVersionTagsNothing)
{
    // LoadGame asserts that the load succeeds, so a version mismatch must only be reported and the
    // tags skipped, not fail the whole game.
    LoadGame(2);
    EXPECT_NE(m_output.find("unknown TAGS_VERSION:2 expected:1\n"), std::string::npos) << m_output;
    EXPECT_EQ(TagManager_GetTags(0, kObject), nullptr);
    EXPECT_FALSE(Has(0, kObject, {"enemy"}, false));
}

TEST_F(TagsTest, LanguageTablesAreKept)
{
    LanguagesDesc languages;
    languages.keys = {"title", "start"};
    // The texts of a language follow the order of the keys, so text 1 belongs to "start". The
    // German table leaves that one out.
    languages.languages = {{"English", "en", {"Brawlmark", "Start"}}, {"Deutsch", "de", {"Brawlmark", std::nullopt}}};
    LoadGame(1, languages);
    const LanguageTables& t = Language_Tables();
    EXPECT_EQ(t.languageCount, 2);
    EXPECT_EQ(t.entryCount, 2);
    // The first language becomes the current one after loading.
    EXPECT_EQ(t.current, 0);
    ASSERT_EQ(t.languages.size(), 2u);
    EXPECT_STREQ(t.keys[1], "start");
    EXPECT_STREQ(t.languages[1].firstName, "Deutsch");
    EXPECT_STREQ(t.languages[1].secondName, "de");
    EXPECT_STREQ(t.languages[0].strings[1], "Start");
    // A text that was left out is kept as a null pointer, not as an empty string, so readers of
    // the table must check for it.
    EXPECT_EQ(t.languages[1].strings[1], nullptr);
}

TEST_F(TagsTest, NoLanguagesKeepsTheCurrentLanguageAtMinusOne)
{
    LanguagesDesc keysOnly;
    keysOnly.keys = {"title"};
    LoadGame(1, keysOnly);
    const LanguageTables& t = Language_Tables();
    EXPECT_EQ(t.languageCount, 0);
    // One key was written, yet the entry count stays 0 when there is no language to hold its text.
    EXPECT_EQ(t.entryCount, 0);
    EXPECT_EQ(t.current, -1);
    EXPECT_TRUE(t.languages.empty());
}

// The check of MurmurHash3 x86_32's reference: the hashes of the keys
// {}, {0}, {0, 1} ... {0 .. 254} with seeds 256, 255 ... 1, hashed together
// with seed 0.
TEST(TagNameHash, AgreesWithMurmurHash3sVerificationValue)
{
    uint8_t key[256];
    uint8_t hashes[256 * 4];
    for (int i = 0; i < 256; ++i) {
        // The byte is stored before the hash but lies just past the i bytes hashed: round 0 hashes
        // no bytes, round 1 hashes {0}.
        key[i] = static_cast<uint8_t>(i);
        const uint32_t h = MurmurHash3_32(key, i, static_cast<uint32_t>(256 - i));
        // Writes each hash lowest byte first by shifting, so the result does not depend on the
        // byte order of the machine. Round 255 fills bytes 1020 to 1023, the last of the 1024
        // hashed below.
        for (int b = 0; b < 4; ++b)
            hashes[i * 4 + b] = static_cast<uint8_t>(h >> (8 * b));
    }
    EXPECT_EQ(MurmurHash3_32(hashes, sizeof hashes, 0), 0xB0F57EE3u);
}

} // namespace

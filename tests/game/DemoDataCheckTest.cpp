// The build's check of the demo data against the game code's literal asset
// indices (tools/demogame/DemoDataCheck.h, check_demo_game): the forms of
// literal it reads, the faults it names, the demo data passing it and the
// check program failing on a file that lacks one index.
#include "game/Module/GameAssets.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/demogame/DemoDataCheck.h"
#include "tools/demogame/DemoGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every form of literal the game code uses, each once.
constexpr const char* kSource = R"(
#include "game/shell/Shell_Code.h"
namespace {
constexpr int32_t kTitleMusic = 24;
constexpr int32_t kNoSound = -1;
constexpr int32_t kPortraits = 62;
struct FloorRow
{
    int32_t first, last; // a comment with OBJ_o_none_such
    int32_t bobj, music;
};
constexpr FloorRow kFloors[] = {{1, 4, -1, 0}, {5, 5, 121, 27}};
struct PickupKind { int32_t onlyFor; double amount; int32_t sound; };
constexpr PickupKind kLife(double n) { return {-1, n, 37}; }
} // namespace
void Draw(GameFunction& f)
{
    f.Line(1); f.Call(g_fn_draw_sprite, kPortraits, me[g_var_head], 8, 204);
    f.Line(2); f.Script(tsl_Script_play_sound, 5, 3);
    f.Line(3); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, kTitleMusic);
    f.Line(4); me[g_var_rm] = f.Array(5, 6, ROOM_r_end);
    f.Line(5); f.Script(tsl_Script_act_hitbox, 23, -15, 43, me[g_var_ap], 20, 0, me[g_var_aydis], 1);
    f.Line(6); me[g_var_sfx] = kNoSound; me[g_var_sprite_index] = me[g_var_spr];
    f.Line(7); f.Call(g_fn_audio_play_sound, "not a sound", 0, false);
    f.Line(8); f.Script(tsl_Script_create, 0, 0, OBJ_o_game);
    f.Line(9); DrawSpriteExt_Direct(Self(f), 35, 0, 1, 1, 1, 1, 0, 0, 1);
    f.Line(10); f.Call(g_fn_room_goto, 2);
    f.Line(11); f.Script(tsl_Script_set_mask, OBJ_o_block);
}
constexpr Rival::HitboxRow kJab{14, 92, 20};
)";
// A struct of an included header.
constexpr const char* kHeader = "struct HitboxRow\n{\n    double dx;\n    int32_t sprite;\n    int32_t sfx;\n};\n";

struct Expected
{
    DemoAssetKind kind;
    int32_t index;
    const char* text;
    int line;
};

// Flattens a use into one string that can be sorted, compared and read in a failure message. The
// kind appears as its number, and the name field is left out.
std::string Describe(const DemoAssetUse& u)
{
    return std::to_string(static_cast<int>(u.kind)) + " " + std::to_string(u.index) + " " + u.text + " @" + u.where;
}

TEST(DemoDataCheckTest, ReadsEveryFormOfLiteralTheGameCodeWrites)
{
    // The header text supplies the field order of HitboxRow, which the source itself does not
    // declare. With it, kJab's 14 is read as dx, 92 as a sprite and 20 as a sound.
    const std::vector<DemoAssetUse> uses = DemoCheck_ScanSource(kSource, "game/x.cpp", {kHeader});
    const int32_t audio = OBJ_o_audio, game = OBJ_o_game, block = OBJ_o_block, end = ROOM_r_end;
    // Constants are followed to their values but keep their name as text, so kPortraits is sprite
    // 62. The floor row {5, 5, 121, 27} yields object 121 and sound 27, while the -1 of the row
    // before it yields nothing. Neither do kNoSound, the quoted string or the name inside a
    // comment. OBJ_o_block as a mask counts twice: as the object it names, and as a sprite with
    // index -1 because it is the wrong kind.
    const Expected expected[] = {
        {DemoAssetKind::Object, audio, "o_audio", 20},  {DemoAssetKind::Room, end, "r_end", 21},
        {DemoAssetKind::Object, game, "o_game", 25},    {DemoAssetKind::Object, block, "o_block", 28},
        {DemoAssetKind::Sprite, 62, "kPortraits", 18},  {DemoAssetKind::Sound, 5, "5", 19},
        {DemoAssetKind::Sound, 24, "kTitleMusic", 20},  {DemoAssetKind::Sprite, 43, "43", 22},
        {DemoAssetKind::Sound, 20, "20", 22},           {DemoAssetKind::Sprite, 35, "35", 26},
        {DemoAssetKind::Room, 2, "2", 27},              {DemoAssetKind::Sprite, -1, "OBJ_o_block", 28},
        {DemoAssetKind::Room, 5, "5", 21},              {DemoAssetKind::Room, 6, "6", 21},
        {DemoAssetKind::Object, 121, "121", 12},        {DemoAssetKind::Sound, 0, "0", 12},
        {DemoAssetKind::Sound, 27, "27", 12},           {DemoAssetKind::Sound, 37, "37", 14},
        {DemoAssetKind::Sprite, 92, "92", 30},          {DemoAssetKind::Sound, 20, "20", 30},
    };
    std::vector<std::string> want, got;
    for (const Expected& e : expected)
        want.push_back(std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.index) + " " + e.text +
                       " @game/x.cpp:" + std::to_string(e.line));
    for (const DemoAssetUse& u : uses)
        got.push_back(Describe(u));
    // Both lists are sorted because the order of the scan is not under test here; a missing, extra
    // or repeated use still makes them differ.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

// SND_ and SPR_ names stand for the indices of their lists; one where the
// other kind of asset goes, or a name the lists lack, is a fault.
TEST(DemoDataCheckTest, NamedSoundsAndSpritesAreTheirListedIndices)
{
    // The third and fourth calls are the faulty ones: a sound name where a sprite goes, and a
    // sound name the lists lack.
    const char* source = "void Draw(GameFunction& f)\n"
                         "{\n"
                         "    f.Line(1); f.Call(g_fn_audio_play_sound, SND_hit, 0, false);\n"
                         "    f.Line(2); f.Call(g_fn_draw_sprite, SPR_glow, 0, 8, 204);\n"
                         "    f.Line(3); f.Call(g_fn_draw_sprite, SND_swing, 0, 8, 204);\n"
                         "    f.Line(4); f.Call(g_fn_audio_play_sound, SND_no_such, 0, false);\n"
                         "}\n";
    std::vector<std::string> got;
    for (const DemoAssetUse& u : DemoCheck_ScanSource(source, "game/x.cpp"))
        got.push_back(Describe(u));
    std::sort(got.begin(), got.end());
    const int sound = static_cast<int>(DemoAssetKind::Sound), sprite = static_cast<int>(DemoAssetKind::Sprite);
    // SND_swing gives two uses: the sound under its own index, and a sprite with index -1 that
    // keeps the full name with its prefix. A name of the right kind, or an unknown one, is
    // reported without the prefix.
    std::vector<std::string> want = {
        std::to_string(sound) + " " + std::to_string(SND_hit) + " hit @game/x.cpp:3",
        std::to_string(sprite) + " " + std::to_string(SPR_glow) + " glow @game/x.cpp:4",
        std::to_string(sound) + " " + std::to_string(SND_swing) + " swing @game/x.cpp:5",
        std::to_string(sprite) + " -1 SND_swing @game/x.cpp:5",
        std::to_string(sound) + " -1 no_such @game/x.cpp:6",
    };
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    // The tables end exactly at the highest sprite and sound index used, so an index one too high
    // would be reported. Each entry has the same filler name, and no fault may come of that: named
    // sounds and sprites are checked by index, not by the name in the data.
    DemoAssetTables tables;
    tables.sprites.assign(SPR_glow + 1, std::string("spr"));
    tables.sounds.assign(SND_swing + 1, std::string("snd"));
    std::vector<std::string> faults = DemoCheck_Compare(DemoCheck_ScanSource(source, "game/x.cpp"), tables);
    std::sort(faults.begin(), faults.end());
    // Of the five uses only the two with index -1 are faults.
    const std::vector<std::string> wantFaults = {
        "game/x.cpp:5: sprite SND_swing: the name of another kind of asset",
        "game/x.cpp:6: sound no_such: not in the game's lists",
    };
    EXPECT_EQ(faults, wantFaults);
}

TEST(DemoDataCheckTest, TheCodeListsRowsNameTheirObjectsAndRooms)
{
    // The path ending in GameCode_Entries.def matters, as rows in that list give bare names
    // without an OBJ_ or ROOM_ prefix. The commented row and the macro definition must add
    // nothing.
    const std::vector<DemoAssetUse> uses = DemoCheck_ScanSource(
        "// EVENT(o_commented, Create, 0)\n#define EVENT(object, kind, n) X\nEVENT(o_enemy08a, Collision, o_player)\nROOM_CODE(r_stage0a, 2)\n"
        "METHOD(walk, o_enemy, Create, 0)\n",
        "game/Module/GameCode_Entries.def");
    std::vector<std::string> got;
    for (const DemoAssetUse& u : uses)
        got.push_back(u.name + "=" + std::to_string(u.index));
    // Left unsorted, so the order of the rows is checked too. Create and Step rows name one
    // object, while a Collision row names a second one in its third place.
    const std::vector<std::string> want = {"o_enemy08a=" + std::to_string(OBJ_o_enemy08a),
                                           "o_player=" + std::to_string(OBJ_o_player),
                                           "r_stage0a=" + std::to_string(ROOM_r_stage0a),
                                           "o_enemy=" + std::to_string(OBJ_o_enemy)};
    EXPECT_EQ(got, want);
}

// The rows whose function the list gives in full name their objects and
// rooms in the places of the plain rows, and their statements are read as
// code; a preprocessor line and the rows' own macro names name nothing.
TEST(DemoDataCheckTest, OneStatementRowsNameTheirAssetsAndTheirStatementsAreRead)
{
    // The statements are scanned as ordinary code, so OBJ_o_debris1 is found inside the Collision
    // row. kWait2 and kUpHeld have no definition in this text and yield no use.
    const std::vector<DemoAssetUse> uses = DemoCheck_ScanSource(
        "#ifndef ROOM_CODE_CALL\n#define ROOM_CODE_CALL(room, n, ...) ROOM_CODE(room, n)\n#endif\n"
        "EVENT_INHERITED(o_enemy05a, Step, 0)\n"
        "EVENT_CALL(o_blt_e02, Collision, o_hitbox_p, Combat_KnockOut(f, OBJ_o_debris1, 0, false))\n"
        "ROOM_CODE_CALL(r_stage0a, 0, f.Line(1); f.Script(tsl_Script_anim_switch, kWait2))\n"
        "METHOD_CALL(up, o_input, Create, 0, return Input_ActionFlag(f, kUpHeld))\n",
        "game/Module/GameCode_Entries.def");
    std::vector<std::string> got;
    for (const DemoAssetUse& u : uses)
        got.push_back(u.name + "=" + std::to_string(u.index));
    // The rows' own names come first and those found in statements after them, which is why
    // o_debris1 stands last although its row is the second one.
    const std::vector<std::string> want = {
        "o_enemy05a=" + std::to_string(OBJ_o_enemy05a), "o_blt_e02=" + std::to_string(OBJ_o_blt_e02),
        "o_hitbox_p=" + std::to_string(OBJ_o_hitbox_p), "r_stage0a=" + std::to_string(ROOM_r_stage0a),
        "o_input=" + std::to_string(OBJ_o_input),       "o_debris1=" + std::to_string(OBJ_o_debris1)};
    EXPECT_EQ(got, want);
}

TEST(DemoDataCheckTest, NamesEachIndexMissingOrOfAnotherAsset)
{
    // The place is the same for each use, so the messages differ only through kind, index, name
    // and text.
    const auto use = [](DemoAssetKind kind, int32_t index, const char* name, const char* text) {
        return DemoAssetUse{kind, index, name, text, "game/x.cpp:7"};
    };
    DemoAssetTables tables;
    // An empty entry stands for an index the data file leaves unused. It must be reported just
    // like an index past the end.
    tables.objects = {std::string("o_a"), std::nullopt, std::string("o_c")};
    tables.sprites = {std::string("spr_0"), std::string("spr_1")};
    tables.sounds = {std::string("snd_0"), std::string("snd_1"), std::string("snd_2")};
    tables.rooms = {std::string("r_a")};
    // A use with an empty name came from a bare number and is checked for presence only: object 2
    // passes although the table calls it o_c, but fails when the use names o_b. With index -1 the
    // text decides the message: a prefixed name such as OBJ_o_c is of another kind, while r_gone
    // is unknown.
    const std::vector<DemoAssetUse> uses = {
        use(DemoAssetKind::Object, 0, "o_a", "o_a"),    use(DemoAssetKind::Object, 2, "", "2"),
        use(DemoAssetKind::Sound, 2, "", "kSound"),     use(DemoAssetKind::Sprite, 1, "", "1"),
        use(DemoAssetKind::Room, 0, "r_a", "r_a"),      // all held
        use(DemoAssetKind::Object, 1, "", "1"),         // a gap in the table
        use(DemoAssetKind::Sound, 3, "", "kLast"),      // past the table's end
        use(DemoAssetKind::Object, 2, "o_b", "o_b"),    // another object there
        use(DemoAssetKind::Sprite, -1, "o_c", "OBJ_o_c"), // an object where a sprite goes
        use(DemoAssetKind::Room, -1, "r_gone", "r_gone"), // a name the game's lists lack
    };
    // In the order of the uses, since the comparison reports faults as it meets them.
    const std::vector<std::string> want = {
        "game/x.cpp:7: object 1 (1): not in the data file",
        "game/x.cpp:7: sound 3 (kLast): not in the data file",
        "game/x.cpp:7: object 2 (o_b): the data file has o_c there",
        "game/x.cpp:7: sprite OBJ_o_c: the name of another kind of asset",
        "game/x.cpp:7: room r_gone: not in the game's lists",
    };
    EXPECT_EQ(DemoCheck_Compare(uses, tables), want);
}

// Reads in binary mode so no byte is translated. A file that cannot be opened gives an empty
// vector and no error.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DemoDataCheckTest, TheDemoDataHoldsEveryIndexTheGameCodeUses)
{
    DemoAssetTables tables;
    ASSERT_TRUE(DemoCheck_ReadTables(ReadFile(std::string(BM_BINARY_DIR) + "/demo/data.win"), tables));
    // Objects and rooms must match the code's lists in number, so an entry added on one side only
    // fails here even if no code uses it yet.
    EXPECT_EQ(tables.objects.size(), static_cast<size_t>(GAME_OBJECT_COUNT));
    EXPECT_EQ(tables.rooms.size(), static_cast<size_t>(GAME_ROOM_COUNT));
    ASSERT_FALSE(tables.sprites.empty());
    ASSERT_FALSE(tables.sounds.empty());
    // A scan that found nothing would also give no faults, so the uses looked up below prove that
    // the scan really reads the tree.
    const std::vector<DemoAssetUse> uses = DemoCheck_ScanTree(BM_SOURCE_DIR, std::string(BM_SOURCE_DIR) + "/game");
    // A few uses of each form, found where the code has them.
    const auto found = [&](DemoAssetKind kind, int32_t index, const std::string& file) {
        return std::any_of(uses.begin(), uses.end(), [&](const DemoAssetUse& u) {
            // The place must begin with the file name and a colon, which keeps a longer file name
            // from matching. The line number is left open, so edits to a game source do not break
            // the test.
            return u.kind == kind && u.index == index && u.where.rfind(file + ":", 0) == 0;
        });
    };
    EXPECT_TRUE(found(DemoAssetKind::Sound, 24, "game/shell/o_title.cpp"));
    EXPECT_TRUE(found(DemoAssetKind::Sprite, 146, "game/stages/o_stage.cpp"));
    EXPECT_TRUE(found(DemoAssetKind::Room, 22, "game/shell/o_cutscene.cpp"));
    EXPECT_TRUE(found(DemoAssetKind::Object, 128, "game/shell/o_survival.cpp"));
    EXPECT_TRUE(found(DemoAssetKind::Sound, 37, "game/combat/Pickup.h"));
    EXPECT_TRUE(found(DemoAssetKind::Object, OBJ_o_player, "game/Module/GameCode_Entries.def"));
    const std::vector<std::string> faults = DemoCheck_Compare(uses, tables);
    // The message is built only on failure, when the list has a first entry, so front is not
    // called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// The demo data with a table chunk cut to count entries.
std::vector<uint8_t> WithTableCount(std::vector<uint8_t> image, const char* tag, uint32_t count)
{
    // Starts behind the 8-byte header of the outer chunk. Each chunk is a 4-byte tag, a 4-byte
    // length and its data, whose first 4 bytes hold the entry count; the bound of 12 keeps all
    // three inside the image.
    for (size_t at = 8; at + 12 <= image.size();) {
        uint32_t length;
        std::memcpy(&length, &image[at + 4], 4);
        if (std::memcmp(&image[at], tag, 4) == 0) {
            // Only the count changes. The entries and the chunk's length stay, so no offset
            // elsewhere in the file moves.
            std::memcpy(&image[at + 8], &count, 4);
            return image;
        }
        // The length does not include the tag and length fields: a chunk at 8 with length 100 is
        // followed by one at 116.
        at += 8 + length;
    }
    ADD_FAILURE() << "no chunk " << tag;
    return image;
}

TEST(DemoDataCheckTest, TheCheckProgramFailsNamingTheIndexAFileLacks)
{
    ScopedTempDir work;
    const std::string game = work / "data.win";
    DemoAssetTables full;
    // The uncut tables are read first, because their number of sounds decides both the cut and the
    // index expected in the message.
    ASSERT_TRUE(DemoCheck_ReadTables(DemoGame_Build(), full));
    {
        // The last sound gone: the second rival's uppercut.
        const std::vector<uint8_t> image =
            WithTableCount(DemoGame_Build(), "SOND", static_cast<uint32_t>(full.sounds.size() - 1));
        // The stream lives in this inner block so that it is flushed and closed before the child
        // process opens the file.
        std::ofstream out(game, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    const ChildProcess child =
        SpawnChild({std::string(BM_BINARY_DIR) + "/tools/check_demo_game", game, BM_SOURCE_DIR}, work.Path().string());
    ASSERT_GT(child.pid, 0);
    std::string output;
    // The check reads every game source before it prints: under the
    // sanitizers it stays silent longer than a plain wait allows.
    const std::optional<int> code = WaitForExitWithin(child, std::chrono::minutes(10), output);
    // No value means the program did not end in time, and the exit code below must not be read
    // then.
    ASSERT_TRUE(code.has_value()) << output;
    EXPECT_EQ(*code, 1) << output;
    // Cutting the count by one makes the old last index the first one past the table: 60 sounds
    // cut to 59 leave 0 to 58, so sound 59 is missing.
    const std::string missing = "sound " + std::to_string(full.sounds.size() - 1);
    EXPECT_NE(output.find(missing), std::string::npos) << output;
    EXPECT_NE(output.find("not in the data file"), std::string::npos) << output;
    // The colon after the file name shows that the program gives the place of the use and not just
    // the index.
    EXPECT_NE(output.find("game/rivals/o_enemy11a.cpp:"), std::string::npos) << output;
}

} // namespace

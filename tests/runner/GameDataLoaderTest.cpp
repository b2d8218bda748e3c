/*
 * Builds small game images with the writer, loads them and checks the resulting tables, log texts
 * and failures. Some tests write files and go through RunnerLoadGame; most hand the image to Load,
 * which runs the header pre-pass and then the chunk walk and keeps the log in m_output. Damaged
 * images are good ones with single 32-bit words overwritten at offsets found through ChunkData.
 * Loaded records can point into the image, so they are read before GameData_Unload.
 */
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TexturePages.h"
#include "base/support/Common.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameData_Chains.h"
#include "runtime/registry/GameData_Code.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "base/gamedata/GameData_File.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/registry/GameData_Strings.h"
#include "runtime/registry/GameData_Variables.h"
#include "base/files/SaveArea.h"
#include "runtime/code/CCode.h"
#include "base/options/RunnerSettings.h"
#include "runtime/code/RValue.h"
#include "runtime/code/VMDebugInfo.h"
#include "runtime/code/Code_Variable.h"
#include "tests/runner/GameDataFixture.h"
#include "tests/support/ScopedTempDir.h"
#include "world/rooms/Room_Table.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace gamedata;

// Copies the bytes because an offset in the image need not be aligned for a 32-bit read. The
// caller must keep at + 4 within the image.
uint32_t ReadU32(const std::vector<uint8_t>& image, size_t at)
{
    uint32_t v;
    std::memcpy(&v, image.data() + at, 4);
    return v;
}

void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t v)
{
    std::memcpy(image.data() + at, &v, 4);
}

// Image offset of the data of the first chunk with a tag.
size_t ChunkData(const std::vector<uint8_t>& image, const char* tag)
{
    // The walk starts behind the 8-byte form header. Each chunk is a 4-byte tag, a 4-byte length
    // and the data, so a chunk at 8 with 16 bytes of data puts the next one at 8 + 8 + 16 = 32.
    for (size_t at = 8; at + 8 <= image.size(); at += 8 + ReadU32(image, at + 4))
        if (std::memcmp(image.data() + at, tag, 4) == 0)
            return at + 8;
    // 0 stands for a tag that is not there; real chunk data starts at 16 at the earliest.
    return 0;
}

TEST_F(GameDataTest, WriterFileLoadsWithALogLinePerChunk)
{
    ScopedTempDir temp;
    const fs::path& dir = temp.Path();
    GameDataWriter w = SmallGame();
    ASSERT_TRUE(w.WriteFile((dir / "data.win").string()));

    ::testing::internal::CaptureStdout();
    RunnerLoadGame((dir / "data.win").string().c_str());
    std::string loadLog = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(loadLog.find("RunnerLoadGame: " + (dir / "data.win").string()), std::string::npos);
    EXPECT_NE(loadLog.find("IFF wad found\n"), std::string::npos);

    ::testing::internal::CaptureStdout();
    // The pre-pass and the walk are separate calls after the file is read, so their output is
    // captured apart from the reading log. The pre-pass has to come first.
    ASSERT_TRUE(GameData_ReadHeader(g_GameData.image, g_GameData.size));
    ASSERT_TRUE(LoadGameData());
    std::string walk = ::testing::internal::GetCapturedStdout();
    for (const char* tag : {"GEN8", "OPTN", "STRG", "CODE", "VARI", "FUNC", "SCPT", "GLOB", "ROOM"})
        EXPECT_EQ(Count(walk, std::string("Process Chunk: ") + tag + "   "), 1u) << tag;
    // Together with the single count per tag above, nine lines in total mean that no other chunk
    // was walked.
    EXPECT_EQ(Count(walk, "Process Chunk: "), 9u);
    EXPECT_NE(walk.find("Get Header Information\n"), std::string::npos);

    EXPECT_STREQ(g_GameHeader.projectName, "Brawl");
    EXPECT_STREQ(g_GameHeader.configName, "Default");
    EXPECT_EQ(g_GameHeader.roomOrderCount, 3u);
    EXPECT_EQ(Room_CountDefined(), 3);
    // The count is one of slots: two scripts and the empty slot between them.
    EXPECT_EQ(Script_GetCount(), 3);
    EXPECT_EQ(g_GlobalInitCode.count, 1u);
    EXPECT_EQ(CodeIndexList_Get(g_GlobalInitCode, 0), 1);
    // The name is a pointer into the image and not a copy, so it lasts only as long as the image
    // does.
    EXPECT_TRUE(IsInWAD(g_GameHeader.projectName));
}

// The chosen file is named in the trace, with a note when the program
// folder (the folder of the game file given to the runner) does not hold it.
TEST_F(GameDataTest, LoadNamesTheChosenFileAndNotesOneOutsideTheBundle)
{
    ScopedTempDir bundle;
    ScopedTempDir elsewhere;
    struct Case
    {
        const char* name;
        fs::path file;
        bool inBundle;
    };
    const Case cases[] = {
        {"in the bundle", bundle.Path() / "data.win", true},
        {"outside the bundle", elsewhere.Path() / "data.win", false},
    };
    // The fixture's TearDown does not put this setting back, so the test does.
    const std::string savedGameFile = g_RunnerSettings.gameFile;
    g_RunnerSettings.gameFile = (bundle.Path() / "data.win").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SmallGame().WriteFile(c.file.string()));
        ::testing::internal::CaptureStdout();
        RunnerLoadGame(c.file.string().c_str());
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(g_GameData.image, nullptr);
        const size_t chosen = log.find("RunnerLoadGame() - " + c.file.string() + "\n");
        ASSERT_NE(chosen, std::string::npos) << log;
        // A missing first line would make find return npos, which is larger than any position, so
        // this checks both its presence and its order.
        EXPECT_LT(log.find("RunnerLoadGame: " + c.file.string() + "\n"), chosen) << log;
        EXPECT_EQ(log.find("not in bundle\n") == std::string::npos, c.inBundle) << log;
        // Each case starts without the game of the case before.
        GameData_Unload();
    }
    g_RunnerSettings.gameFile = savedGameFile;
}

// The save area is named after the loaded game's project: unloading forgets
// it, so that a game loaded later in the process saves into its own folder.
TEST_F(GameDataTest, UnloadingForgetsTheGamesSaveArea)
{
    ScopedTempDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.Path().c_str());
    // Forgets a path worked out earlier, so the next one is built from the XDG_DATA_HOME set
    // above.
    SaveArea_Reset();
    ASSERT_TRUE(Load(SmallGame().Build()));
    EXPECT_EQ(GetSavePrePend(), data.Path().string() + "/Brawl/");
    GameData_Unload();
    EXPECT_EQ(GetSavePrePend(), "");

    // The sample game has a fixed project name, so the second game is put together by hand. A
    // header, options and a string table are enough for a load.
    GameDataWriter next;
    HeaderDesc header;
    header.projectName = "Rematch";
    WriteHeader(next, header);
    WriteOptions(next, OptionsDesc{});
    next.AddStringTable();
    ASSERT_TRUE(Load(next.Build())) << m_output;
    EXPECT_EQ(GetSavePrePend(), data.Path().string() + "/Rematch/");
}

TEST_F(GameDataTest, UnloadingFreesRunTimeSpritesBeforeThePagesTheyHold)
{
    ASSERT_TRUE(Load(SmallGame().Build()));
    const int32_t added = Sprite_AddEmpty();
    const std::vector<uint8_t> rgba(2 * 2 * 4, 0xFF);
    Sprite_Data(added)->LoadFromImage(rgba.data(), 2, 2, 1, true, true, false, 0, 0, true);
    // Noted now because the sprite, and with it the page number, is gone after the unload.
    const int32_t page = Sprite_Data(added)->textures.at(0);
    ASSERT_GE(page, 0);
    GameData_Unload();
    EXPECT_EQ(Sprite_Data(added), nullptr) << "sprites go with the game data";
    // The next game's pages take the emptied table's slots from 0 up; none
    // of them is freed by a sprite of the game before.
    int32_t reused = -1;
    // Creating page + 1 textures fills the slots 0 to page. With page 2, for example, the third
    // creation returns 2, the slot that the old sprite had used.
    for (int32_t i = 0; i <= page; ++i)
        reused = Texture_CreateFromPixels(2, 2, rgba.data(), static_cast<uint32_t>(rgba.size()));
    ASSERT_EQ(reused, page);
    // A sprite left over from the first game would free its old page number here and take the new
    // texture with it. The texture still being there shows that none was left.
    Sprite_FreeAll();
    ASSERT_NE(Texture_GetSlot(page), nullptr);
    EXPECT_NE(Texture_GetSlot(page)->texture, nullptr);
    // These textures were made by the test itself, so it frees them itself.
    Texture_FreeAll();
}

TEST_F(GameDataTest, MissingFileEndsTheProcess)
{
    // The call runs in a child process, so its exit does not end the test program. The text is a
    // pattern matched against the error output of the child.
    EXPECT_EXIT(RunnerLoadGame("/nonexistent/bm/game.win"), ::testing::ExitedWithCode(1),
                "Unable to find game!!: /nonexistent/bm/game.win");
}

TEST_F(GameDataTest, FormLengthShortOfTheSizeIsReportedAndNothingLoads)
{
    std::vector<uint8_t> image = SmallGame().Build();
    // A correct form length is the size without the 8-byte header. Taking off 4 more gives size -
    // 12, the number that the message reports.
    PutU32(image, 4, static_cast<uint32_t>(image.size() - 8 - 4));
    // The image comes from memory, so the file name for the message is set by hand.
    g_GameData.path = "/games/short.win";
    EXPECT_FALSE(Load(image));
    // One load failure naming the file, not a script error.
    const std::string expected = "Game data is damaged: Error attempting to load wad file with unexpected size " +
                                 std::to_string(image.size()) + " szFORM " + std::to_string(image.size() - 12) +
                                 " (file /games/short.win)\n";
    EXPECT_EQ(m_output, expected);
    ::testing::internal::CaptureStdout();
    // Load stopped at the failed pre-pass and never reached the walk. Called directly, the walk
    // must refuse the image too, before it logs or loads a chunk.
    EXPECT_FALSE(GameData_ProcessChunks(m_image.data(), static_cast<uint32_t>(m_image.size())));
    EXPECT_EQ(Count(::testing::internal::GetCapturedStdout(), "Process Chunk"), 0u);
    EXPECT_EQ(Script_GetCount(), 0);
}

TEST_F(GameDataTest, UnknownTagFailsTheLoadAfterEveryKnownChunk)
{
    GameDataWriter w = SmallGame();
    // Added last, and the scripts and global code are still loaded: the unknown tag turns the
    // result to false but does not undo the known chunks.
    w.AddChunk("ZZZZ").U32(7);
    EXPECT_FALSE(Load(w.Build()));
    EXPECT_NE(m_output.find("unknown Chunk ZZZZ:" + std::to_string(Tag("ZZZZ")) + "\n"), std::string::npos);
    EXPECT_EQ(Script_GetCount(), 3);
    EXPECT_EQ(g_GlobalInitCode.count, 1u);
}

TEST_F(GameDataTest, NineSliceAndEmptyChunksLoad)
{
    GameDataWriter w = SmallGame();
    // A known tag without a loader of its own: it leaves a note in the log and the load still
    // succeeds.
    w.AddChunk("NINE").U32(1);
    w.AddChunk("QQQQ");           // empty: skipped even though unknown
    w.AddChunk("SPRT");           // empty known chunk
    EXPECT_TRUE(Load(w.Build()));
    EXPECT_NE(m_output.find("Nine-slice resource type not handled yet\n"), std::string::npos);
    EXPECT_NE(m_output.find("Process Chunk: QQQQ   0  (0.00MB)\n"), std::string::npos);
    EXPECT_EQ(m_output.find("unknown Chunk"), std::string::npos);
}

TEST_F(GameDataTest, EveryKnownTagIsDispatched)
{
    GameDataWriter w = SmallGame();
    // The zero word matters: an empty chunk is skipped even when its tag is unknown, so without
    // data a tag missing from the dispatch would go unnoticed.
    for (const char* tag : {"LANG", "EXTN", "SOND", "AGRP", "SPRT", "BGND", "PATH", "VREN", "SHDR", "FONT", "TMLN",
                            "OBJT", "ROOM", "DAFL", "TPAG", "TXTR", "AUDO", "HELP", "RASP", "PSPS", "STAT",
                            "TAGS", "FEDS", "PSEM", "PSYS", "FEAT"})
        w.AddChunk(tag).U32(0);
    // Texture groups, embedded images, curves and sequences start with a
    // version before their count.
    for (const char* tag : {"EMBI", "TGIN", "ACRV", "SEQN"})
        w.AddChunk(tag).U32(1).U32(0);
    EXPECT_TRUE(Load(w.Build())) << m_output;
    EXPECT_EQ(m_output.find("unknown Chunk"), std::string::npos);
}

TEST_F(GameDataTest, HeaderFieldsAndModeValue)
{
    struct Case
    {
        uint32_t flags;
        int32_t mode;
    };
    // Bits 9 and 10 together give 4, alone 1 and 2, and bit 11 gives 3. With none of them the
    // result is 3, which is also the second argument passed here.
    for (Case c : {Case{1u << 9 | 1u << 10, 4}, Case{1u << 9, 1}, Case{1u << 10, 2}, Case{1u << 11, 3}, Case{0, 3}})
        EXPECT_EQ(Header_ModeFromDisplayFlags(c.flags, 3), c.mode) << c.flags;

    GameDataWriter w;
    HeaderDesc h;
    h.configName = "Release";
    // Bit 0 is set in the file so that the check below can see it cleared by the load.
    h.displayFlags = 1 | 1u << 11;
    h.displayName = "Caption";
    h.optionFlags = 0x4;
    h.gameId = 77;
    WriteHeader(w, h);
    // Must be set before the load, as the displayFlags value is adjusted while the header is read.
    // TearDown sets it back to 0.
    g_fInAWindow = 1;
    ASSERT_TRUE(Load(w.Build()));
    EXPECT_STREQ(g_GameHeader.configName, "Release");
    EXPECT_STREQ(g_GameHeader.displayName, "Caption");
    EXPECT_EQ(g_GameHeader.displayFlags & 1u, 0u); // "-inawindow" keeps the game windowed
    EXPECT_EQ(g_GameHeader.optionFlags, 0x4u);
    EXPECT_EQ(g_GameHeader.gameId, 77);
    // Not set in this test, so 640 is what HeaderDesc holds by default.
    EXPECT_EQ(g_GameHeader.windowWidth, 640);
    EXPECT_TRUE(g_fCurrentLayout);
    EXPECT_TRUE(g_fFormat2);
}

TEST_F(GameDataTest, GameSpeedIsTheFloatAt0x48FromVersion8)
{
    struct Case
    {
        uint8_t version;
        float written;
        float read;
    };
    // A version-7 file has no game speed and must not keep the previous one.
    for (Case c : {Case{15, 45.5f, 45.5f}, Case{8, 30.0f, 30.0f}, Case{7, 50.0f, 0.0f}}) {
        GameDataWriter w;
        HeaderDesc h;
        h.version = c.version;
        h.displayName.reset();
        h.gameSpeed = c.written;
        WriteHeader(w, h);
        std::vector<uint8_t> image = w.Build();
        const uint32_t bits = ReadU32(image, ChunkData(image, "GEN8") + 0x48);
        float stored;
        std::memcpy(&stored, &bits, 4);
        // The writer stores the float for version 7 as well, so the 0 read back there comes from
        // the version check and not from an empty field. The values are exact in binary, so
        // comparing with == is sound.
        EXPECT_EQ(stored, c.written);
        ASSERT_TRUE(Load(image)) << int(c.version);
        EXPECT_EQ(g_GameHeader.gameSpeed, c.read) << int(c.version);
    }
}

TEST_F(GameDataTest, RoomOrderSitsWhereTheVersionPutsIt)
{
    // One version from each side of the layout change: the list starts at 0x64 (100) for 9 and at
    // 0x80 (128) for 14. Its first word is the number of rooms.
    for (uint8_t version : {9, 14}) {
        GameDataWriter w;
        HeaderDesc h;
        h.version = version;
        h.displayName.reset();
        h.roomOrder = {4, 5};
        WriteHeader(w, h);
        std::vector<uint8_t> image = w.Build();
        EXPECT_EQ(ReadU32(image, ChunkData(image, "GEN8") + Header_RoomOrderOffset(version)), 2u);
        ASSERT_TRUE(Load(image)) << int(version);
        ASSERT_EQ(g_GameHeader.roomOrderCount, 2u);
        uint32_t second;
        // The order is kept as raw bytes in the image, four for each room, so the second room is
        // at + 4. It is copied out because the address need not be aligned.
        std::memcpy(&second, g_GameHeader.roomOrder + 4, 4);
        EXPECT_EQ(second, 5u);
    }
    EXPECT_EQ(Header_RoomOrderOffset(9), 0x64u);
    EXPECT_EQ(Header_RoomOrderOffset(14), 0x80u);
}

TEST_F(GameDataTest, StringCodeAndReferenceTables)
{
    GameDataWriter w = SmallGame();
    ASSERT_TRUE(Load(w.Build()));

    ASSERT_GT(g_Strings.count, 0u);
    // Interning a string that the writer already holds gives back its index, so the test need not
    // know the order of the table.
    EXPECT_STREQ(String_Get(w.Strings().Intern("hp")), "hp");
    EXPECT_EQ(String_GetLength(w.Strings().Intern("show_debug_message")), 18u);
    // The count is one past the last valid index, and such an index gives null.
    EXPECT_EQ(String_Get(g_Strings.count), nullptr);

    ASSERT_EQ(g_CodeTable.count, 2u);
    const CodeEntry& walk = g_CodeTable.entries[0];
    EXPECT_STREQ(walk.name, "tsl_Script_walk");
    EXPECT_EQ(walk.length, 16u);
    EXPECT_EQ(walk.localsCount, 2);
    EXPECT_EQ(walk.argumentCount, 1);
    // The end of the bytecode must lie inside the image too, not just its start.
    EXPECT_TRUE(IsInWAD(walk.bytecode + walk.length));

    EXPECT_EQ(g_Variables.globalCount, 3u);
    EXPECT_EQ(g_Variables.instanceCount, 5u);
    ASSERT_EQ(g_Variables.count, 1u);
    const VariableRecord& hp = g_Variables.records[0];
    EXPECT_STREQ(hp.name, "hp");
    EXPECT_EQ(hp.occurrences, 2u);
    // An occurrence is the image offset of the instruction, here the first one of the walk script.
    // The word to patch follows 4 bytes later.
    EXPECT_EQ(hp.firstOccurrence, static_cast<uint32_t>(walk.bytecode - m_image.data()));

    ASSERT_EQ(g_Functions.count, 1u);
    EXPECT_STREQ(g_Functions.records[0].name, "show_debug_message");
    ASSERT_EQ(g_Functions.localsCount, 1u);
    EXPECT_STREQ(g_Functions.locals[0].name, "tsl_Script_walk");
    EXPECT_STREQ(FunctionLocals_Name(g_Functions.locals[0], 1, m_image.data()), "b");

    // The load patched the variable's id into both of its operand words.
    const int32_t id = Code_Variable_Find_Slot_From_Name("hp");
    ASSERT_GE(id, 100000);
    const uint8_t* second = g_CodeTable.entries[1].bytecode;
    // The id takes the low 27 bits of the operand word. The mask drops the upper five, which keep
    // other data.
    EXPECT_EQ(ReadU32(m_image, hp.firstOccurrence + 4) & 0x07FFFFFF, static_cast<uint32_t>(id));
    // The second occurrence is the instruction at byte 8 of the other code entry, so its operand
    // word is at 12.
    EXPECT_EQ(ReadU32(m_image, static_cast<size_t>(second - m_image.data()) + 12) & 0x07FFFFFF,
              static_cast<uint32_t>(id));
}

TEST_F(GameDataTest, OlderLayoutsLoad)
{
    // false asks the writer for the older chunk layouts.
    ASSERT_TRUE(Load(SampleGame(false).Build())) << m_output;
    EXPECT_FALSE(g_fCurrentLayout);
    ASSERT_EQ(g_CodeTable.count, 2u);
    // Older entries are 8 bytes with the bytecode right behind them.
    EXPECT_EQ(static_cast<size_t>(g_CodeTable.entries[0].bytecode - m_image.data()),
              ReadU32(m_image, ChunkData(m_image, "CODE") + 4) + 8);
    ASSERT_EQ(g_Variables.count, 3u);
    EXPECT_STREQ(g_Variables.records[0].name, "hp");
    EXPECT_EQ(g_Variables.records[0].occurrences, 2u);
    EXPECT_STREQ(g_Variables.records[2].name, "dir");
    ASSERT_EQ(g_Functions.count, 1u);
    EXPECT_EQ(g_Functions.localsCount, 0u);
    EXPECT_EQ(g_Options.showCursor, 1);
    EXPECT_EQ(g_Options.versionMajor, 1);
    // Older-layout variable chains (29-bit distances) are patched by the load too.
    const VariableRecord& hp = g_Variables.records[0];
    // Goes the other way round: takes the id from the patched word and turns it back into the
    // name.
    const uint32_t id = ReadU32(m_image, hp.firstOccurrence + 4) & 0x07FFFFFF;
    EXPECT_GE(id, 100000u);
    EXPECT_STREQ(Code_Variable_GetName(0, static_cast<int32_t>(id)), "hp");
}

TEST_F(GameDataTest, OlderBytecodeIsRenumberedOnce)
{
    // The old code 0x13 becomes 21 in the top byte, with the kind of comparison, 3, in bits 8 and
    // up.
    EXPECT_EQ(Code_RemapOldInstruction(0x13000000u), 21u << 24 | 3u << 8);
    EXPECT_EQ(Code_RemapOldInstruction(0xE1000000u), 0xE0000000u | 5u << 24); // bits 29 to 31 kept
    // The 0x40 bit of the top byte says that an operand follows, and the bits from 16 up give its
    // type. Type 0 takes 8 bytes and type 2 takes 4; without the bit there is no operand.
    EXPECT_EQ(Code_OperandSize(0x40000000u), 8u);                             // type 0: a double
    EXPECT_EQ(Code_OperandSize(0x40020000u), 4u);
    EXPECT_EQ(Code_OperandSize(0x00020000u), 0u);

    // An instruction of older slot 1 (now 5) with an int operand, then a comparison.
    std::vector<uint8_t> bytecode(12, 0);
    // The operand word gets the same value as the comparison on purpose: a walk that did not skip
    // operands would rewrite it as well.
    uint32_t withOperand = 0x41020000u, compare = 0x13000000u;
    std::memcpy(bytecode.data(), &withOperand, 4);
    std::memcpy(bytecode.data() + 4, &compare, 4); // the operand word: skipped, not rewritten
    std::memcpy(bytecode.data() + 8, &compare, 4);
    GameDataWriter w;
    HeaderDesc h;
    h.version = 14;
    WriteHeader(w, h);
    WriteCode(w, {{"tsl_old", bytecode}}, false);
    ASSERT_TRUE(Load(w.Build())) << m_output;
    const uint8_t* code = g_CodeTable.entries[0].bytecode;
    size_t at = static_cast<size_t>(code - m_image.data());
    // Only the low part of the top byte changes, from 1 to 5, so 0x41 becomes 0x45 and the operand
    // bit stays.
    EXPECT_EQ(ReadU32(m_image, at), 0x45020000u);
    EXPECT_EQ(ReadU32(m_image, at + 4), compare);
    EXPECT_EQ(ReadU32(m_image, at + 8), 21u << 24 | 3u << 8);
    // A second walk over the same image leaves it as it is.
    ::testing::internal::CaptureStdout();
    // The renumbering is done in the image itself, so a second walk meets new codes and must not
    // take them for old ones.
    EXPECT_TRUE(GameData_ProcessChunks(m_image.data(), static_cast<uint32_t>(m_image.size())));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadU32(m_image, at + 8), 21u << 24 | 3u << 8);
}

TEST_F(GameDataTest, OlderInstructionPastItsBytecodeIsDamage)
{
    uint32_t withOperand = 0x41020000u; // needs 4 more bytes than the entry has
    std::vector<uint8_t> bytecode(4);
    std::memcpy(bytecode.data(), &withOperand, 4);
    GameDataWriter w;
    HeaderDesc h;
    h.version = 14;
    WriteHeader(w, h);
    // The second entry puts more bytes behind the first, so the operand would still lie inside the
    // image. Only a check against the entry's own length catches it.
    WriteCode(w, {{"tsl_old", bytecode}, {"tsl_next", bytecode}}, false);
    EXPECT_FALSE(Load(w.Build()));
    EXPECT_NE(m_output.find("Game data is damaged: chunk CODE: code entry 0 (tsl_old)"), std::string::npos) << m_output;
}

TEST_F(GameDataTest, InstanceCountZeroReadsAsTwoAndKindMinusSixWins)
{
    GameDataWriter w;
    WriteHeader(w, HeaderDesc{});
    CodeChunk c = WriteCode(w, {{"tsl_x", std::vector<uint8_t>(8, 0)}});
    // The second of the three leading numbers is the instance count, written as 0. The records
    // carry two candidate kinds each: 3 with -6 resolves to -6, while 3 with 7 keeps 3.
    WriteVariables(w, c, {1, 0, 0, {{"a", 3, -6, {}}, {"b", 3, 7, {}}}});
    ASSERT_TRUE(Load(w.Build()));
    EXPECT_EQ(g_Variables.instanceCount, 2u);
    ASSERT_EQ(g_Variables.count, 2u);
    EXPECT_EQ(g_Variables.records[0].ResolveKind(), -6);
    EXPECT_EQ(g_Variables.records[1].ResolveKind(), 3);
}

// A variable chunk too short for a record leaves the variable tables empty:
// the names of a game loaded before must not resolve in the next one.
TEST_F(GameDataTest, ShortVariableChunkLeavesNoNamesOfTheGameBefore)
{
    GameDataWriter first;
    WriteHeader(first, HeaderDesc{});
    CodeChunk firstCode = WriteCode(first, {{"tsl_x", std::vector<uint8_t>(8, 0)}});
    WriteVariables(first, firstCode, {1, 1, 0, {{"earlier", 0, 0, {}}}});
    ASSERT_TRUE(Load(first.Build())) << m_output;
    // Makes sure that the name was really there before; otherwise the -1 at the end would prove
    // nothing.
    ASSERT_GE(Code_Variable_Find("earlier", 0), 0);
    GameData_Unload();

    GameDataWriter next;
    WriteHeader(next, HeaderDesc{});
    CodeChunk nextCode = WriteCode(next, {{"tsl_x", std::vector<uint8_t>(8, 0)}});
    WriteVariables(next, nextCode, {1, 1, 0, {}});
    // The result is left unchecked: what counts is the state of the names, however this load ends.
    Load(next.Build());
    EXPECT_EQ(Code_Variable_Find("earlier", 0), -1);
}

TEST_F(GameDataTest, ChainOfThreeOccurrencesPatchesThreeWords)
{
    std::vector<uint8_t> image(64, 0);
    // Occurrences at 8, 16 and 28: distances 8 and 12 in the low 28 bits,
    // with opcode bits above them that must survive.
    PutU32(image, 8 + 4, 0xA0000000u | 8);
    // Distances count from one occurrence to the next: 8 + 8 = 16 and 16 + 12 = 28. The word at
    // the last one holds no distance.
    PutU32(image, 16 + 4, 0xA0000000u | 12);
    PutU32(image, 28 + 4, 0xA0000000u);
    GameDataImage bounds{image.data(), static_cast<uint32_t>(image.size())};
    ChunkReader chunk(bounds, GameData_Tag("VARI"), image.data(), 8);
    uint64_t budget = 100;
    // The check has to come before the patch, which writes ids over the distances; the chain
    // cannot be followed afterwards.
    ASSERT_TRUE(Chain_Check(chunk, "x", ChainKind::VariableCurrent, 8, 3, budget));
    ASSERT_TRUE(Chain_Patch(image.data(), 64, ChainKind::VariableCurrent, 8, 3, 100005));
    // Each word keeps its top five bits and takes the id in the low 27, whatever distance it held
    // before.
    for (size_t at : {8, 16, 28})
        EXPECT_EQ(ReadU32(image, at + 4), (0xA0000000u & 0xF8000000u) | 100005u) << at;
    // Distances are signed. In 28 bits 0x0FFFFFFC is 4 below the wrap and reads as -4; the older
    // layout uses 29 bits, where 0x1FFFFFF8 reads as -8.
    EXPECT_EQ(Chain_Distance(ChainKind::VariableCurrent, 0x0FFFFFFCu), -4);
    EXPECT_EQ(Chain_Distance(ChainKind::VariableOld, 0x1FFFFFF8u), -8);
}

TEST_F(GameDataTest, ScriptsFromTheChunk)
{
    ASSERT_TRUE(Load(SmallGame().Build()));
    // A script answers to its slot number and to that number plus 100000.
    EXPECT_EQ(Script_Exists(100002), Script_Exists(2));
    EXPECT_TRUE(Script_Exists(100002));
    EXPECT_FALSE(Script_Exists(1)); // empty slot
    // 3 equals the number of slots, so it is the first index past the table.
    EXPECT_FALSE(Script_Exists(3));
    // Unlike Function_Find, this search takes a name with or without the "tsl_Script_" prefix, and
    // Script_Name returns it without.
    EXPECT_EQ(Script_FindByName("walk"), 100000);
    EXPECT_EQ(Script_FindByName("tsl_Script_walk"), 100000);
    EXPECT_EQ(Script_FindByName("jump"), 100002);
    EXPECT_EQ(Script_FindByName("run"), -1);
    EXPECT_STREQ(Script_Name(100000), "walk");
    EXPECT_STREQ(Script_Name(2), "jump");
    EXPECT_STREQ(Script_Name(1), "<undefined>");
    EXPECT_EQ(Script_Data(2)->GetCodeIndex(), 1);
}

TEST_F(GameDataTest, DuplicateScriptNamesFindTheLaterOne)
{
    GameDataWriter w;
    WriteHeader(w, HeaderDesc{});
    WriteScripts(w, {{std::string("a"), 0}, {std::string("a"), 1}});
    ASSERT_TRUE(Load(w.Build()));
    // Here the later of two equal names wins, while among builtins the first one does.
    EXPECT_EQ(Script_FindIndex("a"), 1);
    EXPECT_EQ(Script_FindIndex(""), -1);
}

// A game without scripts has no script names to search, also when its
// table holds slots but no name array.
TEST_F(GameDataTest, AGameWithoutScriptsFindsNoScript)
{
    GameDataWriter w;
    WriteHeader(w, HeaderDesc{});
    ASSERT_TRUE(Load(w.Build()));
    EXPECT_EQ(Script_FindIndex("a"), -1);
    EXPECT_EQ(Script_FindByName("a"), -1);
    int32_t id = 0;
    EXPECT_FALSE(Function_Find("a", id));
    // The local array goes into the global table for two checks only. The saved table must be back
    // before the test returns, or the Script_Free in TearDown would work on a dead stack array.
    CScript* slots[1] = {nullptr};
    const ScriptTable saved = g_Scripts;
    g_Scripts.count = 1;
    g_Scripts.scripts = slots;
    g_Scripts.names = nullptr;
    EXPECT_EQ(Script_FindIndex("a"), -1);
    EXPECT_EQ(Script_FindByName("a"), -1);
    g_Scripts = saved;
}

TEST_F(GameDataTest, FeatureFlagsReplaceEarlierLists)
{
    GameDataWriter w;
    WriteHeader(w, HeaderDesc{});
    WriteFeatures(w, {std::string("one"), std::nullopt});
    WriteFeatures(w, {std::string("two")});
    ASSERT_TRUE(Load(w.Build()));
    // The second chunk replaces the first list instead of extending it; otherwise the count would
    // be 3.
    ASSERT_EQ(g_Features.count, 1);
    EXPECT_STREQ(g_Features.names[0], "two");
}

TEST_F(GameDataTest, DebugSideFileTables)
{
    ScopedTempDir temp;
    const fs::path& dir = temp.Path();
    ASSERT_TRUE(SmallGame().WriteFile((dir / "game.win").string()));
    GameDataWriter side = SampleDebugFile();
    // The same name with another extension, next to the game file: RunnerLoadGame finds the side
    // file without being told about it.
    ASSERT_TRUE(side.WriteFile((dir / "game.zqdebug").string()));

    ::testing::internal::CaptureStdout();
    RunnerLoadGame((dir / "game.win").string().c_str());
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Process Chunk: DBGI   "), std::string::npos);
    const uint8_t* record = Code_GetDebugInfo(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[0], 9);
    EXPECT_EQ(Code_GetDebugInfo(1), nullptr);  // mapped to -1
    EXPECT_EQ(Code_GetDebugInfo(3), nullptr);  // past the map
    EXPECT_EQ(Code_GetDebugInfo(-1), nullptr);
    EXPECT_EQ(g_DebugSideFile.instanceCount, 3u);
    // Without an extension to replace there is no side file name.
    EXPECT_EQ(DebugFile_Name("noext"), "");
    EXPECT_EQ(DebugFile_Name("a/b.win"), "a/b.zqdebug");
    GameData_Unload();

    // A side file whose form length does not match its size is ignored.
    std::vector<uint8_t> bad = side.Build();
    // The length should be the size minus 8; the full size is 8 too many.
    PutU32(bad, 4, static_cast<uint32_t>(bad.size()));
    FILE* f = std::fopen((dir / "game.zqdebug").string().c_str(), "wb");
    std::fwrite(bad.data(), 1, bad.size(), f);
    std::fclose(f);
    ::testing::internal::CaptureStdout();
    RunnerLoadGame((dir / "game.win").string().c_str());
    ::testing::internal::GetCapturedStdout();
    // Null also shows that the tables of the first load are not still in use.
    EXPECT_EQ(Code_GetDebugInfo(0), nullptr);
}

// Code objects take their source texts and debug tables from the side
// file; a table that runs past the file, or a text that does not end inside
// it, is not taken.
TEST_F(GameDataTest, CodeObjectsTakeTheSideFilesSourceTextsAndLines)
{
    ScopedTempDir temp;
    const fs::path& dir = temp.Path();
    GameDataWriter side;
    // Two words: the instruction at offset 4 stands at position 6.
    const std::vector<uint8_t> sound = {2, 0, 0, 0, 4, 0, 0, 0, 6, 0, 0, 0};
    // The first word is the number of words that follow, low byte first. The 16 in its top byte
    // makes that 0x10000000, far more than the file holds.
    const std::vector<uint8_t> pastTheFile = {0, 0, 0, 16, 4, 0, 0, 0, 6, 0, 0, 0};
    // Code entry 0 uses the good table and entry 1 the bad one.
    WriteDebugInfo(side, {0, 1}, {sound, pastTheFile});
    WriteDebugSources(side, {"first\nsecond", "tail"});
    std::vector<uint8_t> image = side.Build();
    ASSERT_EQ(image.back(), '\0');
    // Overwrites the terminator of "tail", the last byte of the file, so that text runs to the end
    // without a zero. The check above makes sure it was the terminator.
    image.back() = 'x';
    FILE* f = std::fopen((dir / "game.zqdebug").string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);

    // Load works on an image in memory and does not look for a side file, so this one is loaded by
    // hand, before the code objects that use it are made.
    DebugFile_Load((dir / "game.win").string().c_str());
    ASSERT_TRUE(Load(SmallGame().Build()));
    {
        // The objects live in an inner block, so they are gone before DebugFile_Free releases the
        // data they draw on.
        const CCode first(0, 0);
        const CCode second(1, 0);
        EXPECT_STREQ(first.m_pSource, "first\nsecond");
        ASSERT_NE(first.m_pDebugInfo, nullptr);
        const VMDebugInfoEntry* entry = VMDebugInfo_FindEntry(first.m_pDebugInfo, 8);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(VMDebugInfo_GetSourceLine(entry, first.m_pSource, nullptr), 2);
        EXPECT_STREQ(VMDebugInfo_GetSourceLineText(entry, first.m_pSource), "second");
        // A rejected text reads as an empty string, while a rejected table is a null pointer.
        EXPECT_STREQ(second.m_pSource, "");
        EXPECT_EQ(second.m_pDebugInfo, nullptr);
    }
    DebugFile_Free();
}

// Damaged files: each corruption ends the load with a message naming the chunk.
struct Damage
{
    // Also becomes the name of the test through CaseTestName, "string_offset_outside" for example,
    // so names must still differ after that change.
    const char* name;
    const char* chunk;
    // Changes a good image in place. Only the chunk named above may become invalid, as the message
    // is checked for that tag.
    void (*apply)(std::vector<uint8_t>&);
};

// Each row overwrites one word. Data - 4 is the chunk's length, and + 4 skips a leading count to
// the first offset or record; reading that offset leads on to the entry itself. Variable records
// start after three words, with the occurrence count at + 12 and the first occurrence at + 16. The
// code locals follow one 12-byte function record and their own count. Huge counts matter for
// overflow: 0x40000000 entries of 4 bytes wrap to 0 in 32 bits, so a length check done that way
// would pass.
const Damage kDamage[] = {
    {"chunk length past the end", "SCPT",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "SCPT") - 4, 0x7FFFFFF0); }},
    {"string offset outside", "STRG",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "STRG") + 4, 0xFFFFFF00); }},
    {"unterminated string", "STRG",
     [](std::vector<uint8_t>& i) { PutU32(i, ReadU32(i, ChunkData(i, "STRG") + 4), 0x00FFFFFF); }},
    {"code entry outside", "CODE",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "CODE") + 4, 0xFFFFFFF0); }},
    {"bytecode length outside", "CODE",
     [](std::vector<uint8_t>& i) { PutU32(i, ReadU32(i, ChunkData(i, "CODE") + 4) + 4, 0x7FFFFFFF); }},
    {"code entry count huge", "CODE", [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "CODE"), 0x40000000); }},
    {"variable chain outside", "VARI",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "VARI") + 12 + 16, 0xFFFFFFF0); }},
    {"variable slot count huge", "VARI", [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "VARI") + 4, 0x7FFFFFF0); }},
    {"variable occurrence count huge", "VARI",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "VARI") + 12 + 12, 0xFFFFFFFF); }},
    {"function name outside", "FUNC",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "FUNC") + 4, 0xFFFFFFFF); }},
    {"code locals past the end", "FUNC",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "FUNC") + 4 + 12 + 4, 0x10000000); }},
    {"script record outside", "SCPT",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "SCPT") + 4, 0xFFFFFFF8); }},
    {"global list count huge", "GLOB", [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "GLOB"), 0x10000000); }},
    {"option constants past the end", "OPTN",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "OPTN") + 0x3C, 1000); }},
    {"header string outside", "GEN8",
     [](std::vector<uint8_t>& i) { PutU32(i, ChunkData(i, "GEN8") + 0x28, 0xFFFFFFF0); }},
};

class GameDataDamageTest : public GameDataTest, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(GameDataDamageTest, EndsTheLoadNamingTheChunk)
{
    // Built anew for each row, so the damage of one case does not reach the next.
    std::vector<uint8_t> image = SmallGame().Build();
    GetParam().apply(image);
    // The load has to report damage by returning false. Load passes a ZqTSLException on, and that
    // would fail the test.
    EXPECT_FALSE(Load(image));
    EXPECT_NE(m_output.find(std::string("Game data is damaged: chunk ") + GetParam().chunk + ": "), std::string::npos)
        << m_output;
}

INSTANTIATE_TEST_SUITE_P(Corruptions, GameDataDamageTest, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& param) { return CaseTestName(param.param.name); });

} // namespace

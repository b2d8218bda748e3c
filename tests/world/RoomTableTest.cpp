// Rooms and backgrounds loaded from writer-made game data files.
#include "tests/runner/GameDataFixture.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <cstring>

using namespace gamedata;

namespace {

// Builds small game data images, loads them through the fixture and checks what the room and
// background tables then hold. Game starts a writer with a header of the chosen version and room
// order, Room gives a description with just a name, and a test fills in the fields it needs before
// Load reads the built bytes. The tables are shared by the whole program, so they must be emptied
// before another image is loaded: TearDown does it after a test, the version loop after a round.
// Two tests load damaged data and expect Load to fail and name the chunk.
class RoomTableTest : public GameDataTest
{
protected:
    void TearDown() override
    {
        // The tables are emptied before the base class tears down, as the version loop empties
        // them before GameData_Unload: a loaded background can point into the game data image.
        Room_FreeAll();
        Background_FreeAll();
        GameDataTest::TearDown();
    }

    static GameDataWriter Game(uint8_t version, std::vector<uint32_t> order)
    {
        GameDataWriter w;
        HeaderDesc h;
        h.version = version;
        h.roomOrder = std::move(order);
        // The header is written first, so the chunks a test adds come after it.
        WriteHeader(w, h);
        return w;
    }

    static RoomDesc Room(const std::string& name)
    {
        RoomDesc r;
        r.name = name;
        return r;
    }
};

TEST_F(RoomTableTest, RoomOrderFollowsTheHeaderVersion)
{
    for (uint8_t version : {7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        // The order differs from the index order on purpose: Room_Next(2) giving 0 and Room_Last
        // giving 1 can only come from the header's list. Past either end the answer is -1.
        GameDataWriter w = Game(version, {2, 0, 1});
        WriteRooms(w, {Room("a"), Room("b"), Room("c")});
        // The version is cast because a uint8_t would be printed as a character.
        ASSERT_TRUE(Load(w.Build())) << int(version) << m_output;
        EXPECT_EQ(Room_First(), 2) << int(version);
        EXPECT_EQ(Room_Last(), 1) << int(version);
        EXPECT_EQ(Room_Next(2), 0) << int(version);
        EXPECT_EQ(Room_Next(1), -1) << int(version);
        EXPECT_EQ(Room_Previous(0), 2) << int(version);
        EXPECT_EQ(Room_Previous(2), -1) << int(version);
        EXPECT_EQ(Room_Count(), 3);
        EXPECT_STREQ(Room_Name(2), "c");
        // TearDown runs only after the last round, so each round empties the tables itself.
        Room_FreeAll();
        Background_FreeAll();
        GameData_Unload();
    }
}

TEST_F(RoomTableTest, RoomSettingsColoursAndStretch)
{
    GameDataWriter w = Game(15, {0});
    BackgroundDesc sky;
    sky.name = "sky";
    sky.width = 320;
    sky.height = 240;
    WriteBackgrounds(w, {sky});
    RoomDesc r = Room("stage");
    r.caption = "Round 1";
    r.width = 1280;
    r.height = 720;
    r.speed = 60;
    r.colour = 0x0080FF; // 0xBBGGRR: orange
    r.showColour = false;
    // Bit 0 comes back as m_viewsEnabled 1. Bit 2 works the other way round: set, it gives
    // m_clearDisplayBuffer 0.
    r.flags = 0x30000 | 0x1 | 0x4;
    r.backgrounds[0].visible = true;
    r.backgrounds[0].index = 0;
    r.backgrounds[0].stretch = true;
    r.backgrounds[1].index = 0; // not stretched
    r.backgrounds[2].index = 7; // no such background
    r.backgrounds[2].stretch = true;
    r.views[0].visible = true;
    r.views[0].wview = 320;
    r.views[0].object = 4;
    // The empty first entry still takes index 0, so "stage" becomes room 1. Room_CountDefined
    // leaves the empty slot out.
    WriteRooms(w, {std::nullopt, r});
    ASSERT_TRUE(Load(w.Build())) << m_output;

    EXPECT_FALSE(Room_Exists(0));
    EXPECT_STREQ(Room_Name(0), "<undefined>");
    EXPECT_EQ(Room_Find("stage"), 1);
    EXPECT_EQ(Room_CountDefined(), 1);
    CRoom* room = Room_Data(1);
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->m_pCaption, "Round 1");
    EXPECT_EQ(room->m_width, 1280);
    EXPECT_EQ(room->m_speed, 60);
    EXPECT_EQ(room->m_colour, 0x0080FFu);
    EXPECT_EQ(room->m_showColour, 0);
    EXPECT_EQ(room->m_viewsEnabled, 1);
    EXPECT_EQ(room->m_clearViewBackground, 0);
    EXPECT_EQ(room->m_clearDisplayBuffer, 0); // bit 2 set
    // Stretching fits the background to the room: 1280 / 320 = 4 across and 720 / 240 = 3 down.
    EXPECT_FLOAT_EQ(room->m_pBackgrounds[0]->xscale, 4.0f);
    EXPECT_FLOAT_EQ(room->m_pBackgrounds[0]->yscale, 3.0f);
    EXPECT_EQ(room->m_pBackgrounds[0]->blend, 0xFFFFFF);
    EXPECT_FLOAT_EQ(room->m_pBackgrounds[1]->xscale, 1.0f);
    // Stretch is on here, but background 7 does not exist and so has no size to divide by; the
    // scale stays 1.
    EXPECT_FLOAT_EQ(room->m_pBackgrounds[2]->xscale, 1.0f);
    EXPECT_FLOAT_EQ(room->m_pViews[0]->wview, 320.0f);
    EXPECT_EQ(room->m_pViews[0]->object, 4);
    EXPECT_EQ(room->m_pViews[0]->surfaceId, -1);
    EXPECT_FALSE(room->HasInstanceRecordList());

    // New rooms are numbered after the empty slot and are not in the order.
    EXPECT_EQ(Room_Add(), 2);
    EXPECT_STREQ(Room_Name(2), "__newroom2");
    EXPECT_EQ(Room_Next(2), -1);
    EXPECT_EQ(Room_Data(2)->m_colour, ROOM_DEFAULT_COLOUR);
}

TEST_F(RoomTableTest, DamagedRoomListIsReported)
{
    GameDataWriter w = Game(15, {0});
    // One room whose record lies past the end of the file.
    w.AddChunk("ROOM").U32(1).U32(0x7FFFFFF0u);
    // The chunk's single offset, 0x7FFFFFF0, is far past the end of this tiny file.
    EXPECT_FALSE(Load(w.Build()));
    EXPECT_NE(m_output.find("Game data is damaged: chunk ROOM"), std::string::npos) << m_output;
}

TEST_F(RoomTableTest, BackgroundsAndTilesets)
{
    GameDataWriter w = Game(15, {});
    BackgroundDesc plain;
    plain.name = "plain";
    plain.hasEntry = false;
    plain.smooth = true;
    BackgroundDesc old;
    old.name = "old";
    old.width = 64;
    old.height = 32;
    old.tilesetVersion = 1;
    // Set although version 1 does not carry it, so that tile_width 0 below shows the field is not
    // read.
    old.tileWidth = 16;
    BackgroundDesc tiles;
    tiles.name = "tiles";
    tiles.width = 128;
    tiles.height = 64;
    tiles.tileWidth = 16;
    tiles.tileHeight = 8;
    tiles.tileHSeparator = 2;
    tiles.tileColumns = 6;
    tiles.frameCount = 2;
    tiles.tileCount = 3;
    tiles.frameLength = 250000;
    // Two frames for each of three tiles make six entries.
    tiles.frames = {0, 1, 2, 3, 4, 5};
    WriteBackgrounds(w, {plain, std::nullopt, old, tiles});
    ASSERT_TRUE(Load(w.Build())) << m_output;

    EXPECT_EQ(Background_Count(), 4);
    const CBackground* p = Background_Data(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 0);
    EXPECT_EQ(p->GetTexturePageEntry(), nullptr);
    EXPECT_EQ(p->GetTextureId(), -1);
    EXPECT_EQ(p->m_smooth, 1);
    EXPECT_FALSE(Background_Exists(1));
    EXPECT_STREQ(Background_Name(1), "<undefined>");
    EXPECT_STREQ(Background_Name(-1), "<undefined>");
    EXPECT_EQ(Background_Find("tiles"), 3);
    EXPECT_EQ(Background_Find("missing"), -1);

    CBackground* o = Background_Data(2);
    EXPECT_EQ(o->GetWidth(), 64);
    EXPECT_EQ(o->GetHeight(), 32);
    EXPECT_EQ(o->tile_width, 0); // format version 1 has no tileset fields

    CBackground* t = Background_Data(3);
    EXPECT_EQ(t->tile_width, 16);
    EXPECT_EQ(t->tile_height, 8);
    EXPECT_EQ(t->tile_horizontal_separator, 2);
    EXPECT_EQ(t->tile_columns, 6);
    EXPECT_EQ(t->tile_count, 3);
    EXPECT_EQ(t->m_frameLength, 250000);
    ASSERT_NE(t->m_pFrames, nullptr);
    // Entries are 4 bytes wide, so the last of the six, index 5, starts at byte 20.
    EXPECT_EQ(GameData_ReadU32(t->m_pFrames + 5 * 4), 5u);
    // A data background keeps the entry of the game data image.
    const void* entry = t->GetTexturePageEntry();
    t->BuildTexturePageEntry();
    EXPECT_EQ(t->GetTexturePageEntry(), entry);
}

TEST_F(RoomTableTest, TilesetFrameTableOutsideTheFileIsDamage)
{
    GameDataWriter w = Game(15, {});
    BackgroundDesc tiles;
    tiles.name = "tiles";
    // A million frames for each of 1000 tiles would need a billion entries, which the file does
    // not hold.
    tiles.frameCount = 1000000;
    tiles.tileCount = 1000;
    WriteBackgrounds(w, {tiles});
    EXPECT_FALSE(Load(w.Build()));
    EXPECT_NE(m_output.find("chunk BGND"), std::string::npos) << m_output;
}

} // namespace

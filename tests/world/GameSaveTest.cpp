// Game saves over a writer-made game: the bytes of a save against an
// independent writer, loading without room-change events, the load queue,
// what a save keeps and drops, and damaged saves refused with the game left
// as it was.
#include "graphics/backend/DrawState.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/IO_Main.h"
#include "platform/input/IO_Update.h"
#include "platform/input/IO_WindowState.h"
#include "platform/input/VirtualKeys.h"
#include "runtime/registry/Run_NewRoom.h"
#include "base/time/FrameTiming.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/registry/GameState.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/RefString.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/PendingActivation.h"
#include "base/memory/VMString.h"
#include "base/memory/MemoryManager.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedSaveArea.h"
#include "tests/support/ScopedTempDir.h"
#include "tests/support/ValueTestSupport.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/builtins/Builtins_Physics.h"
#include "world/instances/InstanceActivation.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/GameSave.h"
#include "world/rooms/GameSave_Record.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace gamedata;

namespace {

// Events and room code that a load must not run.
int32_t s_eventsRun = 0;
// All three entries of s_codeTable point here, so one counter covers Create, Room Start and room
// creation code. A test that expects no events needs only to find the counter at 0.
void CountEvent(ZqObjectBase*, ZqObjectBase*)
{
    ++s_eventsRun;
}

// The values are indexes into s_codeTable, so both lists must keep the same order. CODE_COUNT is
// the table's length and must stay last.
enum CodeIndex : int32_t
{
    CODE_CREATE,
    CODE_ROOM_START,
    CODE_ROOM_CREATION,
    CODE_COUNT
};
CodeTableEntry s_codeTable[CODE_COUNT] = {
    {"tsl_Object_Create", reinterpret_cast<void*>(CountEvent), nullptr},
    {"tsl_Object_RoomStart", reinterpret_cast<void*>(CountEvent), nullptr},
    {"tsl_Room_Creation", reinterpret_cast<void*>(CountEvent), nullptr},
};

// Create and Room Start lead to CountEvent through their code indexes, so running either event on
// an instance of this object moves s_eventsRun.
ObjectDesc CountingObject(const char* name)
{
    ObjectDesc o;
    o.name = name;
    o.Event(EVENT_CREATE, 0, CODE_CREATE);
    o.Event(EVENT_OTHER, EVENT_OTHER_ROOM_START, CODE_ROOM_START);
    return o;
}

using Bytes = std::vector<uint8_t>;

// Arrays and methods that the game keeps: the collector's shutdown frees
// them, not the test.
TestValue GameArray(std::initializer_list<TestValue> elements)
{
    RefDynamicArrayOfRValue* array = Array_New();
    // GrowTo takes the last index, not a length: three elements grow the array to index 2. An
    // empty list skips the call, which would otherwise get -1.
    if (elements.size() > 0)
        array->GrowTo(static_cast<int32_t>(elements.size()) - 1);
    int32_t i = 0;
    for (const TestValue& e : elements)
        RValue_CopyConstruct(array->ElementAt(i++), e.get());
    // The array's pointer travels as the 64-bit payload of the value, so it is widened through
    // uintptr_t first.
    return Raw(VALUE_ARRAY, static_cast<int64_t>(reinterpret_cast<uintptr_t>(array)));
}

// Gives a value that a save cannot keep as a script: the tests below put it in a camera and in a
// layer and expect -1 back after a load.
TestValue GameMethod()
{
    TestValue method;
    RValue_NewScriptRef(&method.v);
    return method;
}

// LoadRooms builds and starts a game from written data, SetFixtureState overwrites that game with
// fixed values, and Save and Load carry it through bytes in memory. LoadRooms has to come first,
// because the other steps work on the current room, and SetFixtureState also needs its layer 1 and
// the instances 100001 and 100002.
class GameSaveTest : public WriterRoomTest
{
protected:
    void SetUp() override
    {
        WriterRoomTest::SetUp();
        // The code table is in place before a test calls LoadRooms, whose objects and rooms name
        // their code by index into it.
        UseCode(s_codeTable, CODE_COUNT);
        Variable_GameState_Reset();
        VirtualKeys_Init();
        s_eventsRun = 0;
    }

    void TearDown() override
    {
        BufferManager_FreeAll();
        // The queue takes one load at a time, so a load left waiting by a test could get in the
        // way of the next test's load.
        Game_ClearPendingLoad();
        Room_FreeRunning();
        CameraManager().DestroyAll();
        Variable_GameState_Free();
        VirtualKeys_Free();
        g_DrawFrameCount = 0;
        g_DrawSwitches = DrawSwitches{};
        WriterRoomTest::TearDown();
        g_fFormat2 = false;
    }

    // Rooms 0..count-1 ("r0"...), room 0 with the hero 100001 and the wall
    // 100002 on its layer "Actors"; rooms listed in persistent keep their
    // state when left.
    void LoadRooms(int32_t count, std::vector<int32_t> persistent = {})
    {
        GameDataWriter w;
        HeaderDesc h;
        for (int32_t i = 0; i < count; ++i)
            h.roomOrder.push_back(static_cast<uint32_t>(i));
        // Lies above the two instance ids that room 0 places by hand, 100001 and 100002.
        h.lastInstanceId = 100010;
        WriteHeader(w, h);
        w.AddStringTable();
        // The position in this list is the object's index: the hero is object 0 and the wall
        // object 1, which is how the instances of room 0 refer to them.
        WriteObjects(w, {CountingObject("o_hero"), CountingObject("o_wall")});
        std::vector<std::optional<RoomDesc>> rooms;
        for (int32_t i = 0; i < count; ++i) {
            RoomDesc r;
            r.name = "r" + std::to_string(i);
            r.creationCode = CODE_ROOM_CREATION;
            r.persistent = std::find(persistent.begin(), persistent.end(), i) != persistent.end();
            RoomLayerDesc actors;
            actors.name = "Actors";
            actors.id = 1;
            // Rooms other than 0 still get the layer "Actors" with id 1, but with no instances on
            // it.
            if (i == 0) {
                r.instances = {RoomInstanceDesc{5, 5, 0, 100001}, RoomInstanceDesc{200, 200, 1, 100002}};
                actors.instanceIds = {100001, 100002};
            }
            r.layers = {actors};
            rooms.push_back(r);
        }
        WriteRooms(w, rooms);
        LoadAndStartFirstRoom(w);
        // One global, the save record's G.
        Variable_Global_CreateObject(1, 1);
        Variable_Global_Init();
    }

    // A missing id fails the test without stopping it: null comes back, and a caller that goes on
    // to use the pointer has to check it.
    static CInstance* Instance(int32_t id)
    {
        CInstance* instance = Instance_FindById(id);
        EXPECT_NE(instance, nullptr) << id;
        return instance;
    }

    // The fixture state of save_reference.py, every field set.
    void SetFixtureState()
    {
        // The values from here on have to agree with save_reference.py, which writes the same game
        // independently. A value changed here alone shows up as a byte difference in the first
        // test.
        g_GameHeader.gameId = 77;
        GameState& s = g_GameState;
        s.score = 1234;
        s.showScore = 1;
        s.showScoreSet = 1;
        // The captions are reference-counted, so the old string is released before its pointer is
        // overwritten; otherwise its reference would be lost.
        RefString_Release(s.captionScore);
        s.captionScore = RefString_Create("Score: ");
        s.lives = 3;
        s.showLives = 0;
        RefString_Release(s.captionLives);
        // Null stands for an absent caption, and the load test checks that it comes back as null.
        s.captionLives = nullptr;
        s.health = 87.5;
        s.showHealth = 1;
        RefString_Release(s.captionHealth);
        s.captionHealth = RefString_Create("HP");
        s.cursorSprite = -1;
        g_DrawFrameCount = 42;
        g_DrawSwitches.drawEvents = true;

        // One global takes the writer through an array, a real, a string, and an array within the
        // array that holds the 32-bit integer 7.
        const TestValue global = GameArray({Num(1.5), Str("ab"), GameArray({Int32(7)})});
        Variable_Global_SetValue(100000, kWholeValue, global.get());
        // This id is only declared and gets no value here, so the load has to bring back the
        // declaration itself.
        Variable_Global_SetDeclared(100005, true);

        CCameraManager& cameras = CameraManager();
        // Leaves the camera added below as the only one. Slots can be empty, and a camera is
        // destroyed by its id, not by its slot number.
        for (int32_t i = 0; i < cameras.Capacity(); ++i)
            if (const CCamera* c = cameras.Slot(i))
                cameras.DestroyCamera(c->m_id);
        auto* camera = new CCamera();
        float* matrices[] = {camera->m_projection, camera->m_view,    camera->m_viewProjection,
                             camera->m_invProjection, camera->m_invView, camera->m_invViewProjection};
        // Each matrix gets its own run of values, starting at m + 1 in steps of 0.5: m_projection
        // goes from 1 to 8.5 and m_view from 2 to 9.5. Matrices written in a wrong order would
        // therefore change the bytes.
        for (int m = 0; m < 6; ++m)
            for (int k = 0; k < 16; ++k)
                matrices[m][k] = static_cast<float>(m + 1) + static_cast<float>(k) * 0.5f;
        camera->m_viewX = 10;
        camera->m_viewY = 20;
        camera->m_viewWidth = 320;
        camera->m_viewHeight = 240;
        camera->m_speedX = camera->m_speedY = -1;
        camera->m_borderX = camera->m_borderY = 32;
        camera->m_angle = 0;
        camera->m_target = -1;
        const TestValue five = Num(5);
        camera->SetEndScript(five.get());
        // The end script is a plain number and survives the save as 5, while this method comes
        // back as -1.
        const TestValue method = GameMethod();
        camera->SetUpdateScript(method.get());
        camera->m_is2D = 1;
        camera->m_dirty = 0;
        cameras.AddCamera(camera, 0);

        Room_SetLastInstanceId(100010);
        Room_SetLastTileId(10000000);
        CRoom* room = Run_CurrentRoom;
        // The caption is memory of its own: the old one is freed before the pointer is replaced,
        // and the new one is a VM_StrDup copy rather than the literal, so that it can be freed in
        // turn.
        MemoryManager::Free(room->m_pCaption);
        room->m_pCaption = VM_StrDup("Arena");
        room->m_width = 320;
        room->m_height = 240;
        room->m_speed = 60;
        room->m_persistent = 0;
        room->m_colour = 0x112233;
        room->m_showColour = 1;
        room->m_hasCreationCodeText = true;
        // Only the contents are reset to their defaults; the room keeps its background objects,
        // and likewise its view objects below.
        for (RoomBackground* b : room->m_pBackgrounds)
            *b = RoomBackground{};
        room->m_viewsEnabled = 0;
        for (RoomView* v : room->m_pViews)
            *v = RoomView{};
        room->m_tiles.clear();

        CLayer* layer = Layer_FindById(room, 1);
        // A failed ASSERT here leaves only this helper. The test that called it runs on, with the
        // rest of the state not set.
        ASSERT_NE(layer, nullptr);
        // A second layer would add bytes that the reference save does not have.
        ASSERT_EQ(room->m_layers.count, 1);
        CLayerTilemapElement* map = Layer_NewTilemapElement();
        map->tilesetIndex = 0;
        map->name = "Ground";
        // Has to come before the copy: the tile store must hold 2 x 2 = 4 cells, the 16 bytes that
        // memcpy writes.
        map->Resize(2, 2);
        // The last cell has a high bit set besides its low value 4, so the check on tiles[3] after
        // the load fails if a cell loses its upper bits.
        const uint32_t cells[4] = {1, 2, 3, 0x10000004};
        std::memcpy(map->tiles, cells, sizeof cells);
        map->tileMask = 0x7FFFFFFF;
        Layer_AddElement(room, layer, map, false);
        CLayerSpriteElement* sprite = Layer_NewSpriteElement();
        sprite->spriteIndex = 3;
        sprite->imageSpeed = 0.5f;
        sprite->speedType = 1;
        sprite->xscale = sprite->yscale = 2;
        sprite->angle = 45;
        sprite->blend = 0xFF00FF00;
        sprite->alpha = 0.5f;
        sprite->x = 8;
        sprite->y = 9;
        Layer_AddElement(room, layer, sprite, false);

        // The hero's variable is a real and the wall's a string, so both kinds pass through an
        // instance's members. The two flag words differ only in the bit 0x10, and the load test
        // expects the hero visible and the wall hidden.
        SetInstance(Instance(100001), 0x1000414, 5, Num(9.0));
        SetInstance(Instance(100002), 0x1000404, 200, Str("wall"));
        // Only the wall is given path and timeline data here; the load test looks for its path
        // index 4.
        CPathAndTimeline* path = Instance(100002)->PathAndTimeline();
        *path = CPathAndTimeline{4, 0.25f, 0.125f, 2.0f, 1.0f, 0.0f, 1, 5.0f, 6.0f, -1, 0.0f, 0.0f, 1.0f};

        VirtualKeys_Init();
        VirtualKeys_Add(10, 20, 30, 40, 65);
    }

    // Sets the fields to fixed values, so that the saved bytes do not depend on what starting the
    // room left in them. The one number at serves for the current, start and previous positions
    // and for the box: 5 gives a box from 5 to 21, and 200 one from 200 to 216.
    static void SetInstance(CInstance* i, uint32_t flags, float at, const TestValue& variable)
    {
        i->m_instanceFlags = flags;
        i->m_spriteIndex = -1;
        i->m_imageIndex = 0;
        i->m_imageSpeed = i->m_imageXScale = i->m_imageYScale = i->m_imageAlpha = 1;
        i->m_imageAngle = 0;
        i->m_imageBlend = 0xFFFFFF;
        i->m_maskIndex = -1;
        i->m_depth = 0;
        i->m_x = i->m_xStart = i->m_xPrevious = at;
        i->m_y = i->m_yStart = i->m_yPrevious = at;
        i->m_direction = i->m_speed = i->m_friction = i->m_gravity = i->m_hspeed = i->m_vspeed = 0;
        i->m_gravityDirection = 270;
        i->m_bboxLeft = i->m_bboxTop = at;
        i->m_bboxRight = i->m_bboxBottom = at + 16;
        for (int32_t& alarm : i->m_alarms)
            alarm = -1;
        // One alarm differs from the rest, so alarms that came back shifted by a place would fail
        // the check for 30 at index 2.
        i->m_alarms[2] = 30;
        i->m_layerId = 1;
        // Other members would add bytes to the save. The cell used below must also be fresh,
        // because copy construction writes over it without destroying an older value.
        ASSERT_TRUE(i->m_pMembers == nullptr || i->m_pMembers->Count() == 0);
        RValue* cell = i->GetOwnVarSlot(20001);
        RValue_CopyConstruct(cell, variable.get());
    }

    // The buffer starts at 64 bytes and grows as the save is written. Its allocation can be larger
    // than the save, so the result is cut at m_usedSize, and the bytes are copied out before the
    // buffer goes away.
    static Bytes Save()
    {
        IBuffer buffer(64, BUFFER_GROW, 1);
        GameSave_WriteAll(&buffer);
        return Bytes(buffer.m_pData, buffer.m_pData + buffer.m_usedSize);
    }

    // Queues the bytes as a game_load_buffer load and performs it; the
    // console's lines go to output.
    bool Load(const Bytes& bytes, std::string* output = nullptr)
    {
        // The buffer gets at least one byte even for an empty save. The true length goes into
        // m_usedSize, so empty data is still seen as 0 bytes long.
        const int32_t index = BufferManager_Create(static_cast<int32_t>(std::max<size_t>(bytes.size(), 1)), BUFFER_FIXED, 1);
        IBuffer* buffer = BufferManager_Get(index);
        if (!bytes.empty())
            std::memcpy(buffer->m_pData, bytes.data(), bytes.size());
        buffer->m_usedSize = static_cast<int32_t>(bytes.size());
        ConsoleCapture console(g_pMainConsole);
        // Queueing is expected to succeed for damaged bytes too; their refusal shows only in the
        // result of Game_PerformPendingLoad. The buffer is therefore kept until the load has been
        // performed, not just queued.
        EXPECT_TRUE(Game_LoadFromBuffer(index));
        const bool loaded = Game_PerformPendingLoad();
        BufferManager_Free(index);
        if (output != nullptr)
            *output = console.Text();
        return loaded;
    }

    // Passed where the global variable calls take an array index, to mean the variable itself and
    // not one of its elements.
    static constexpr int32_t kWholeValue = ARRAY_INDEX_WHOLE_VALUE;
};

// A file that cannot be opened gives an empty vector, which the caller's size comparison then
// reports. Binary mode keeps the bytes free of newline translation.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The save is first proved equal to the reference, then the running game is changed and the
// reference bytes are loaded over it. Each change made in between, such as the score of 0 or the
// hero at 99, would show afterwards if the load had missed that part.
TEST_F(GameSaveTest, BytesMatchAnIndependentWriterAndLoadRunsNoEvents)
{
    LoadRooms(1);
    SetFixtureState();
    const Bytes saved = Save();

    ScopedTempDir dir;
    const std::string expectedPath = dir / "expected.sav";
    // The number of camera slots goes into the save but is known only to the running program, so
    // the script gets it as an argument. The single quotes keep paths with spaces in one piece.
    const std::string command = std::string("python3 '") + BM_SOURCE_DIR + "/tests/world/save_reference.py' '" +
                                expectedPath + "' " + std::to_string(CameraManager().Capacity());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Bytes expected = ReadFile(expectedPath);
    ASSERT_EQ(saved.size(), expected.size());
    // Comparing one byte at a time lets a failure name the offset where the two writers part.
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(saved[i], expected[i]) << "first difference at byte " << i;

    // Change what the save holds, then load it back.
    g_GameState.score = 0;
    Instance(100001)->m_x = 99;
    Instance(100002)->m_instanceFlags &= ~INSTANCE_VISIBLE;
    Variable_Global_SetValue(100000, kWholeValue, Num(0).get());
    VirtualKeys_Reset();
    // LoadRooms starts a room whose objects and creation code are all counted, so the counter goes
    // back to 0 right before the load under test.
    s_eventsRun = 0;
    std::string output;
    ASSERT_TRUE(Load(expected, &output)) << output;
    EXPECT_EQ(s_eventsRun, 0) << "no Create, Room Start or room creation code";
    EXPECT_EQ(g_GameState.score, 1234);
    EXPECT_EQ(g_GameState.captionLives, nullptr) << "an absent caption stays absent";
    EXPECT_STREQ(RefString_Text(g_GameState.captionHealth), "HP");
    EXPECT_EQ(g_DrawFrameCount, 42);
    EXPECT_EQ(Room_CurrentIndex(), 0);
    ASSERT_NE(Run_CurrentRoom, nullptr);
    EXPECT_STREQ(Run_CurrentRoom->m_pCaption, "Arena");
    EXPECT_EQ(Run_CurrentRoom->m_creationCodeId, -1);

    // Both are looked up again by id; a pointer taken before a successful load must not be relied
    // on after it.
    CInstance* hero = Instance(100001);
    CInstance* wall = Instance(100002);
    ASSERT_TRUE(hero != nullptr && wall != nullptr);
    EXPECT_EQ(hero->m_x, 5.0f);
    EXPECT_EQ(hero->m_alarms[2], 30);
    EXPECT_EQ(hero->FindMemberById(20001)->real, 9.0);
    EXPECT_STREQ(RValue_GetStringText(wall->FindMemberById(20001)), "wall");
    ASSERT_NE(wall->m_pPathAndTimeline, nullptr);
    EXPECT_EQ(wall->m_pPathAndTimeline->pathIndex, 4);
    EXPECT_NE(hero->m_instanceFlags & INSTANCE_VISIBLE, 0u);
    EXPECT_EQ(wall->m_instanceFlags & INSTANCE_VISIBLE, 0u) << "an instance hidden at run time stays hidden";
    // The link between instance and object has two sides, and both must be restored: the
    // instance's own pointer, and the object's list of its instances.
    EXPECT_EQ(hero->m_pObject, Object_Find(0));
    EXPECT_TRUE(Object_Find(1)->m_instances.Contains(wall));
    EXPECT_EQ(hero->m_layerId, 1);

    RValue global;
    // The value is initialised before the call fills it and destroyed after the checks, because it
    // can hold a reference to the global's array.
    RValue_InitUnset(&global);
    Variable_Global_GetValue(100000, kWholeValue, &global, false, false);
    ASSERT_EQ(RValue_GetKind(&global), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(global.pArray->Length(), 3);
    EXPECT_EQ(global.pArray->ElementAt(2)->pArray->ElementAt(0)->v32, 7);
    RValue_Destroy(&global);
    EXPECT_EQ(Variable_IsGlobalDeclared(100005), 1);

    const CCamera* camera = CameraManager().GetCamera(0);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_viewWidth, 320.0f);
    EXPECT_EQ(camera->m_endScript.real, 5.0);
    EXPECT_EQ(camera->m_updateScript.real, -1.0) << "a method script comes back as none";

    const CLayer* layer = Layer_FindById(Run_CurrentRoom, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "Actors");
    int32_t tilemaps = 0, sprites = 0;
    // Tilemaps and sprites share one linked list, so the type is checked before the cast to a
    // tilemap element.
    for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next) {
        if (e->type == LAYER_ELEMENT_TILEMAP) {
            ++tilemaps;
            EXPECT_EQ(static_cast<const CLayerTilemapElement*>(e)->tiles[3], 0x10000004u);
            EXPECT_STREQ(e->name, "Ground");
        }
        sprites += e->type == LAYER_ELEMENT_SPRITE ? 1 : 0;
    }
    EXPECT_EQ(tilemaps, 1);
    EXPECT_EQ(sprites, 1);
    EXPECT_EQ(VirtualKeys_Get(1)->key, 65);

    // Saved again, the loaded game gives the same header, globals and
    // cameras (instances come back with their boxes to be recomputed and
    // the collision tree's flags).
    const Bytes again = Save();
    // The parts have no fixed length, so the offset of the rooms is found by reading header,
    // globals and cameras in the order they were written. Only the bytes before that offset are
    // compared.
    SaveReader reader(expected.data(), expected.size());
    SavedGame game;
    ASSERT_TRUE(GameSave_ReadHeader(reader, game.header) && Variable_Global_ReadSaved(reader, game.globals) &&
                CCameraManager::ReadSaved(reader, game.cameras));
    const auto roomsAt = static_cast<std::ptrdiff_t>(reader.Position());
    // std::equal gets no end for the second range, so the new save must be known to be at least
    // this long.
    ASSERT_GE(again.size(), static_cast<size_t>(roomsAt));
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + roomsAt, again.begin()));
}

// A loaded instance on the inactive list is marked as being there, so that
// activating it queues its return to the active list.
TEST_F(GameSaveTest, ALoadedDeactivatedInstanceCanBeActivated)
{
    LoadRooms(1);
    SetFixtureState();
    Instance_Deactivate(Instance(100001));
    // The deactivated hero reaches the room's inactive list in this step, before the save is
    // taken. Clearing the queue afterwards lets the count of 1 further down stand for the
    // activation after the load alone.
    Run_CurrentRoom->UpdateActiveLists();
    PendingActivation_Clear();
    const Bytes saved = Save();
    std::string output;
    ASSERT_TRUE(Load(saved, &output)) << output;

    CInstance* hero = Instance(100001);
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(Run_CurrentRoom->m_inactive.Contains(hero));
    Instance_Activate(hero);
    EXPECT_EQ(PendingActivation_Count(), 1);
    // Activating only queued the hero; this call carries out the move to the active list.
    Run_CurrentRoom->UpdateActiveLists();
    PendingActivation_Clear();
    EXPECT_TRUE(Run_CurrentRoom->m_active.Contains(hero));
}

TEST_F(GameSaveTest, RoomsLeftAndNeverEnteredAreAbsentSlots)
{
    // Room 0 is left and not kept, 1 and 3 are kept, 4 is never entered.
    LoadRooms(5, {1, 3});
    // The path is 0, 1, 3, 2. Room 0 is dropped when left, 1 and 3 stay because they are
    // persistent, and 2 is present because it is current. The highest room entered is 3, which
    // gives four slots, so room 4 has no slot at all.
    for (int32_t next : {1, 3, 2}) {
        Room_EndRoom(false);
        Room_StartRoom(next, false);
    }
    ASSERT_EQ(Room_CurrentIndex(), 2);
    const Bytes bytes = Save();
    SaveReader reader(bytes.data(), bytes.size());
    SavedGame game;
    ASSERT_TRUE(GameSave_ReadHeader(reader, game.header) && Variable_Global_ReadSaved(reader, game.globals) &&
                CCameraManager::ReadSaved(reader, game.cameras) && GameSave_ReadRooms(reader, game.rooms))
        << reader.Error();
    ASSERT_EQ(game.rooms.slots.size(), 4u) << "the largest room entered plus one";
    const bool present[4] = {false, true, true, true};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(game.rooms.slots[i] != nullptr, present[i]) << i;

    // Loaded back, the kept rooms are kept and the current room is current.
    std::string output;
    ASSERT_TRUE(Load(bytes, &output)) << output;
    EXPECT_EQ(Room_CurrentIndex(), 2);
    EXPECT_EQ(Room_RunningData(0), nullptr);
    EXPECT_NE(Room_RunningData(1), nullptr);
    EXPECT_NE(Room_RunningData(3), nullptr);
    // The count is of slots, not of rooms present: the empty slot 0 is included.
    EXPECT_EQ(Room_RunningCount(), 4);
}

TEST_F(GameSaveTest, ASecondLoadInOneStepIsIgnoredWithAWarning)
{
    ScopedTempDir dir;
    // Set before the save area is made, so that the area lies under the temporary directory and
    // the files go away with it.
    ScopedEnv data{"XDG_DATA_HOME", dir.Path().c_str()};
    ScopedSaveArea area("GameSaveTest");
    LoadRooms(1);
    // The scores tell three states apart: 1 in first.sav, 2 in second.sav and 3 in the running
    // game. A score of 1 after the load shows that the first request was the one kept.
    g_GameState.score = 1;
    Game_SaveToFile("first.sav");
    g_GameState.score = 2;
    Game_SaveToFile("second.sav");
    g_GameState.score = 3;

    ConsoleCapture console(g_pMainConsole);
    Game_LoadFromFile("first.sav");
    Game_LoadFromFile("second.sav");
    EXPECT_NE(console.Text().find("WARNING: Load game being ignored due to load game already queued\n"),
              std::string::npos)
        << console.Text();
    EXPECT_EQ(g_GameState.score, 3) << "nothing happens before the next step";
    EXPECT_TRUE(Game_PerformPendingLoad());
    EXPECT_EQ(g_GameState.score, 1);
    EXPECT_FALSE(Game_PerformPendingLoad()) << "the queue is empty again";

    Game_LoadFromFile("missing.sav");
    EXPECT_NE(console.Text().find("WARNING: Game load failed,  not found\n"), std::string::npos) << console.Text();
    Game_LoadFromFile(nullptr);
    EXPECT_NE(console.Text().find("WARNING: Game load failed, null filename passed\n"), std::string::npos);
    // An unknown buffer index is refused when the load is queued, unlike damaged content, which is
    // refused when it is performed.
    EXPECT_FALSE(Game_LoadFromBuffer(1234));
    EXPECT_NE(console.Text().find("WARNING: No buffer available for 1234\n"), std::string::npos);
}

TEST_F(GameSaveTest, AMethodBeginScriptComesBackAsNone)
{
    LoadRooms(1);
    CLayer* layer = Layer_FindById(Run_CurrentRoom, 1);
    const TestValue method = GameMethod();
    // The layer already holds a constructed value here, so it is destroyed first; copy
    // construction would not release it.
    RValue_Destroy(&layer->beginScript);
    RValue_CopyConstruct(&layer->beginScript, method.get());
    // A plain script number beside the method shows that only the method is lost.
    RValue_FromReal(&layer->endScript, 2);
    const Bytes bytes = Save();
    ASSERT_TRUE(Load(bytes));
    const CLayer* loaded = Layer_FindById(Run_CurrentRoom, 1);
    ASSERT_NE(loaded, nullptr);
    // The kind is checked first, since the real member means nothing for a value of another kind.
    EXPECT_EQ(RValue_GetKind(&loaded->beginScript), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(loaded->beginScript.real, -1.0);
    EXPECT_EQ(loaded->endScript.real, 2.0);
}

TEST_F(GameSaveTest, APhysicsRoomIsRefusedAndComesBackWithoutItsWorld)
{
    LoadRooms(1);
    Run_CurrentRoom->m_physicsWorld = 1;
    EXPECT_EQ(ReportedError([] { Save(); }),
              "ERROR: game_save unavailable for rooms using physics");
    // With errors silenced the save goes on without the room's world.
    Bytes bytes;
    // The raised error is noted but does not stop the save, so bytes holds a complete save that
    // can be loaded.
    EXPECT_TRUE(RaisedWhileSilenced([&] { bytes = Save(); }));
    ASSERT_TRUE(Load(bytes));
    // The 1 set above does not pass through the save.
    EXPECT_EQ(Run_CurrentRoom->m_physicsWorld, 0);
}

// A world made by script in a room whose data asks for none is refused alike.
TEST_F(GameSaveTest, ARoomWithAWorldMadeByScriptIsRefused)
{
    LoadRooms(1);
    // With this flag at 0, the refusal below can only come from the world that the builtin
    // attaches to the room.
    ASSERT_EQ(Run_CurrentRoom->m_physicsWorld, 0);
    RValue result{};
    RValue scale{};
    RValue_FromReal(&scale, 0.1);
    F_PhysicsWorldCreate(result, nullptr, nullptr, 1, &scale);
    ASSERT_NE(Run_CurrentRoom->m_pPhysicsWorld, nullptr);
    EXPECT_EQ(ReportedError([] { Save(); }), "ERROR: game_save unavailable for rooms using physics");
}

// A save whose arrays nest deeper than any real data: refused with its
// reason, without running the native stack out.
TEST_F(GameSaveTest, DeeplyNestedValuesAreRefused)
{
    LoadRooms(1);
    Bytes bytes = Save();
    SaveReader reader(bytes.data(), bytes.size());
    SavedHeader header;
    ASSERT_TRUE(GameSave_ReadHeader(reader, header));
    // Everything before this offset is kept from a good save, so the header passes and the reader
    // reaches the globals written by hand below.
    const size_t globalsAt = reader.Position();
    Bytes deep(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(globalsAt));
    auto put = [&deep](int32_t v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        deep.insert(deep.end(), p, p + 4);
    };
    // The count of globals has to match the game's one global; any other count would be refused
    // before a value is read.
    put(1);
    // Each level is an array of one element, its kind and its length, 8 bytes in all. A million
    // levels make about 8 MB and go a hundred times past the limit of 10000. The undefined value
    // closes the innermost array, so the nesting itself is complete.
    for (int32_t i = 0; i < 1000000; ++i) {
        put(VALUE_ARRAY);
        put(1);
    }
    put(VALUE_UNDEFINED);
    g_GameState.score = 55;
    std::string output;
    EXPECT_FALSE(Load(deep, &output));
    EXPECT_NE(output.find("arrays nested more than 10000 deep"), std::string::npos) << output;
    EXPECT_EQ(g_GameState.score, 55);
}

// One way to spoil a good save. The name labels the failure trace, apply edits a copy of the bytes
// in place, and reason is a piece of text that the warning must contain.
struct Damage
{
    const char* name;
    // Changes the good save; the part offsets are given.
    std::function<void(Bytes&, const std::vector<size_t>&)> apply;
    const char* reason;
};

// Overwrites four bytes without growing the vector, so at + 4 must not pass its end. The copy goes
// through memcpy because an offset in a save need not be aligned.
void PutS32(Bytes& b, size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

TEST_F(GameSaveTest, DamagedSavesAreRefusedAndTheGameGoesOn)
{
    LoadRooms(1);
    // The cases with a bad camera id need a camera in the save, and the loop checks that camera 0
    // outlives every refusal.
    CameraManager().AddCamera(new CCamera(), 0);
    g_GameState.score = 10;
    const Bytes good = Save();
    // Where each part starts, and the end.
    std::vector<size_t> parts;
    {
        // Reading the parts in the order they are written gives six offsets: 0 header, 1 globals,
        // 2 cameras, 3 rooms, 4 virtual keys, 5 the end. A part added to the save has to be read
        // here too, or the comparison with the size of the save fails.
        SaveReader r(good.data(), good.size());
        SavedGame game;
        parts.push_back(r.Position());
        GameSave_ReadHeader(r, game.header);
        parts.push_back(r.Position());
        Variable_Global_ReadSaved(r, game.globals);
        parts.push_back(r.Position());
        CCameraManager::ReadSaved(r, game.cameras);
        parts.push_back(r.Position());
        GameSave_ReadRooms(r, game.rooms);
        parts.push_back(r.Position());
        VirtualKeys_ReadSaved(r, game.virtualKeys);
        parts.push_back(r.Position());
        ASSERT_TRUE(r.Ok()) << r.Error();
        ASSERT_EQ(parts.back(), good.size());
    }
    const size_t globals = parts[1], cameras = parts[2], rooms = parts[3];
    // Each edit replaces one count, id or tag and leaves the rest intact, so the reason in the
    // warning points to that one check. The first camera's id lies 8 bytes into the camera part.
    std::vector<Damage> cases = {
        {"global count differs", [=](Bytes& b, auto&) { PutS32(b, globals, 2); }, "Save game format has changed"},
        {"camera count 2^31 - 1", [=](Bytes& b, auto&) { PutS32(b, cameras, 0x7FFFFFFF); }, "camera slot count"},
        {"camera count -2^31", [=](Bytes& b, auto&) { PutS32(b, cameras, INT32_MIN); }, "camera slot count"},
        {"camera id -1", [=](Bytes& b, auto&) { PutS32(b, cameras + 8, -1); }, "camera id -1 in slot 0"},
        {"camera id 10^6", [=](Bytes& b, auto&) { PutS32(b, cameras + 8, 1000000); }, "camera id 1000000"},
        {"room count 2^31 - 1", [=](Bytes& b, auto&) { PutS32(b, rooms, 0x7FFFFFFF); }, "room count"},
        {"format tag", [](Bytes& b, auto&) { PutS32(b, 0, 851); }, "format tag"},
        {"virtual key tag", [](Bytes& b, auto& p) { PutS32(b, p[4], 0); }, "format tag"},
    };
    // Runs over the starts of globals, cameras, rooms and virtual keys, leaving out the first and
    // last offsets. Each border is cut one byte early, exactly on it, and three bytes in, which
    // splits the part's first four-byte value: 4 x 3 = 12 cases.
    for (size_t cut = 1; cut + 1 < parts.size(); ++cut)
        for (size_t at : {parts[cut] - 1, parts[cut], parts[cut] + 3})
            cases.push_back({"truncated", [at](Bytes& b, auto&) { b.resize(at); }, " at byte "});
    cases.push_back({"empty", [](Bytes& b, auto&) { b.clear(); }, "the data ends early"});

    CInstance* hero = Instance(100001);
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        // Each case damages its own copy, so the edits do not add up.
        Bytes bytes = good;
        d.apply(bytes, parts);
        // Both values differ from the good save, which has a score of 10 and the hero at 5, so a
        // load that was applied in part before its refusal would show.
        g_GameState.score = 99;
        hero->m_x = 77;
        std::string output;
        EXPECT_FALSE(Load(bytes, &output));
        EXPECT_NE(output.find("WARNING: Game load failed, "), std::string::npos) << output;
        EXPECT_NE(output.find(d.reason), std::string::npos) << output;
        EXPECT_EQ(g_GameState.score, 99);
        // The same pointer is expected, not just the same id: a refused load must not have rebuilt
        // the instances.
        EXPECT_EQ(Instance_FindById(100001), hero);
        EXPECT_EQ(hero->m_x, 77.0f);
        EXPECT_NE(CameraManager().GetCamera(0), nullptr);
    }
    // The good save still loads.
    ASSERT_TRUE(Load(good));
    EXPECT_EQ(g_GameState.score, 10);
}

// Keys and buttons held into a load do not reach the loaded game, in either
// record; a refused load leaves them as they were.
TEST_F(GameSaveTest, ALoadedGameStartsWithClearedInput)
{
    constexpr int kKey = 65;
    LoadRooms(1);
    const Bytes good = Save();
    IO_Init();
    // The events are followed by an update, which brings them into the state that IO_Key_Down and
    // IO_Button_Down report.
    const auto hold = [] {
        IO_OnKeyDown(kKey, false);
        IO_OnChar('a');
        IO_OnMouseDown(1, 5, 5);
        IO_Update();
    };
    IO_Update(); // the first update only brings both records alike
    hold();
    // Eight bytes are too few for a save, so this load is refused and the held key and button must
    // still be down.
    EXPECT_FALSE(Load(Bytes(good.begin(), good.begin() + 8)));
    EXPECT_TRUE(IO_Key_Down(kKey)) << "a refused load changes nothing";
    EXPECT_TRUE(IO_Button_Down(1, 0));

    ASSERT_TRUE(Load(good));
    // The first pass looks at the state the load leaves. The update at its end brings in the other
    // record, so a key still held there would show up in the second pass.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "right after the load" : "after the next input update");
        EXPECT_FALSE(IO_Key_Down(kKey));
        EXPECT_FALSE(IO_Button_Down(1, 0));
        EXPECT_EQ(g_InputFrame.lastkey, 0);
        EXPECT_EQ(g_InputFrame.keyboardString[0], 0u);
        EXPECT_EQ(g_KeyboardStringLength, 0);
        IO_Update();
    }
    IO_Shutdown();
}

// A truncated record at any byte of the room part is refused, never read
// past its end.
TEST_F(GameSaveTest, EveryPrefixOfASaveIsRefused)
{
    LoadRooms(1);
    SetFixtureState();
    const Bytes good = Save();
    g_GameState.score = 5;
    // Steps of 7 sample the prefixes. The sizes 0, 7, 14 and 21 leave the remainders 0, 3, 2 and 1
    // when divided by 4, so the cuts fall at every place within a four-byte value. The full size
    // is never reached, as the whole save would load.
    for (size_t size = 0; size < good.size(); size += 7) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_FALSE(Load(cut)) << size;
        ASSERT_EQ(g_GameState.score, 5);
    }
}

} // namespace

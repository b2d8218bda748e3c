// Room changes: starting a room from its definition, ending it, carrying
// persistent instances and keeping persistent rooms.
#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/Sequence_Load.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/IO_Main.h"
#include "platform/input/IO_Update.h"
#include "runtime/code/CurrentEvent.h"
#include "platform/input/VirtualKeys.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/registry/GameState.h"
#include "world/rooms/GameSave.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "graphics/camera/CCameraManager.h"
#include "tests/runner/GameDataFixture.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/objects/Run_CommandPlace.h"
#include "tests/world/TestMaskSprites.h"
#include "world/backgrounds/Background_Table.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_ElementKinds.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

using namespace gamedata;

namespace {

// A header for rooms 0 and 1 with instance ids up to 100010, and the
// string table.
GameDataWriter TwoRoomGame()
{
    GameDataWriter w;
    HeaderDesc h;
    h.roomOrder = {0, 1};
    h.lastInstanceId = 100010;
    WriteHeader(w, h);
    w.AddStringTable();
    return w;
}

constexpr int32_t kBoxSprite = 0;
constexpr int32_t kWallObject = 1;

class RoomLifeTest : public GameDataTest
{
protected:
    void TearDown() override
    {
        Room_FreeRunning();
        CollisionTree_Reset();
        Room_FreeAll();
        Background_FreeAll();
        Object_FreeAll();
        GameDataTest::TearDown();
        g_fFormat2 = false;
    }

    // Room 0 ("first", persistent when asked) holds instance 100001 on its
    // layer "Actors"; room 1 has a layer of the same name at another depth.
    void LoadGame(bool firstPersistent)
    {
        GameDataWriter w = TwoRoomGame();
        ObjectDesc hero;
        hero.name = "o_hero";
        hero.spriteField = kBoxSprite;
        ObjectDesc wall;
        wall.name = "o_wall";
        wall.solid = true;
        wall.spriteField = kBoxSprite;
        WriteObjects(w, {hero, wall});
        RoomLayerDesc actors;
        actors.name = "Actors";
        actors.id = 1;
        actors.type = 2;
        actors.depth = 0;
        actors.instanceIds = {100001, 100002};
        RoomDesc first;
        first.name = "first";
        first.persistent = firstPersistent;
        first.instances = {RoomInstanceDesc{5, 5, 0, 100001}, RoomInstanceDesc{200, 200, kWallObject, 100002}};
        first.layers = {actors};
        RoomDesc second;
        second.name = "second";
        actors.id = 2;
        actors.depth = 30;
        actors.instanceIds.clear();
        second.layers = {actors};
        WriteRooms(w, {first, second});
        ASSERT_TRUE(Load(w.Build())) << m_output;
        m_masks.Add(kBoxSprite, 0, 0, 15, 15);
    }

    // Entries of the collision tree under (200, 200), where the wall stands.
    static int32_t EntriesAtTheWall()
    {
        CollisionTree_FlushDirty();
        const float min[2] = {205.0f, 205.0f};
        const float max[2] = {206.0f, 206.0f};
        return CollisionTree_Get()->Search(min, max, [](CInstance*, void*) { return true; }, nullptr);
    }

    TestMaskSprites m_masks;
};

TEST_F(RoomLifeTest, StartMakesInstancesOnTheirLayers)
{
    LoadGame(false);
    Room_StartRoom(0, true);
    ASSERT_NE(Run_CurrentRoom, nullptr);
    EXPECT_EQ(Room_CurrentIndex(), 0);
    EXPECT_EQ(Run_CurrentRoom, Room_RunningData(0));
    EXPECT_NE(Run_CurrentRoom, Room_Data(0));
    CInstance* hero = Instance_FindById(100001);
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->m_instanceFlags & INSTANCE_CREATED, 0u);
    EXPECT_EQ(hero->m_layerId, 1);
    EXPECT_TRUE(Run_CurrentRoom->m_createdIds.empty());

    // Leaving a room that is not persistent destroys it and its instances.
    Room_EndRoom(false);
    EXPECT_EQ(Run_CurrentRoom, nullptr);
    EXPECT_EQ(Room_RunningData(0), nullptr);
    EXPECT_EQ(Instance_FindById(100001), nullptr);
}

// Instances made from records set the event object as they are made; the
// records' codes, run outside events, see the last one's object.
TEST_F(RoomLifeTest, RecordInstancesLeaveTheLastRecordsObjectAsTheEventObject)
{
    LoadGame(false);
    g_EventObjectIndex = -1;
    CRoom copy;
    Run_CurrentRoom = &copy;
    copy.CopyFrom(Room_Data(0), false, true);
    EXPECT_EQ(g_EventObjectIndex, kWallObject);
    Run_CurrentRoom = nullptr;
    copy.Clear();
    g_EventObjectIndex = -1;
}

TEST_F(RoomLifeTest, OnlyTheFirstRoomStartsWithClearedInput)
{
    constexpr int kKey = 65;
    LoadGame(false);
    IO_Init(); // the identity key map
    IO_OnKeyDown(kKey, false);
    IO_Update();
    Room_StartRoom(0, true);
    EXPECT_FALSE(IO_Key_Down(kKey));
    IO_Update();
    EXPECT_FALSE(IO_Key_Down(kKey)) << "both records are cleared";

    IO_OnKeyDown(kKey, false);
    IO_Update();
    Room_EndRoom(false);
    Room_StartRoom(1, false);
    EXPECT_TRUE(IO_Key_Down(kKey)) << "held across the change";
    IO_Update();
    EXPECT_TRUE(IO_Key_Down(kKey));
    IO_Clear();
    IO_Shutdown();
}

TEST_F(RoomLifeTest, PersistentInstancesFollowToTheirLayerByName)
{
    LoadGame(false);
    Room_StartRoom(0, true);
    CInstance* hero = Instance_FindById(100001);
    hero->m_instanceFlags |= INSTANCE_PERSISTENT;
    Room_EndRoom(false);
    EXPECT_TRUE(Room_IsCarried(100001));

    Room_StartRoom(1, false);
    EXPECT_FALSE(Room_IsCarried(100001));
    EXPECT_EQ(Instance_FindById(100001), hero);
    EXPECT_EQ(hero->m_layerId, 2);
    EXPECT_FLOAT_EQ(hero->m_depth, 30.0f);
    EXPECT_NE(hero->m_instanceFlags & INSTANCE_CARRIED_OVER, 0u);
    EXPECT_EQ(Run_CurrentRoom->m_active.Head(), hero);

    // Back in the first room, its record of the carried instance is skipped.
    Room_EndRoom(false);
    Room_StartRoom(0, false);
    EXPECT_EQ(Instance_FindById(100001), hero);
    EXPECT_EQ(Run_CurrentRoom->m_active.Count(), 2);
    EXPECT_EQ(hero->m_layerId, 1);
}

// Carried particle systems take their places before the carried instances,
// so a named layer that both carry and the new room lacks is made by the
// systems.
TEST_F(RoomLifeTest, ParticleSystemsStartTheRoomBeforeCarriedInstancesArrive)
{
    static bool s_heroPlacedBeforeParticles = false;
    const LayerElementKinds kept = HookTable<LayerElementKinds>::Current();
    LayerElementKinds kinds = kept;
    kinds.particleSystem.roomStart = [] { s_heroPlacedBeforeParticles = Instance_FindById(100001) != nullptr; };
    LoadGame(false);
    Room_StartRoom(0, true);
    Instance_FindById(100001)->m_instanceFlags |= INSTANCE_PERSISTENT;
    Room_EndRoom(false);
    HookTable<LayerElementKinds>::Install(kinds);
    Room_StartRoom(1, false);
    HookTable<LayerElementKinds>::Install(kept);
    EXPECT_FALSE(s_heroPlacedBeforeParticles);
    EXPECT_NE(Instance_FindById(100001), nullptr);
}

TEST_F(RoomLifeTest, PersistentRoomsKeepTheirState)
{
    LoadGame(true);
    Room_StartRoom(0, true);
    CInstance* hero = Instance_FindById(100001);
    hero->m_x = 99.0f;
    Room_EndRoom(false);
    CRoom* kept = Room_RunningData(0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Instance_FindById(100001), nullptr); // out of the id map while away
    EXPECT_EQ(hero->m_layerId, 1);                 // its layer id stays

    Room_StartRoom(1, false);
    Room_EndRoom(false);
    Room_StartRoom(0, false);
    EXPECT_EQ(Run_CurrentRoom, kept);
    EXPECT_EQ(Instance_FindById(100001), hero);
    EXPECT_FLOAT_EQ(hero->m_x, 99.0f);
    EXPECT_EQ(kept->m_active.Count(), 2);
    EXPECT_NE(hero->m_instanceFlags & INSTANCE_ON_LAYER, 0u);
}

// A persistent room's walls stay out of the next room's collision tree, come
// back once when the room is entered again, and leave no entry behind when
// destroyed.
TEST_F(RoomLifeTest, PersistentRoomInstancesLeaveTheCollisionTreeWithTheirRoom)
{
    LoadGame(true);
    Room_StartRoom(0, true);
    CInstance* wall = Instance_FindById(100002);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(EntriesAtTheWall(), 1);
    CInstance* hero = Instance_FindById(100001);
    EXPECT_FALSE(Instance_PlaceFree(hero, 200, 200));

    Room_EndRoom(false);
    Room_StartRoom(1, false);
    EXPECT_EQ(EntriesAtTheWall(), 0);
    CInstance* visitor = Run_CurrentRoom->CreateInstanceDepth(0, 0, 0, 0);
    EXPECT_TRUE(Instance_PlaceFree(visitor, 200, 200));

    Room_EndRoom(false);
    Room_StartRoom(0, false);
    EXPECT_EQ(EntriesAtTheWall(), 1);
    EXPECT_FALSE(Instance_PlaceFree(hero, 200, 200));

    // Destroyed and removed, it leaves nothing a query could meet.
    wall->m_instanceFlags |= INSTANCE_DELETED;
    Run_CurrentRoom->RemoveDeadInstances(false);
    EXPECT_EQ(EntriesAtTheWall(), 0);
    EXPECT_TRUE(Instance_PlaceFree(hero, 200, 200));
}

// Entering a room with no collision tree yet builds one with the objects'
// query marks cleared, as every rebuild but the mass removal's does.
TEST_F(RoomLifeTest, ARoomEnteredWithoutATreeBuildsOneWithTheQueryMarksCleared)
{
    LoadGame(false);
    Object_Find(0)->m_flags |= OBJECT_COLLISION_QUERIED;
    delete g_pCollisionTree;
    g_pCollisionTree = nullptr;
    Room_StartRoom(1, true);
    EXPECT_NE(g_pCollisionTree, nullptr);
    EXPECT_EQ(Object_Find(0)->m_flags & OBJECT_COLLISION_QUERIED, 0u);
}

// The sequence list of a room record names sequences that may be read
// after the room: the room places them as it starts.
TEST_F(RoomLifeTest, ListedSequencesGetALayerAndPlayingElementsWhenTheRoomStarts)
{
    Sequence_FreeAll();
    GameDataWriter w;
    HeaderDesc h;
    h.roomOrder = {0};
    WriteHeader(w, h);
    w.AddStringTable();
    RoomLayerDesc actors;
    actors.name = "Actors";
    actors.id = 7;
    actors.type = 2;
    actors.depth = 100;
    RoomDesc room;
    room.name = "stage";
    room.layers = {actors};
    room.sequences = {0, 5};
    WriteRooms(w, {room});
    ASSERT_TRUE(Load(w.Build())) << m_output;
    EXPECT_EQ((Room_Data(0)->m_sequenceIndices), (std::vector<int32_t>{0, 5}));
    // Loaded after the room, as the data file orders its chunks.
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->length = 10.0f;

    Room_StartRoom(0, true);
    ASSERT_NE(Run_CurrentRoom, nullptr);
    CLayer* layer = Layer_FindByName(Run_CurrentRoom, "Sequence");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->depth, 0);
    EXPECT_GT(layer->id, 7);
    ASSERT_NE(layer->elements.head, nullptr);
    EXPECT_EQ(layer->elements.head->next, nullptr) << "index 5 names no sequence";
    auto* element = static_cast<CLayerSequenceElement*>(layer->elements.head);
    EXPECT_EQ(element->type, LAYER_ELEMENT_SEQUENCE);
    EXPECT_EQ(element->sequenceIndex, sequence->index);
    EXPECT_EQ(element->x, 0.0f);
    ASSERT_NE(SequenceManager::GetInstance(element->instanceId), nullptr);
    EXPECT_EQ((Run_CurrentRoom->m_sequenceElements), (std::vector<int32_t>{element->id}));
    // The template room is left as read.
    EXPECT_EQ(Layer_FindByName(Room_Data(0), "Sequence"), nullptr);

    Room_FreeRunning();
    Sequence_FreeAll();
}

// Whether the room's first view still had its camera when a Room End event
// ran, and the instances whose CleanUp event ran.
bool s_cameraAtRoomEnd = false;
std::vector<int32_t> s_cleanedUp;
void NoteViewCamera(ZqObjectBase*, ZqObjectBase*)
{
    s_cameraAtRoomEnd = CameraManager().GetCamera(Run_CurrentRoom->m_pViews[0]->cameraId) != nullptr;
}
void NoteCleanUp(ZqObjectBase* self, ZqObjectBase*)
{
    s_cleanedUp.push_back(static_cast<CInstance*>(self)->m_id);
}
enum : int32_t
{
    CODE_ROOM_END,
    CODE_CLEAN_UP
};
CodeTableEntry s_roomEndCode[] = {{"tsl_Object_RoomEnd", reinterpret_cast<void*>(NoteViewCamera), nullptr},
                                  {"tsl_Object_CleanUp", reinterpret_cast<void*>(NoteCleanUp), nullptr}};

// Rooms with layers whose instances watch their room's end.
class RoomEndEventsTest : public WriterRoomTest
{
protected:
    void TearDown() override
    {
        Room_FreeRunning();
        CameraManager().DestroyAll();
        WriterRoomTest::TearDown();
        g_fFormat2 = false;
    }

    // Rooms 0 and 1 hold the watchers 100001 and 100002; room 0 is
    // persistent when asked. Room 0 is started.
    void StartGame(bool firstPersistent)
    {
        g_fFormat2 = true;
        s_cleanedUp.clear();
        GameDataWriter w = TwoRoomGame();
        ObjectDesc watcher;
        watcher.name = "o_watcher";
        watcher.Event(EVENT_OTHER, EVENT_OTHER_ROOM_END, CODE_ROOM_END);
        watcher.Event(EVENT_CLEANUP, 0, CODE_CLEAN_UP);
        WriteObjects(w, {watcher});
        RoomDesc first;
        first.name = "first";
        first.persistent = firstPersistent;
        first.instances = {RoomInstanceDesc{0, 0, 0, 100001}};
        RoomDesc second;
        second.name = "second";
        second.instances = {RoomInstanceDesc{0, 0, 0, 100002}};
        WriteRooms(w, {first, second});
        UseCode(s_roomEndCode, 2);
        LoadAndStartFirstRoom(w);
    }

    // Whether view 0's camera was there during the first room's Room End.
    bool CameraAtRoomEnd(bool persistent)
    {
        StartGame(persistent);
        EXPECT_NE(CameraManager().GetCamera(Run_CurrentRoom->m_pViews[0]->cameraId), nullptr);
        s_cameraAtRoomEnd = !persistent;
        Room_EndRoom(false);
        return s_cameraAtRoomEnd;
    }
};

// A room that is not kept loses its view cameras before its Room End events.
TEST_F(RoomEndEventsTest, ARoomLeftForGoodEndsItsCamerasBeforeItsRoomEndEvents)
{
    EXPECT_FALSE(CameraAtRoomEnd(false));
}

TEST_F(RoomEndEventsTest, APersistentRoomKeepsItsCamerasThroughItsRoomEndEvents)
{
    EXPECT_TRUE(CameraAtRoomEnd(true));
}

// The game's end destroys the kept rooms as well as the current one: their
// instances get their CleanUp events too.
TEST_F(RoomEndEventsTest, TheGameEndCleansUpTheInstancesOfKeptRooms)
{
    StartGame(true);
    Room_EndRoom(false);
    Room_StartRoom(1, false);
    EXPECT_TRUE(s_cleanedUp.empty());
    Room_EndRoom(true);
    EXPECT_EQ(s_cleanedUp, (std::vector<int32_t>{100002, 100001}));
    EXPECT_EQ(Room_RunningData(0), nullptr);
}

// A game load destroys the kept rooms it replaces: their instances get their
// CleanUp events.
TEST_F(RoomEndEventsTest, ALoadCleansUpTheInstancesOfTheKeptRoomsItReplaces)
{
    StartGame(true);
    Room_EndRoom(false);
    Room_StartRoom(1, false);
    Variable_GameState_Reset();
    VirtualKeys_Init();
    const int32_t buffer = BufferManager_Create(1024, BUFFER_GROW, 1);
    ASSERT_TRUE(Game_SaveToBuffer(buffer));
    ASSERT_TRUE(Game_LoadFromBuffer(buffer));
    ASSERT_TRUE(Game_PerformPendingLoad());
    EXPECT_EQ(s_cleanedUp, (std::vector<int32_t>{100001}));
    EXPECT_NE(Room_RunningData(0), nullptr) << "the save's copy of the room";
    BufferManager_FreeAll();
    Variable_GameState_Free();
    VirtualKeys_Free();
}

} // namespace

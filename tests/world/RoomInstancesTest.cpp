// Instances in rooms: creation, the active and inactive lists, removal of
// destroyed instances, rooms made from records, duplicates and per-step
// upkeep.
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/PendingActivation.h"
#include "tests/runner/GameDataFixture.h"
#include "runtime/gc/GC_Collector.h"
#include "tests/world/TestMaskSprites.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "world/instances/InstanceActivation.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Current.h"
#include "world/rooms/Room_InstanceList.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <vector>

using namespace gamedata;

namespace {

// Fixture shared by the tests below. LoadGame fills the global tables from a game built in memory,
// and a test then works on a separate CRoom held in m_running, so the loaded room stays a template
// that can be compared with the running one.
class RoomInstancesTest : public GameDataTest
{
protected:
    // The running room goes first, while the object and room tables it was built from still exist.
    // The tables are globals that outlive the fixture, so they are emptied here for the next test,
    // and the base TearDown follows once they are.
    void TearDown() override
    {
        m_running.reset();
        Run_CurrentRoom = nullptr;
        Room_FreeAll();
        Background_FreeAll();
        Object_FreeAll();
        GameDataTest::TearDown();
        g_fFormat2 = false;
    }

    // Two objects and a room whose instances layer holds the records' ids.
    void LoadGame()
    {
        GameDataWriter w;
        HeaderDesc h;
        h.roomOrder = {0};
        // The last id lies above the record ids 100001 to 100004, so ids handed out after loading
        // do not collide with them.
        h.lastInstanceId = 100010;
        WriteHeader(w, h);
        w.AddStringTable();
        ObjectDesc a;
        a.name = "o_a";
        a.depth = 5;
        ObjectDesc b;
        b.name = "o_b";
        WriteObjects(w, {a, b});
        RoomDesc r;
        r.name = "stage";
        // The third field is the object index. Objects 0 and 1 exist, while 42 and -1 do not, so
        // four records can yield two instances. The first record also packs a colour: the top byte
        // 0x80 is the alpha and the low 24 bits, 0xFF0000, the blend.
        r.instances = {RoomInstanceDesc{10, 20, 0, 100001, 0x80FF0000u}, RoomInstanceDesc{30, 40, 1, 100002},
                       RoomInstanceDesc{0, 0, 42, 100003}, RoomInstanceDesc{0, 0, -1, 100004}};
        RoomLayerDesc layer;
        layer.name = "Instances";
        layer.id = 3;
        layer.type = 2;
        layer.depth = 50;
        layer.instanceIds = {100001, 100002};
        r.layers = {layer};
        WriteRooms(w, {r});
        // ASSERT_TRUE leaves the enclosing function by a plain return, so this helper has to
        // return void.
        ASSERT_TRUE(Load(w.Build())) << m_output;
    }

    static std::vector<int32_t> Ids(const CRoom* room)
    {
        std::vector<int32_t> out;
        for (const CLayer* l = room->m_layers.head; l != nullptr; l = l->next)
            out.push_back(l->id);
        return out;
    }

    // Keeps the list's own order, so comparing the result checks the order of the instances as
    // well as which ones are there.
    static std::vector<int32_t> ActiveIds(const CRoom& room)
    {
        std::vector<int32_t> out;
        for (CInstance* i = room.m_active.Head(); i != nullptr; i = room.m_active.Next(i))
            out.push_back(i->m_id);
        return out;
    }

    // The instances an iteration over the id yields.
    static std::vector<CInstance*> Walk(int32_t id, bool includeInactive)
    {
        std::vector<CInstance*> seen;
        InstanceIterator it;
        it.Begin(id, nullptr, nullptr, includeInactive);
        // Current is asked again after each Next, and null ends the walk. The cast relies on the
        // iteration yielding instances and no other kind of object.
        for (ZqObjectBase* o = it.Current(); o != nullptr; o = it.Current()) {
            seen.push_back(static_cast<CInstance*>(o));
            it.Next();
        }
        return seen;
    }

    // The game loaded and a running room made current.
    void StartRunningRoom()
    {
        LoadGame();
        // The room starts empty and is not copied from the loaded one, so a test sees just the
        // instances it creates itself.
        m_running = std::make_unique<CRoom>();
        Run_CurrentRoom = m_running.get();
    }

    // Owns the running room, while Run_CurrentRoom merely borrows the pointer. Tests that call
    // methods on the room directly may leave Run_CurrentRoom null; those using calls without a
    // room argument, such as Room_RemoveDeadInstances, set it.
    std::unique_ptr<CRoom> m_running;
};

TEST_F(RoomInstancesTest, CreationChecksTheObjectFirst)
{
    LoadGame();
    m_running = std::make_unique<CRoom>();
    const int32_t before = Room_GetLastInstanceId();
    const int32_t count = Instance_IdTable().Count();
    // Object 77 is not in the tables. The next call has a valid object but no layer. Both must
    // fail before anything is allocated: no id is used up, nothing is registered, and no layer is
    // made for depth 10.
    EXPECT_EQ(m_running->CreateInstanceDepth(0, 0, 10, 77), nullptr);
    EXPECT_EQ(m_running->CreateLayerInstance(0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(Room_GetLastInstanceId(), before);
    EXPECT_EQ(Instance_IdTable().Count(), count);
    EXPECT_EQ(m_running->m_active.Count(), 0);
    EXPECT_EQ(m_running->m_layers.count, 0);

    CInstance* instance = m_running->CreateInstanceDepth(5, 6, 10, 1);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->m_id, before + 1);
    EXPECT_EQ(Instance_FindById(instance->m_id), instance);
    EXPECT_FLOAT_EQ(instance->m_depth, 10.0f);
    // Creation by depth was given no layer, so the room made one itself and marked it dynamic.
    EXPECT_TRUE(Layer_FindById(m_running.get(), instance->m_layerId)->dynamic);
    CLayer* named = Layer_Create(m_running.get(), -20, "Top");
    CInstance* onLayer = m_running->CreateLayerInstance(0, 0, named, 0);
    ASSERT_NE(onLayer, nullptr);
    EXPECT_EQ(onLayer->m_layerId, named->id);
    // Object 0 has depth 5 in its data, yet the instance takes -20 from the layer it was put on.
    EXPECT_FLOAT_EQ(onLayer->m_depth, -20.0f);
    EXPECT_EQ(ActiveIds(*m_running), (std::vector<int32_t>{instance->m_id, onLayer->m_id}));
}

TEST_F(RoomInstancesTest, RoomStartCopiesLayersAndMakesInstancesFromRecords)
{
    LoadGame();
    const CRoom* stage = Room_Data(0);
    ASSERT_EQ(stage->m_instanceRecords.size(), 4u);
    m_running = std::make_unique<CRoom>();
    m_running->CopyFrom(stage, true, true);
    // Records of missing or negative objects make nothing.
    EXPECT_EQ(m_running->m_createdIds, (std::vector<int32_t>{100001, 100002}));
    EXPECT_EQ(ActiveIds(*m_running), (std::vector<int32_t>{100001, 100002}));
    CInstance* first = Instance_FindById(100001);
    ASSERT_NE(first, nullptr);
    // From the record colour 0x80FF0000: the blend keeps 0xFF0000, and the alpha is 0x80, or 128,
    // over 255, about 0.502.
    EXPECT_EQ(first->m_imageBlend, 0xFF0000u);
    EXPECT_NEAR(first->m_imageAlpha, 128.0f / 255.0f, 1e-6f);

    // Copying made the instances and the layers; this step ties them together. The layer's
    // elements were listed by instance id, and afterwards each instance knows its layer. The count
    // stays at 2, so existing elements are bound and none are added.
    m_running->PrepareLayers();
    CLayer* layer = Layer_FindById(m_running.get(), 3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(first->m_layerId, 3);
    EXPECT_NE(first->m_instanceFlags & INSTANCE_ON_LAYER, 0u);
    EXPECT_EQ(layer->elements.count, 2);
    // The template's elements stay unbound.
    EXPECT_FALSE(Layer_FindById(const_cast<CRoom*>(stage), 3)->elements.head->prepared);
}

TEST_F(RoomInstancesTest, DeadInstancesLeaveBothListsAndActivationMovesInstances)
{
    StartRunningRoom();
    CInstance* a = m_running->CreateInstanceDepth(0, 0, 0, 0);
    CInstance* b = m_running->CreateInstanceDepth(0, 0, 0, 0);
    CInstance* c = m_running->CreateInstanceDepth(0, 0, 0, 1);
    // The ids are saved now because the lookups further down run after the instances have been
    // removed.
    const int32_t aId = a->m_id;
    const int32_t bId = b->m_id;

    // The flag is set directly, so nothing has moved yet. UpdateActiveLists is what takes b from
    // the active list to the inactive one.
    b->m_instanceFlags |= INSTANCE_DEACTIVATED;
    m_running->UpdateActiveLists();
    EXPECT_EQ(ActiveIds(*m_running), (std::vector<int32_t>{aId, c->m_id}));
    EXPECT_EQ(m_running->m_inactive.Head(), b);
    // The deactivated instance's element goes to the tail of its layer.
    EXPECT_EQ(static_cast<CLayerInstanceElement*>(Layer_FindById(m_running.get(), b->m_layerId)->elements.tail)->instance,
              b);

    // Destroyed then deactivated in one step: still removed.
    a->m_instanceFlags |= INSTANCE_DELETED;
    // At this point a is still on the active list and b on the inactive one, so a single removal
    // pass has to clear both.
    b->m_instanceFlags |= INSTANCE_DELETED;
    Room_RemoveDeadInstances();
    EXPECT_EQ(ActiveIds(*m_running), (std::vector<int32_t>{c->m_id}));
    EXPECT_EQ(m_running->m_inactive.Count(), 0);
    EXPECT_EQ(Instance_FindById(aId), nullptr);
    EXPECT_EQ(Instance_FindById(bId), nullptr);

    int32_t visited = 0;
    // The callback has no captures, so the counter travels through the void pointer. Only c is
    // left to visit.
    Room_ForEachInstance([](CInstance*, void* n) { ++*static_cast<int32_t*>(n); }, &visited);
    EXPECT_EQ(visited, 1);
}

// The room marks what it moves to its inactive list, so an instance
// deactivated in one step and activated in a later one is queued and comes
// back to the active list.
TEST_F(RoomInstancesTest, AnInstanceDeactivatedInAnEarlierStepComesBack)
{
    StartRunningRoom();
    CInstance* a = m_running->CreateInstanceDepth(0, 0, 0, 0);
    CInstance* b = m_running->CreateInstanceDepth(0, 0, 0, 0);

    Instance_Deactivate(b);
    // The lists are moved before the queue is cleared, the same order as for the activation below.
    m_running->UpdateActiveLists();
    PendingActivation_Clear();
    // The flag outlives the cleared queue: it marks an instance parked on the inactive list, and
    // it is dropped when the instance returns to the active one.
    EXPECT_NE(b->m_instanceFlags & INSTANCE_ACTIVATION_PENDING, 0u);
    EXPECT_FALSE(Object_Find(0)->m_instancesRecursive.Contains(b));
    EXPECT_EQ(Walk(0, false), (std::vector<CInstance*>{a}));
    EXPECT_EQ(Walk(0, true), (std::vector<CInstance*>{a, b})) << "the inactive list last";

    // Activated, it is found through the queued change until the lists move.
    Instance_Activate(b);
    EXPECT_EQ(PendingActivation_Count(), 1);
    // The lists have not moved yet, so b is found here through the queue although the walk
    // excludes inactive instances.
    EXPECT_EQ(Walk(0, false), (std::vector<CInstance*>{a, b}));
    m_running->UpdateActiveLists();
    PendingActivation_Clear();
    EXPECT_EQ(ActiveIds(*m_running), (std::vector<int32_t>{a->m_id, b->m_id}));
    EXPECT_EQ(b->m_instanceFlags & INSTANCE_ACTIVATION_PENDING, 0u);
    EXPECT_TRUE(Object_Find(0)->m_instancesRecursive.Contains(b));

    // Back on the active list, a deactivation queues it again.
    Instance_Deactivate(b);
    EXPECT_EQ(PendingActivation_Count(), 1);
    PendingActivation_Clear();
}

// The collision tree's entries under the whole room.
int32_t TreeEntries()
{
    // Instances with changed boxes wait on a dirty list, and a search would miss them until they
    // are flushed into the tree. Calling this helper therefore also empties that list.
    CollisionTree_FlushDirty();
    const float min[2] = {-1000.0f, -1000.0f};
    const float max[2] = {100000.0f, 100000.0f};
    return CollisionTree_Get()->Search(min, max, [](CInstance*, void*) { return true; }, nullptr);
}

// Up to 250 removals take their entries out of the collision tree one by
// one; more replace the tree by one rebuild from the room's instances (which
// puts every survivor back on the dirty-box list).
TEST_F(RoomInstancesTest, MoreThan250DeadInstancesRebuildTheCollisionTreeOnce)
{
    LoadGame();
    TestMaskSprites masks;
    // Object 0 gets its mask sprite and solid flag before any instance exists, so the instances
    // created below enter the tree.
    masks.Add(0, 0, 0, 7, 7);
    Object_Find(0)->m_flags |= OBJECT_SOLID;
    Object_Find(0)->m_spriteIndex = 0;
    m_running = std::make_unique<CRoom>();
    Run_CurrentRoom = m_running.get();
    CollisionTree_Reset();
    struct Case
    {
        int32_t killed;
        bool rebuilt;
    };
    // The two cases sit on either side of the limit. 250 removals out of 260 instances stay one by
    // one; 251 out of 261 trigger the rebuild. Ten survive in both.
    for (const Case c : {Case{250, false}, Case{251, true}}) {
        std::vector<CInstance*> made;
        for (int32_t i = 0; i < c.killed + 10; ++i)
            made.push_back(m_running->CreateInstanceDepth(static_cast<float>(i * 10), 0, 0, 0));
        // Besides checking the count, this flushes the dirty list, so a survivor found on it after
        // the removal was put there by the rebuild.
        ASSERT_EQ(TreeEntries(), c.killed + 10);
        for (int32_t i = 0; i < c.killed; ++i)
            made[static_cast<size_t>(i)]->m_instanceFlags |= INSTANCE_DELETED;
        // The last instance made lies beyond the killed range, so it survives in both cases.
        CInstance* survivor = made.back();
        m_running->RemoveDeadInstances(false);
        // Has to come before the next TreeEntries call, which would flush the list and hide the
        // difference.
        EXPECT_EQ(InstanceLink_IsListed(&survivor->m_links[INSTANCE_LINK_DIRTY_BOX]), c.rebuilt) << c.killed;
        EXPECT_EQ(TreeEntries(), 10) << c.killed;
        EXPECT_EQ(m_running->m_active.Count(), 10);
        // Empties the room, so that the second case again counts only its own instances.
        m_running->FreeActiveInstances();
    }
    CollisionTree_Reset();
}

// With the collector on, a removed instance is only unrooted: a script value
// may still hold it, and the collector frees it once none does.
TEST_F(RoomInstancesTest, RemovedInstancesAreLeftToTheCollectorWhenItIsOn)
{
    StartRunningRoom();
    ASSERT_TRUE(g_GC.enabled);
    CInstance* dead = m_running->CreateInstanceDepth(0, 0, 0, 1);
    const int32_t id = dead->m_id;
    dead->m_instanceFlags |= INSTANCE_DELETED;
    m_running->RemoveDeadInstances(false);
    EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(m_running->m_active.Count(), 0);
    EXPECT_FALSE(Object_Find(1)->m_instances.Contains(dead));
    EXPECT_EQ(dead->m_id, id); // still alive for whoever holds it
    // The room has let go of the instance and no collection has run, so the test deletes it
    // itself.
    delete dead;

    g_GC.enabled = false;
    CInstance* freed = m_running->CreateInstanceDepth(0, 0, 0, 1);
    freed->m_instanceFlags |= INSTANCE_DELETED;
    m_running->RemoveDeadInstances(false); // deleted here: the sanitizer build sees a leak otherwise
    // The switch is global, so it is turned back on for the tests that follow.
    g_GC.enabled = true;
    EXPECT_EQ(m_running->m_active.Count(), 0);
}

TEST_F(RoomInstancesTest, DuplicatesOwnTheirRecords)
{
    LoadGame();
    const int32_t copy = Room_Duplicate(0);
    EXPECT_EQ(copy, 1);
    // The name ends in the index of the new room, here 1.
    EXPECT_STREQ(Room_Name(copy), "__newroom1");
    EXPECT_EQ(Room_Duplicate(9), -1);
    Room_Data(copy)->AddInstanceRecord(1.5f, 2.5f, 1);
    EXPECT_EQ(Room_Data(copy)->m_instanceRecords.size(), 5u);
    EXPECT_EQ(Room_Data(0)->m_instanceRecords.size(), 4u);
    // Record positions are whole numbers: 1.5 is cut to 1, where rounding would give 2.
    EXPECT_EQ(Room_Data(copy)->m_instanceRecords.back().x, 1);
    EXPECT_EQ(Ids(Room_Data(copy)), Ids(Room_Data(0)));

    const int32_t added = Room_Add();
    CRoom* blank = Room_Data(added);
    EXPECT_TRUE(blank->m_instanceRecords.empty());
    const int32_t id = blank->AddInstanceRecord(0, 0, 0);
    EXPECT_EQ(id, Room_GetLastInstanceId());
    EXPECT_EQ(blank->m_instanceRecords.size(), 1u);
    blank->ClearInstanceRecords();
    // Clearing drops the list itself, which is a different state from holding an empty one.
    EXPECT_FALSE(blank->HasInstanceRecordList());
}

// An assigned room is a definition: it takes the source's records and makes
// no instance until it is entered.
TEST_F(RoomInstancesTest, AnAssignedRoomMakesItsInstancesOnlyWhenEntered)
{
    LoadGame();
    const int32_t target = Room_Add();
    // Counted after the room is added and before the assignment, so any instance the assignment
    // made would show up as a difference.
    const int32_t live = Instance_IdTable().Count();
    EXPECT_FALSE(Room_Assign(target, 9));
    ASSERT_TRUE(Room_Assign(target, 0));
    const CRoom* assigned = Room_Data(target);
    EXPECT_EQ(assigned->m_active.Count(), 0);
    EXPECT_TRUE(assigned->m_createdIds.empty());
    EXPECT_EQ(Instance_IdTable().Count(), live);
    EXPECT_FALSE(Object_Find(0)->m_instances.Contains(Instance_FindById(100001)));
    // All four records are taken over, including the two whose objects do not exist; those are
    // skipped only when instances are made.
    EXPECT_EQ(assigned->m_instanceRecords.size(), 4u);

    m_running = std::make_unique<CRoom>();
    Run_CurrentRoom = m_running.get();
    // The source is the assigned room, not the loaded one, so the instances prove that usable
    // records arrived, with their ids unchanged.
    m_running->CopyFrom(assigned, false, true);
    EXPECT_EQ(ActiveIds(*m_running), (std::vector<int32_t>{100001, 100002}));
}

TEST_F(RoomInstancesTest, StepUpkeepScrollsBackgroundsAndLayers)
{
    StartRunningRoom();
    m_running->m_pBackgrounds[2]->hspeed = 1.5f;
    m_running->m_pBackgrounds[2]->vspeed = -2.0f;
    CLayer* layer = Layer_Create(m_running.get(), 0, "Scroll");
    layer->hspeed = 3.0f;
    // One scroll call moves the background by its speed once, to 1.5 and -2. The layers are
    // stepped twice, so a speed of 3 gives 6.
    Room_ScrollBackgrounds();
    Room_StepLayers();
    Room_StepLayers();
    EXPECT_FLOAT_EQ(m_running->m_pBackgrounds[2]->x, 1.5f);
    EXPECT_FLOAT_EQ(m_running->m_pBackgrounds[2]->y, -2.0f);
    EXPECT_FLOAT_EQ(layer->x, 6.0f);
    EXPECT_EQ(Room_GetSpeed(), 30);
}

} // namespace

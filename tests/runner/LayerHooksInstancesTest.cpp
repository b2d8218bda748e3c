/*
 * Checks that the runtime's instance code reaches rooms, objects and collision data through three
 * hook tables: InstanceWalk, InstanceTeardown and SpriteReplaced. The tests compare the entries in
 * force with the world's functions, then look up, iterate, create and unlink instances through
 * them. Some do so again with a default-constructed table, to show what still works without the
 * world. The fixture copies the tables before each test and puts them back afterwards, so a test
 * may leave a replacement installed. The last test calls the collector's root visitors and
 * compares what they mark.
 */
#include "runner/layerhooks/LayerHooks_Instances.h"

#include "graphics/drawing/SpriteReplaced.h"
#include "net/debugger/Debug_InternalInstance.h"
#include "runtime/code/InstanceResolve.h"
#include "runtime/code/WithIterator.h"
#include "runtime/gc/GC_RootVisitors.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/InstanceTeardown.h"
#include "runtime/objects/InstanceWalk.h"
#include "tests/runner/EventTestWorld.h"
#include "world/instances/ObjectChangeList.h"
#include "world/objects/CollisionTree.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_InstanceList.h"
#include "world/rooms/Room_InstanceWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Kept outside Record because a visitor hands its callback only the object, with no context
// argument. It outlives a visit, so clear it before each one.
std::vector<ZqObjectBase*> s_marked;

void Record(ZqObjectBase* object)
{
    s_marked.push_back(object);
}

// Turns functions of different signatures into one pointer type, so that a single case table can
// hold them. The result is only compared, never called.
template <typename F> const void* Address(F function)
{
    return reinterpret_cast<const void*>(function);
}

// A world of a parent object, a child object and one instance of the child;
// the tables a test replaces are put back before the world is torn down.
class LayerHooksInstancesTest : public EventTestWorld
{
protected:
    // The base world has to exist before objects are added, and the parent comes before the child
    // because the child is created with the parent's index.
    void SetUp() override
    {
        EventTestWorld::SetUp();
        m_parent = AddObject();
        m_child = AddObject(m_parent);
        PrepareEvents();
        // ObjectRecordsAreReadThroughTheWorld expects this text back from objectRecordName.
        Object_Find(m_child)->SetName("o_child");
        m_instance = AddInstance(m_child);
    }

    void TearDown() override
    {
        // The base teardown then runs with the saved entries even after a test that ended with a
        // default table installed.
        HookTable<InstanceWalk>::Install(m_walk);
        HookTable<InstanceTeardown>::Install(m_teardown);
        HookTable<SpriteReplaced>::Install(m_sprite);
        EventTestWorld::TearDown();
    }

    // The first instance an iterator over the id hands out.
    static ZqObjectBase* FirstOf(int32_t id)
    {
        InstanceIterator it;
        it.Begin(id, nullptr, nullptr, true);
        return it.Current();
    }

    // Counts the instances a with statement over the object would visit. With_End gets the same
    // iterator, self and other that With_CollectObject filled, so each call closes what it opened.
    static int32_t WithPasses(int32_t objectIndex)
    {
        WithIterator it{};
        ZqObjectBase* self = nullptr;
        ZqObjectBase* other = nullptr;
        const int32_t passes = With_CollectObject(&it, &self, &other, objectIndex);
        With_End(&it, &self, &other);
        return passes;
    }

    // Copies, not references, taken while the fixture is constructed and so before SetUp or the
    // test body can install anything else.
    const InstanceWalk m_walk = HookTable<InstanceWalk>::Current();
    const InstanceTeardown m_teardown = HookTable<InstanceTeardown>::Current();
    const SpriteReplaced m_sprite = HookTable<SpriteReplaced>::Current();
    int32_t m_parent = -1;
    int32_t m_child = -1;
    CInstance* m_instance = nullptr;
};

// Compares addresses only. The entries that take an object record (objectIsA, objectLineageHas,
// objectRecordName, objectManaged) are not in the list; the next test checks them by their
// results.
TEST_F(LayerHooksInstancesTest, InstalledEntriesAreTheWorldsFunctions)
{
    struct Case
    {
        const char* entry;
        const void* installed;
        const void* expected;
    };
    const InstanceWalk& walk = HookTable<InstanceWalk>::Current();
    const InstanceTeardown& teardown = HookTable<InstanceTeardown>::Current();
    const SpriteReplaced& sprite = HookTable<SpriteReplaced>::Current();
    const Case cases[] = {
        {"hasCurrentRoom", Address(walk.hasCurrentRoom), Address(Room_HasCurrent)},
        {"activeHead", Address(walk.activeHead), Address(Room_ActiveHead)},
        {"activeNext", Address(walk.activeNext), Address(Room_ActiveNext)},
        {"inactiveHead", Address(walk.inactiveHead), Address(Room_InactiveHead)},
        {"inactiveNext", Address(walk.inactiveNext), Address(Room_InactiveNext)},
        {"forEachInstance", Address(walk.forEachInstance), Address(Room_ForEachInstance)},
        {"objectChangeCount", Address(walk.objectChangeCount), Address(ObjectChange_Count)},
        {"objectChangeAt", Address(walk.objectChangeAt), Address(ObjectChange_At)},
        {"objectName", Address(walk.objectName), Address(Object_Name)},
        {"setObjectIndex", Address(teardown.setObjectIndex), Address(Instance_SetObjectIndex)},
        {"collisionTreeRemove", Address(teardown.collisionTreeRemove), Address(CollisionTree_RemoveInstance)},
        {"destroyPhysicsBody", Address(teardown.destroyPhysicsBody), Address(Instance_DestroyPhysicsBody)},
        {"instanceChanged", Address(sprite.instanceChanged), Address(Instance_MarkCollisionDirty)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.installed, c.expected) << c.entry;
}

// The only instance belongs to the child, so finding it under the parent's index shows that
// lookups follow the parent link.
TEST_F(LayerHooksInstancesTest, ObjectRecordsAreReadThroughTheWorld)
{
    const CObject* child = Object_Find(m_child);
    EXPECT_EQ(FirstOf(m_parent), m_instance);
    EXPECT_EQ(Instance_ResolveId(nullptr, nullptr, m_child), m_instance);
    EXPECT_EQ(WithPasses(m_parent), 1);
    EXPECT_TRUE(HookTable<InstanceWalk>::Current().objectIsA(child, m_parent));
    EXPECT_TRUE(HookTable<InstanceWalk>::Current().objectIsA(child, m_child));
    // The relation runs one way: a child is its parent's kind, but the parent is not the child's.
    EXPECT_FALSE(HookTable<InstanceWalk>::Current().objectIsA(Object_Find(m_parent), m_child));
    EXPECT_TRUE(HookTable<InstanceWalk>::Current().objectLineageHas(child, m_parent));
    // A null record is valid input here: it has no lineage, and its name below is null.
    EXPECT_FALSE(HookTable<InstanceWalk>::Current().objectLineageHas(nullptr, m_parent));
    EXPECT_STREQ(HookTable<InstanceWalk>::Current().objectRecordName(child), "o_child");
    EXPECT_EQ(HookTable<InstanceWalk>::Current().objectRecordName(nullptr), nullptr);
    EXPECT_FALSE(HookTable<InstanceWalk>::Current().objectManaged(child));
    // The flag is read from the record at each call, so the same pointer gives false before this
    // line and true after it.
    Object_Find(m_child)->m_flags |= OBJECT_MANAGED;
    EXPECT_TRUE(HookTable<InstanceWalk>::Current().objectManaged(child));
}

// The instance made in SetUp still exists, so the empty results come from the default table and
// not from an empty world.
TEST_F(LayerHooksInstancesTest, FallbackWalkSeesNoRoomAndNoObjects)
{
    HookTable<InstanceWalk>::Install(InstanceWalk{});
    EXPECT_EQ(FirstOf(m_parent), nullptr);
    EXPECT_EQ(FirstOf(m_child), nullptr);
    EXPECT_EQ(FirstOf(INSTANCE_ID_ALL), nullptr);
    EXPECT_EQ(WithPasses(m_child), 0);
    // The two name entries fail differently: objectName gives a printable placeholder, while
    // objectRecordName gives null, which a caller has to check for.
    EXPECT_STREQ(HookTable<InstanceWalk>::Current().objectName(m_child), "<undefined>");
    EXPECT_EQ(HookTable<InstanceWalk>::Current().objectRecordName(Object_Find(m_child)), nullptr);
    EXPECT_FALSE(HookTable<InstanceWalk>::Current().objectIsA(Object_Find(m_child), m_child));
    // Self is the runtime's own: it still resolves.
    EXPECT_EQ(Instance_ResolveId(m_instance, nullptr, INSTANCE_ID_SELF), m_instance);
}

// Builds two instances in the same way, one with the world's teardown table and one with the
// default, and compares the object's instance count after each.
TEST_F(LayerHooksInstancesTest, InstanceJoinsItsObjectOnlyThroughTheWorld)
{
    const int32_t listed = Object_Find(m_child)->m_instances.count;
    auto* joined = new CInstance(0, 0, 100100, m_child, true);
    EXPECT_EQ(joined->m_pObject, Object_Find(m_child));
    EXPECT_EQ(Object_Find(m_child)->m_instances.count, listed + 1);
    // Takes the instance off its object's list before the memory goes; the later check that the
    // count equals listed again depends on this.
    Instance_Unlink(joined);
    delete joined;

    HookTable<InstanceTeardown>::Install(InstanceTeardown{});
    auto* alone = new CInstance(0, 0, 100101, m_child, true);
    EXPECT_EQ(alone->m_objectIndex, m_child);
    EXPECT_EQ(alone->m_pObject, nullptr);
    EXPECT_EQ(Object_Find(m_child)->m_instances.count, listed);
    // Without the world an index of -1 is stored as 0. This instance never joined a list, as the
    // unchanged count shows, so it is deleted without Instance_Unlink.
    alone->SetObject(-1, true);
    EXPECT_EQ(alone->m_objectIndex, 0);
    delete alone;
}

// The visitors' positions matter: 0 marks the layers' script instance, 1 the debugger's internal
// instance, and an index past the end gives null.
TEST_F(LayerHooksInstancesTest, CollectorRootsComeFromLayersAndDebugger)
{
    // Cameras keep their scripts through proxies of their own.
    ASSERT_EQ(GC_RootVisitorCount(), 2);
    // Adding a visitor again lists it once.
    EXPECT_TRUE(GC_AddRootVisitor(GC_RootVisitorAt(1)));
    EXPECT_EQ(GC_RootVisitorCount(), 2);

    // Makes sure there is an instance for the first visitor to mark; it is freed again below.
    CInstance* layers = Layer_EnsureScriptInstance();
    s_marked.clear();
    GC_RootVisitorAt(0)(Record);
    ASSERT_FALSE(s_marked.empty());
    EXPECT_EQ(s_marked.front(), layers);
    Layer_FreeScriptInstance();

    s_marked.clear();
    GC_RootVisitorAt(1)(Record);
    // The debugger's instance may or may not exist at this point, so the expected list holds
    // either that one object or nothing.
    const std::vector<ZqObjectBase*> debug =
        Debug_InternalInstance() != nullptr ? std::vector<ZqObjectBase*>{Debug_InternalInstance()}
                                            : std::vector<ZqObjectBase*>{};
    EXPECT_EQ(s_marked, debug);
    EXPECT_EQ(GC_RootVisitorAt(2), nullptr);
}

} // namespace

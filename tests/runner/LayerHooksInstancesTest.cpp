#include "runner/LayerHooks/LayerHooks_Instances.h"

#include "graphics/camera/CCameraManager.h"
#include "graphics/drawing/SpriteReplaced.h"
#include "net/Debug/Debug_InternalInstance.h"
#include "runtime/Code/InstanceResolve.h"
#include "runtime/Code/WithIterator.h"
#include "runtime/GC/GC_RootVisitors.h"
#include "runtime/Object/InstanceIterator.h"
#include "runtime/Object/InstanceTeardown.h"
#include "runtime/Object/InstanceWalk.h"
#include "tests/runner/EventTestWorld.h"
#include "world/Instance/ObjectChangeList.h"
#include "world/Object/CollisionTree.h"
#include "world/Physics/Instance_PhysicsBody.h"
#include "world/Room/Room_Draw.h"
#include "world/Room/Room_InstanceList.h"
#include "world/Room/Room_InstanceWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<ZqObjectBase*> s_marked;

void Record(ZqObjectBase* object)
{
    s_marked.push_back(object);
}

template <typename F> const void* Address(F function)
{
    return reinterpret_cast<const void*>(function);
}

// A world of a parent object, a child object and one instance of the child;
// the tables a test replaces are put back before the world is torn down.
class LayerHooksInstancesTest : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        m_parent = AddObject();
        m_child = AddObject(m_parent);
        PrepareEvents();
        Object_Find(m_child)->SetName("o_child");
        m_instance = AddInstance(m_child);
    }

    void TearDown() override
    {
        InstanceWalk_Install(m_walk);
        InstanceTeardown_Install(m_teardown);
        SpriteReplaced_Install(m_sprite);
        EventTestWorld::TearDown();
    }

    // The first instance an iterator over the id hands out.
    static ZqObjectBase* FirstOf(int32_t id)
    {
        InstanceIterator it;
        it.Begin(id, nullptr, nullptr, true);
        return it.Current();
    }

    static int32_t WithPasses(int32_t objectIndex)
    {
        WithIterator it{};
        ZqObjectBase* self = nullptr;
        ZqObjectBase* other = nullptr;
        const int32_t passes = With_CollectObject(&it, &self, &other, objectIndex);
        With_End(&it, &self, &other);
        return passes;
    }

    const InstanceWalk m_walk = g_InstanceWalk;
    const InstanceTeardown m_teardown = g_InstanceTeardown;
    const SpriteReplaced m_sprite = g_SpriteReplaced;
    int32_t m_parent = -1;
    int32_t m_child = -1;
    CInstance* m_instance = nullptr;
};

TEST_F(LayerHooksInstancesTest, InstalledEntriesAreTheWorldsFunctions)
{
    struct Case
    {
        const char* entry;
        const void* installed;
        const void* expected;
    };
    const Case cases[] = {
        {"hasCurrentRoom", Address(g_InstanceWalk.hasCurrentRoom), Address(Room_HasCurrent)},
        {"activeHead", Address(g_InstanceWalk.activeHead), Address(Room_ActiveHead)},
        {"activeNext", Address(g_InstanceWalk.activeNext), Address(Room_ActiveNext)},
        {"inactiveHead", Address(g_InstanceWalk.inactiveHead), Address(Room_InactiveHead)},
        {"inactiveNext", Address(g_InstanceWalk.inactiveNext), Address(Room_InactiveNext)},
        {"forEachInstance", Address(g_InstanceWalk.forEachInstance), Address(Room_ForEachInstance)},
        {"objectChangeCount", Address(g_InstanceWalk.objectChangeCount), Address(ObjectChange_Count)},
        {"objectChangeAt", Address(g_InstanceWalk.objectChangeAt), Address(ObjectChange_At)},
        {"objectName", Address(g_InstanceWalk.objectName), Address(Object_Name)},
        {"setObjectIndex", Address(g_InstanceTeardown.setObjectIndex), Address(Instance_SetObjectIndex)},
        {"collisionTreeRemove", Address(g_InstanceTeardown.collisionTreeRemove),
         Address(CollisionTree_RemoveInstance)},
        {"destroyPhysicsBody", Address(g_InstanceTeardown.destroyPhysicsBody), Address(Instance_DestroyPhysicsBody)},
        {"instanceChanged", Address(g_SpriteReplaced.instanceChanged), Address(Instance_MarkCollisionDirty)},
        {"camera roots", Address(GC_RootVisitorAt(2)), Address(Camera_ForEachScriptObject)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.installed, c.expected) << c.entry;
}

TEST_F(LayerHooksInstancesTest, ObjectRecordsAreReadThroughTheWorld)
{
    const CObject* child = Object_Find(m_child);
    EXPECT_EQ(FirstOf(m_parent), m_instance);
    EXPECT_EQ(Instance_ResolveId(nullptr, nullptr, m_child), m_instance);
    EXPECT_EQ(WithPasses(m_parent), 1);
    EXPECT_TRUE(g_InstanceWalk.objectIsA(child, m_parent));
    EXPECT_TRUE(g_InstanceWalk.objectIsA(child, m_child));
    EXPECT_FALSE(g_InstanceWalk.objectIsA(Object_Find(m_parent), m_child));
    EXPECT_TRUE(g_InstanceWalk.objectLineageHas(child, m_parent));
    EXPECT_FALSE(g_InstanceWalk.objectLineageHas(nullptr, m_parent));
    EXPECT_STREQ(g_InstanceWalk.objectRecordName(child), "o_child");
    EXPECT_EQ(g_InstanceWalk.objectRecordName(nullptr), nullptr);
    EXPECT_FALSE(g_InstanceWalk.objectManaged(child));
    Object_Find(m_child)->m_flags |= OBJECT_MANAGED;
    EXPECT_TRUE(g_InstanceWalk.objectManaged(child));
}

TEST_F(LayerHooksInstancesTest, FallbackWalkSeesNoRoomAndNoObjects)
{
    InstanceWalk_Install(InstanceWalk_Fallback());
    EXPECT_EQ(FirstOf(m_parent), nullptr);
    EXPECT_EQ(FirstOf(m_child), nullptr);
    EXPECT_EQ(FirstOf(INSTANCE_ID_ALL), nullptr);
    EXPECT_EQ(WithPasses(m_child), 0);
    EXPECT_STREQ(g_InstanceWalk.objectName(m_child), "<undefined>");
    EXPECT_EQ(g_InstanceWalk.objectRecordName(Object_Find(m_child)), nullptr);
    EXPECT_FALSE(g_InstanceWalk.objectIsA(Object_Find(m_child), m_child));
    // Self is the runtime's own: it still resolves.
    EXPECT_EQ(Instance_ResolveId(m_instance, nullptr, INSTANCE_ID_SELF), m_instance);
}

TEST_F(LayerHooksInstancesTest, InstanceJoinsItsObjectOnlyThroughTheWorld)
{
    const int32_t listed = Object_Find(m_child)->m_instances.count;
    auto* joined = new CInstance(0, 0, 100100, m_child, true);
    EXPECT_EQ(joined->m_pObject, Object_Find(m_child));
    EXPECT_EQ(Object_Find(m_child)->m_instances.count, listed + 1);
    Instance_Unlink(joined);
    delete joined;

    InstanceTeardown_Install(InstanceTeardown_Fallback());
    auto* alone = new CInstance(0, 0, 100101, m_child, true);
    EXPECT_EQ(alone->m_objectIndex, m_child);
    EXPECT_EQ(alone->m_pObject, nullptr);
    EXPECT_EQ(Object_Find(m_child)->m_instances.count, listed);
    alone->SetObject(-1, true);
    EXPECT_EQ(alone->m_objectIndex, 0);
    delete alone;
}

TEST_F(LayerHooksInstancesTest, CollectorRootsComeFromLayersDebuggerAndCameras)
{
    ASSERT_EQ(GC_RootVisitorCount(), 3);
    // Adding a visitor again lists it once.
    EXPECT_TRUE(GC_AddRootVisitor(Camera_ForEachScriptObject));
    EXPECT_EQ(GC_RootVisitorCount(), 3);

    CInstance* layers = Layer_EnsureScriptInstance();
    s_marked.clear();
    GC_RootVisitorAt(0)(Record);
    ASSERT_FALSE(s_marked.empty());
    EXPECT_EQ(s_marked.front(), layers);
    Layer_FreeScriptInstance();

    s_marked.clear();
    GC_RootVisitorAt(1)(Record);
    const std::vector<ZqObjectBase*> debug =
        Debug_InternalInstance() != nullptr ? std::vector<ZqObjectBase*>{Debug_InternalInstance()}
                                            : std::vector<ZqObjectBase*>{};
    EXPECT_EQ(s_marked, debug);
    EXPECT_EQ(GC_RootVisitorAt(3), nullptr);
}

} // namespace

/*
 * Checks how instances are tied to objects: taking over an object's settings, sitting on the lists
 * of the object and its parent, changing object, being deactivated, copied and unlinked. The
 * fixture makes a small family of objects, and its Walk helper gathers what an InstanceIterator
 * finds for an id. Changes and activations also go into global queues that a step would normally
 * empty. No step runs here, so the tests count and clear these queues themselves.
 */
#include "base/gamedata/GameData_Header.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/PendingActivation.h"
#include "tests/world/TestMaskSprites.h"
#include "world/instances/InstanceActivation.h"
#include "world/instances/InstanceObject.h"
#include "world/instances/InstanceState.h"
#include "world/instances/ObjectChangeList.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/LayerMoveList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int32_t kParent = 0;
constexpr int32_t kChild = 1;
constexpr int32_t kOther = 2;

// Objects 0 (parent), 1 (its child, solid, sprite 4) and 2 (unrelated).
class InstanceObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The child's sprite, with 3 frames.
        sprites.Add(4, 0, 0, 7, 7, 3);
        for (int32_t i = 0; i < 3; ++i)
            Object_Insert(new CObject(i));
        CObject* child = Object_Find(kChild);
        child->m_parentIndex = kParent;
        child->m_flags = OBJECT_SOLID | OBJECT_PERSISTENT | OBJECT_MANAGED | OBJECT_TREE_ALLOWED;
        child->m_spriteIndex = 4;
        child->m_maskIndex = 9;
        child->m_depth = -20;
        Object_SetCount(3);
        // The parent links can only be made once all three objects are in the table, as they are
        // stored as indices.
        Object_LinkParents();
    }

    // The object lists hold plain pointers to the instances, so each instance is unlinked before
    // it is destroyed, and the objects go last. The queues are global and would otherwise carry
    // entries over into the next test.
    void TearDown() override
    {
        for (auto& i : instances)
            Instance_Unlink(i.get());
        instances.clear();
        PendingActivation_Clear();
        ObjectChange_Clear();
        Object_FreeAll();
    }

    // The instance starts with no object and gets it through Instance_SetObjectIndex, the function
    // under test. Ids follow the order of creation: the first is 100001, the next 100002. The
    // fixture owns the instance.
    CInstance* Make(int32_t object)
    {
        instances.push_back(std::make_unique<CInstance>(0.0f, 0.0f, 100001 + static_cast<int32_t>(instances.size()),
                                                        -1, false));
        Instance_SetObjectIndex(instances.back().get(), object, true);
        return instances.back().get();
    }

    // The third and fourth instances of Begin, self and other, are null here, so only object ids,
    // instance ids and the ids that need neither make sense.
    static std::vector<ZqObjectBase*> Walk(int32_t id, bool includeInactive = false)
    {
        std::vector<ZqObjectBase*> seen;
        InstanceIterator it;
        it.Begin(id, nullptr, nullptr, includeInactive);
        for (ZqObjectBase* o = it.Current(); o != nullptr; o = it.Current())
        {
            seen.push_back(o);
            it.Next();
        }
        return seen;
    }

    TestMaskSprites sprites;
    std::vector<std::unique_ptr<CInstance>> instances;
};
} // namespace

TEST_F(InstanceObjectTest, SetObjectIndexTakesOverTheObjectsSettings)
{
    CInstance* i = Make(kChild);
    EXPECT_EQ(i->m_pObject, Object_Find(kChild));
    EXPECT_EQ(i->m_spriteIndex, 4);
    EXPECT_EQ(i->m_maskIndex, 9);
    EXPECT_EQ(i->m_depth, -20.0f);
    const uint32_t expected = INSTANCE_SOLID | INSTANCE_PERSISTENT | INSTANCE_MANAGED | INSTANCE_BBOX_DIRTY;
    // INSTANCE_VISIBLE is in the mask but not in the expected value: the child's flags leave it
    // out, so it must be off.
    EXPECT_EQ(i->m_instanceFlags & (expected | INSTANCE_VISIBLE), expected);
    EXPECT_TRUE(Object_Find(kParent)->m_instancesRecursive.Contains(i));

    Instance_SetObjectIndex(i, -1, true);
    // The index reads 0 after -1 was set, and 0 is also a real object, so only the null pointer
    // shows that there is none.
    EXPECT_EQ(i->m_objectIndex, 0);
    EXPECT_EQ(i->m_pObject, nullptr);
    EXPECT_FALSE(Object_Find(kChild)->m_instances.Contains(i));
    EXPECT_FALSE(Object_Find(kParent)->m_instancesRecursive.Contains(i));
}

TEST_F(InstanceObjectTest, WalksCoverDescendantsOldestFirstAndNothingForUnknownIds)
{
    CInstance* a = Make(kChild);
    CInstance* b = Make(kParent);
    CInstance* c = Make(kChild);
    // Order of creation decides, not the object: the parent's own instance b comes between the two
    // of the child.
    EXPECT_EQ(Walk(kParent), (std::vector<ZqObjectBase*>{a, b, c}));
    EXPECT_EQ(Walk(kChild), (std::vector<ZqObjectBase*>{a, c}));
    EXPECT_TRUE(Walk(kOther).empty());
    EXPECT_TRUE(Walk(INSTANCE_ID_NOONE).empty());
    EXPECT_TRUE(Walk(100005).empty());
    EXPECT_TRUE(Walk(INSTANCE_ID_ALL).empty()); // no room running

    InstanceIterator it;
    // This id yields the other instance passed to Begin, once, and then the walk ends.
    it.Begin(INSTANCE_ID_OTHER, a, b, false);
    EXPECT_EQ(it.Current(), b);
    it.Next();
    EXPECT_EQ(it.Current(), nullptr);
}

TEST_F(InstanceObjectTest, ChangedInstancesAreFoundUnderBothObjects)
{
    CInstance* i = Make(kOther);
    Instance_ChangeObject(i, kChild);
    EXPECT_EQ(i->m_pPreviousObject, Object_Find(kOther));
    EXPECT_NE(i->m_instanceFlags & INSTANCE_OBJECT_CHANGE_PENDING, 0u);
    EXPECT_EQ(i->m_spriteIndex, 4);
    // Until the pending change is settled the instance is found under its old object as well as
    // the new one and its parent.
    EXPECT_EQ(Walk(kOther), (std::vector<ZqObjectBase*>{i}));
    EXPECT_EQ(Walk(kChild), (std::vector<ZqObjectBase*>{i}));
    EXPECT_EQ(Walk(kParent), (std::vector<ZqObjectBase*>{i}));
    // A second change in the step keeps the first remembered object.
    Instance_ChangeObject(i, kParent);
    EXPECT_EQ(i->m_pPreviousObject, Object_Find(kOther));
    // The instance is queued once however often it changes.
    EXPECT_EQ(ObjectChange_Count(), 1);
}

// Games without layers draw by depth: a change of object takes the new
// object's depth and queues the move to the layer of that depth; games with
// layers keep both.
TEST_F(InstanceObjectTest, ChangeTakesTheDepthAndQueuesTheLayerMoveOnlyInGamesWithoutLayers)
{
    // The setting is global, so it is saved here and put back at the end.
    const bool format2 = g_fFormat2;
    for (const bool layers : {false, true}) {
        g_fFormat2 = layers;
        CInstance* i = Make(kOther);
        i->m_depth = 7.0f;
        Instance_ChangeObject(i, kChild);
        EXPECT_EQ(i->m_depth, layers ? 7.0f : -20.0f) << layers;
        EXPECT_EQ(g_LayerMoves.Count(), layers ? 0 : 1) << layers;
        // Emptied in each round, or the move of the first would be counted again in the second.
        g_LayerMoves.Clear();
        ObjectChange_Clear();
    }
    g_fFormat2 = format2;
}

TEST_F(InstanceObjectTest, ActivationQueuesAndIteratorSeesActivatedInactiveInstances)
{
    CInstance* i = Make(kChild);
    Instance_Deactivate(i);
    EXPECT_NE(i->m_instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(PendingActivation_Count(), 1);
    PendingActivation_Clear();

    // Moved to the inactive list by the step: off the object's lists.
    Object_Find(kChild)->RemoveInstance(i);
    i->m_instanceFlags |= INSTANCE_ACTIVATION_PENDING;
    EXPECT_TRUE(Walk(kParent).empty());
    Instance_Activate(i);
    EXPECT_EQ(i->m_instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(PendingActivation_Count(), 1);
    // The object's lists are still without it, so the iterator must have found it through the
    // queue of pending activations.
    EXPECT_EQ(Walk(kParent), (std::vector<ZqObjectBase*>{i}));

    Instance_SetDeactivated(i, true);
    // The instance is queued already, so setting the state adds no second entry.
    EXPECT_EQ(PendingActivation_Count(), 1);
}

// Alarms run from 0 to 11. Writes outside that range are ignored, and reads there give -1, the
// same as an alarm that is not set.
TEST_F(InstanceObjectTest, AlarmsOutsideTheRange)
{
    CInstance* i = Make(kOther);
    Instance_SetAlarm(i, 11, 30);
    Instance_SetAlarm(i, 12, 30);
    Instance_SetAlarm(i, -1, 30);
    EXPECT_EQ(Instance_GetAlarm(i, 11), 30);
    EXPECT_EQ(Instance_GetAlarm(i, 12), -1);
    EXPECT_EQ(Instance_GetAlarm(i, -1), -1);
    EXPECT_EQ(Instance_GetAlarm(i, 0), -1);

    // The path and timeline block is made only when a path value is first set; the other fields
    // then hold defaults, and 1.5 is limited to 1.
    EXPECT_EQ(i->m_pPathAndTimeline, nullptr);
    Instance_SetPathPosition(i, 1.5f);
    ASSERT_NE(i->m_pPathAndTimeline, nullptr);
    EXPECT_EQ(i->m_pPathAndTimeline->pathPosition, 1.0f);
    EXPECT_EQ(i->m_pPathAndTimeline->pathIndex, -1);
    EXPECT_EQ(i->m_pPathAndTimeline->timelineSpeed, 1.0f);
}

TEST_F(InstanceObjectTest, CopyTakesStateMembersAndLists)
{
    CInstance* source = Make(kChild);
    source->m_x = 12.0f;
    source->m_hspeed = 3.0f;
    source->m_alarms[4] = 9;
    Instance_SetPathSpeed(source, 2.0f);
    RValue_FromReal(source->GetOwnVarSlot(7), 42.0);
    CInstance* copy = Make(kOther);
    const int32_t ownId = copy->m_id;
    // The copy also takes over the object, moving from the lists of kOther to those of kChild. The
    // test keeps the id aside and writes it back, so the two instances stay distinct.
    Instance_CopyFrom(copy, source, true);
    copy->m_id = ownId;

    EXPECT_EQ(copy->m_x, 12.0f);
    EXPECT_EQ(copy->m_hspeed, 3.0f);
    EXPECT_EQ(copy->m_alarms[4], 9);
    EXPECT_EQ(copy->m_instanceFlags, source->m_instanceFlags);
    ASSERT_NE(copy->FindMemberById(7), nullptr);
    EXPECT_EQ(copy->FindMemberById(7)->real, 42.0);
    ASSERT_NE(copy->m_pPathAndTimeline, nullptr);
    EXPECT_EQ(copy->m_pPathAndTimeline->pathSpeed, 2.0f);
    EXPECT_EQ(copy->m_id, ownId);
    EXPECT_FALSE(Object_Find(kOther)->m_instances.Contains(copy));
    EXPECT_EQ(Walk(kChild), (std::vector<ZqObjectBase*>{source, copy}));

    // Unlinking takes the instance off the lists but does not destroy it; the fixture still owns
    // it.
    Instance_Unlink(copy);
    EXPECT_EQ(copy->m_pObject, nullptr);
    EXPECT_EQ(Walk(kChild), (std::vector<ZqObjectBase*>{source}));
}

// Deleting an object must clear the pointers its instances hold and take them off the parent's
// list, or both would lead to freed memory.
TEST_F(InstanceObjectTest, DeletingAnObjectLeavesItsInstancesWithout)
{
    CInstance* i = Make(kChild);
    EXPECT_TRUE(Object_Delete(kChild));
    EXPECT_EQ(i->m_pObject, nullptr);
    EXPECT_FALSE(Object_Find(kParent)->m_instancesRecursive.Contains(i));
    EXPECT_EQ(Object_Find(kParent)->m_children.Count(), 0);
}

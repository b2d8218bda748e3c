/*
 * Checks which objects a with block visits for each sort of target, in what order, and that self
 * and other are restored afterwards. RunWith drives With_Begin, With_Next and With_End in the
 * required order and records the pair seen on each pass. The tests on instances fill the global
 * object and instance tables by hand and empty them at the end, since the tables outlive a single
 * test.
 */
#include "runtime/code/WithIterator.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "world/instances/InstanceObject.h"
#include "world/instances/ObjectChangeList.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Made-up addresses that serve only for comparison; following either pointer would crash.
ZqObjectBase* const kSelf = reinterpret_cast<ZqObjectBase*>(0x1000);
ZqObjectBase* const kOther = reinterpret_cast<ZqObjectBase*>(0x2000);

struct Passes
{
    // The result of With_Begin: above zero when there are passes to run, 0 or -1 when the body is
    // skipped.
    int32_t count;
    std::vector<std::pair<ZqObjectBase*, ZqObjectBase*>> seen; // (self, other) of each pass
};

// Runs a with block the way translated code does and records each pass.
Passes RunWith(const RValue* target)
{
    ZqObjectBase* self = kSelf;
    ZqObjectBase* other = kOther;
    WithIterator it;
    Passes passes{With_Begin(&it, &self, &other, target), {}};
    if (passes.count > 0) {
        // With_Begin has already put the first target into self, so the body runs before With_Next
        // is asked for another.
        do
            passes.seen.emplace_back(self, other);
        while (With_Next(&it, &self));
    }
    // Called even when no pass ran, and it must put back both variables in that case too.
    With_End(&it, &self, &other);
    EXPECT_EQ(self, kSelf);
    EXPECT_EQ(other, kOther);
    return passes;
}

using Pass = std::pair<ZqObjectBase*, ZqObjectBase*>;

TEST(With, NooneGlobalAndUndefinedDoNotRunTheBody)
{
    for (double target : {-4.0, -5.0, -7.0}) {
        const Passes p = RunWith(Num(target).get());
        EXPECT_EQ(p.count, -1) << target;
        EXPECT_TRUE(p.seen.empty());
    }
    EXPECT_EQ(RunWith(Undefined().get()).count, -1);
    // Also skips the body, but reports 0 where the targets above report -1.
    EXPECT_EQ(RunWith(Num(-9).get()).count, 0);
}

TEST(With, SelfAndOtherRunOnePass)
{
    // Inside the block, other is the self of the surrounding code, so a block on self sees the
    // same object twice.
    EXPECT_EQ(RunWith(Num(-1).get()).seen, (std::vector<Pass>{{kSelf, kSelf}}));
    EXPECT_EQ(RunWith(Int32(-6).get()).seen, (std::vector<Pass>{{kSelf, kSelf}}));
    // The old other becomes self and the old self becomes other.
    EXPECT_EQ(RunWith(Num(-2).get()).seen, (std::vector<Pass>{{kOther, kSelf}})); // swapped
}

TEST(With, StructTargetBecomesSelf)
{
    ZqObjectBase* const structObject = reinterpret_cast<ZqObjectBase*>(0x3000);
    EXPECT_EQ(RunWith(Object(structObject).get()).seen, (std::vector<Pass>{{structObject, kSelf}}));
}

TEST(With, InstanceIdVisitsTheInstanceWhileItIsEligible)
{
    auto* instance = new CInstance(0, 0, 100777, 0, false);
    Instance_IdTable().Insert(instance->m_id, instance);
    EXPECT_EQ(RunWith(Num(100777).get()).seen, (std::vector<Pass>{{instance, kSelf}}));
    // The instance stays in the id table; the flag alone makes the walk pass over it.
    instance->m_instanceFlags |= INSTANCE_DEACTIVATED;
    EXPECT_EQ(RunWith(Num(100777).get()).count, 0);
    // An id that is not in the table gives an empty walk, the same 0 as for the deactivated
    // instance.
    EXPECT_EQ(RunWith(Num(100778).get()).count, 0);
    Instance_DeleteAll();
}

TEST(With, AnObjectIndexWithoutAnObjectRunsNothing)
{
    EXPECT_EQ(RunWith(Num(12).get()).count, 0);
}

// A parent object and a child: each eligible instance of the parent's
// descendant-inclusive list once, the last collected first.
TEST(With, ObjectIndexVisitsItsInstancesAndItsChildrensLastFirst)
{
    Object_Init();
    const int32_t parentIndex = Object_Add();
    const int32_t childIndex = Object_Add();
    CObject* parent = Object_Find(parentIndex);
    CObject* child = Object_Find(childIndex);
    child->m_pParent = parent;
    child->m_parentIndex = parentIndex;
    auto* a = new CInstance(0, 0, 100001, parentIndex, false);
    auto* b = new CInstance(0, 0, 100002, childIndex, false);
    auto* c = new CInstance(0, 0, 100003, parentIndex, false);
    auto* gone = new CInstance(0, 0, 100004, parentIndex, false);
    // Goes into the table and the list like the others, so its absence from the result is due to
    // this flag.
    gone->m_instanceFlags |= INSTANCE_DELETED;
    for (CInstance* instance : {a, b, c, gone}) {
        Instance_IdTable().Insert(instance->m_id, instance);
        instance->m_pObject->AddInstance(instance);
    }
    // The instances were added as a, b, c and come back reversed, with the child's b among the
    // parent's own.
    EXPECT_EQ(RunWith(Num(parentIndex).get()).seen, (std::vector<Pass>{{c, kSelf}, {b, kSelf}, {a, kSelf}}));
    EXPECT_EQ(RunWith(Num(childIndex).get()).seen, (std::vector<Pass>{{b, kSelf}}));
    Object_FreeAll();
    Instance_DeleteAll();
}

// instance_change without events only queues the move between the objects'
// lists: until the step applies it, a walk over the new object finds the
// instance through the object-change list (and the old object's walk still
// through its lists).
TEST(With, AnInstanceWhoseObjectChangeIsPendingIsVisitedForItsNewObject)
{
    Object_Init();
    const int32_t oldIndex = Object_Add();
    const int32_t newIndex = Object_Add();
    auto* stays = new CInstance(0, 0, 100011, newIndex, false);
    auto* changed = new CInstance(0, 0, 100012, oldIndex, false);
    for (CInstance* instance : {stays, changed}) {
        Instance_IdTable().Insert(instance->m_id, instance);
        instance->m_pObject->AddInstance(instance);
    }
    Instance_ChangeObject(changed, newIndex);
    // The pending instance comes before the one already in the new object's list.
    EXPECT_EQ(RunWith(Num(newIndex).get()).seen, (std::vector<Pass>{{changed, kSelf}, {stays, kSelf}}));
    EXPECT_EQ(RunWith(Num(oldIndex).get()).seen, (std::vector<Pass>{{changed, kSelf}}));
    // Drops the queued move, so that no entry refers to an instance deleted below.
    ObjectChange_Clear();
    Object_FreeAll();
    Instance_DeleteAll();
}

TEST(With, OtherKindsAreReported)
{
    // Gives the pointer value a real, non-null address; the kind is what gets refused.
    int dummy = 0;
    EXPECT_EQ(ReportedError([&] { RunWith(Ptr(&dummy).get()); }), "invalid with reference");
}

} // namespace

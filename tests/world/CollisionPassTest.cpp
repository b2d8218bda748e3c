/*
 * Runs the collision pass over small hand-made worlds and compares the events it fires, in order,
 * with the expected ones. The fixture gives object O a collision event with P and builds the pair
 * set before each test, so a test that adds another collision event has to call CreateColPairs
 * again before a pass can pair by it. New or moved instances become candidates, the pass tries
 * them against the collision tree, and Record collects the calls in s_fired. Header options and
 * the rollback flag are global, so the tests that change them also put them back.
 */
#include "base/gamedata/GameData_Header.h"
#include "runtime/objects/CInstance.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "tests/world/TestCollisionWorld.h"
#include "world/instances/InstanceActivation.h"
#include "world/instances/InstanceMotion.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionPairs.h"
#include "world/objects/CollisionPass.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int32_t kO = 0; // has a collision event with P
constexpr int32_t kP = 1;
constexpr int32_t kQ = 2; // no collision events

// One call of the event callback. Entries are equal when both pointers and the subtype match, so a
// whole vector can be compared with the expected calls, order included.
struct Fired
{
    CInstance* self;
    CInstance* other;
    int32_t subtype;

    bool operator==(const Fired&) const = default;
};

// Global because the callback receives just the two instances and the subtype, with no place to
// pass a target list.
std::vector<Fired> s_fired;

void Record(CInstance* self, CInstance* other, int32_t subtype)
{
    s_fired.push_back({self, other, subtype});
}

class CollisionPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The event goes on O alone; the pair set and the flag on P come from CreateColPairs,
        // which therefore has to run after it. The world member is built before SetUp, so the
        // objects already exist.
        Object_Find(kO)->AddOwnEvent(EVENT_COLLISION, kP, Object_NewEvent(nullptr, kO));
        CreateColPairs();
        s_fired.clear();
    }
    // The pair set is global and would otherwise carry over into the next test.
    void TearDown() override { CollisionPairs_Clear(); }

    CInstance* Make(int32_t object, float x, float y) { return world.Make(object, x, y); }

    // Leaves just this pass's events in s_fired, so a count of 2 means one colliding pair, fired
    // once from either side.
    static void Pass()
    {
        s_fired.clear();
        CollisionPass_Run(Record);
    }

    TestCollisionWorld world{3};
};
} // namespace

TEST_F(CollisionPassTest, CollisionEventsMarkBothObjectsAndRecordThePair)
{
    EXPECT_NE(Object_Find(kO)->m_flags & OBJECT_HAS_COLLISION_EVENTS, 0u);
    EXPECT_NE(Object_Find(kP)->m_flags & OBJECT_HAS_COLLISION_EVENTS, 0u);
    EXPECT_EQ(Object_Find(kQ)->m_flags & OBJECT_HAS_COLLISION_EVENTS, 0u);
    EXPECT_EQ(CollisionPairs_Keys(), std::vector<uint64_t>{CollisionPair_Key(kP, kO)});
    // The upper 32 bits hold 1 (P) and the lower 32 bits hold 0 (O).
    EXPECT_EQ(CollisionPair_Key(kP, kO), uint64_t{1} << 32);
}

TEST_F(CollisionPassTest, OverlappingNewInstancesCollideOncePerPassWhileTheyOverlap)
{
    CInstance* o = Make(kO, 0, 0);
    CInstance* p = Make(kP, 5, 5);
    // Nothing moves between the three passes: resting instances that overlap go on firing. The
    // pair counts as 1 collision in the stats but gives 2 events.
    for (int pass = 0; pass < 3; ++pass)
    {
        Pass();
        ASSERT_EQ(s_fired.size(), 2u) << "pass " << pass;
        EXPECT_EQ(g_CollisionPassStats.collisions, 1);
        // Each event runs with the other instance and its object as subtype.
        EXPECT_EQ(s_fired[0].other, s_fired[1].self);
        EXPECT_EQ(s_fired[0].subtype, s_fired[1].self->m_objectIndex);
    }
    Instance_SetPosition(p, 200, 200);
    Pass();
    EXPECT_TRUE(s_fired.empty());
    (void)o;
}

TEST_F(CollisionPassTest, MovingIntoASolidInstanceFiresBothWaysAndPutsItBack)
{
    CInstance* o = Make(kO, 0, 0);
    CInstance* p = Make(kP, 30, 0);
    p->m_instanceFlags |= INSTANCE_SOLID;
    // This pass deals with both as new instances and finds them apart, so the events below can
    // come from the move alone.
    Pass();
    ASSERT_TRUE(s_fired.empty());

    // A solid collision puts the instance back at its previous position. No step runs here to
    // store that position, so the test does it by hand; at 25, O then overlaps P at 30.
    o->m_xPrevious = o->m_x;
    o->m_yPrevious = o->m_y;
    Instance_SetPosition(o, 25, 0);
    Pass();
    const std::vector<Fired> expected{{o, p, kP}, {p, o, kO}};
    EXPECT_EQ(s_fired, expected);
    EXPECT_EQ(o->m_x, 0.0f);
    EXPECT_EQ(o->m_y, 0.0f);
    EXPECT_EQ(p->m_x, 30.0f);
}

TEST_F(CollisionPassTest, SolidInstancesStillOverlappingAfterTheirStepGoBackAgain)
{
    CInstance* o = Make(kO, 0, 0);
    CInstance* p = Make(kP, 30, 0);
    p->m_instanceFlags |= INSTANCE_SOLID;
    Pass();
    o->m_xPrevious = 0;
    // With a single return O would end at 0 - 3 = -3, so the expected 0 shows that it went back a
    // second time.
    o->m_hspeed = -3.0f;
    Instance_SetPosition(o, 25, 0);
    Pass();
    ASSERT_EQ(s_fired.size(), 2u);
    // Back at 0, then the step by its speed; the boxes compared afterwards
    // are the overlapping ones last computed, so both go back again.
    EXPECT_EQ(o->m_x, 0.0f);
}

// The pair set is kept when the header's option bit 57 asks for it, or a
// managed object or physics needs it; the objects are flagged either way.
TEST_F(CollisionPassTest, ThePairSetFollowsOptionBit57ManagedObjectsAndPhysics)
{
    // Both are globals. The checks in the loop are EXPECT, which carries on after a failure, so
    // the restoring lines at the end are reached.
    const uint64_t savedOptions = g_GameHeader.optionFlags;
    const bool savedManaged = g_fAnyObjectManaged;
    struct Case
    {
        uint64_t options;
        bool managed;
        bool physics;
        size_t pairs;
    };
    // The last case sets all the bits except 57, so testing a wrong bit would keep the pair set
    // and fail here.
    for (const Case c : {Case{0, false, false, 0}, Case{1ull << 57, false, false, 1}, Case{0, true, false, 1},
                         Case{0, false, true, 1}, Case{~(1ull << 57), false, false, 0}}) {
        g_GameHeader.optionFlags = c.options;
        g_fAnyObjectManaged = c.managed;
        Object_Find(kQ)->m_usesPhysics = c.physics ? 1 : 0;
        // Cleared so that the check below sees the flag set by this CreateColPairs, not one left
        // from the case before.
        Object_Find(kP)->m_flags &= ~OBJECT_HAS_COLLISION_EVENTS;
        CreateColPairs();
        EXPECT_EQ(CollisionPairs_Keys().size(), c.pairs) << c.options << c.managed << c.physics;
        EXPECT_NE(Object_Find(kP)->m_flags & OBJECT_HAS_COLLISION_EVENTS, 0u);
    }
    Object_Find(kQ)->m_usesPhysics = 0;
    g_fAnyObjectManaged = savedManaged;
    g_GameHeader.optionFlags = savedOptions;
}

// The per-event object lists hold the events of their table only, each in
// object-index order.
TEST_F(CollisionPassTest, EventListsCoverTheListedEventsInObjectOrder)
{
    struct Case
    {
        int32_t type;
        int32_t subtype;
        bool listed;
    };
    // Most subtypes sit on both sides of a limit: alarm 12 is listed and 13 is not, and likewise
    // step 16 and 17 or draw 77 and 78. Cleanup, trigger and collision are not listed even at
    // subtype 0.
    const Case cases[] = {
        {EVENT_CREATE, 0, true},     {EVENT_CREATE, 1, false},    {EVENT_PRE_CREATE, 0, true},
        {EVENT_ALARM, 12, true},     {EVENT_ALARM, 13, false},    {EVENT_STEP, 16, true},
        {EVENT_STEP, 17, false},     {EVENT_DRAW, 77, true},      {EVENT_DRAW, 78, false},
        {EVENT_OTHER, 128, true},    {EVENT_OTHER, 129, false},   {EVENT_GESTURE, 128, true},
        {EVENT_CLEANUP, 0, false},   {EVENT_TRIGGER, 0, false},   {EVENT_COLLISION, kO, false},
    };
    for (const Case& c : cases)
        Object_Find(kQ)->AddOwnEvent(c.type, c.subtype, Object_NewEvent(nullptr, kQ));
    // P gets its step event after Q but must come first in the list, because index 1 sorts before
    // 2 whatever the order of adding.
    Object_Find(kP)->AddOwnEvent(EVENT_STEP, 16, Object_NewEvent(nullptr, kP));
    ObjectLists_Rebuild();
    for (const Case& c : cases) {
        const ObjectEventList list = ObjectLists_Get(c.type, c.subtype);
        EXPECT_EQ(list.count > 0, c.listed) << c.type << "/" << c.subtype;
    }
    const ObjectEventList step = ObjectLists_Get(EVENT_STEP, 16);
    ASSERT_EQ(step.count, 2);
    EXPECT_EQ(step.objects[0], kP);
    EXPECT_EQ(step.objects[1], kQ);
    // O does have a collision event with P from SetUp, so the empty list is due to the event type.
    // The unknown type 99 gives an empty list too.
    EXPECT_EQ(ObjectLists_Get(EVENT_COLLISION, kP).count, 0);
    EXPECT_EQ(ObjectLists_Get(99, 0).count, 0);
    ObjectLists_Free();
}

TEST_F(CollisionPassTest, ObjectsWithoutCollisionEventsNeverPair)
{
    Make(kQ, 0, 0)->m_instanceFlags |= INSTANCE_SOLID;
    CInstance* o = Make(kO, 0, 0);
    Make(kQ, 2, 2);
    Pass();
    EXPECT_TRUE(s_fired.empty());
    // The counter has moved on by the end of the pass, so one below it is the pass that just ran:
    // O was looked at and had no partner.
    EXPECT_EQ(o->m_collisionPass, g_CollisionPassNumber - 1);
}

TEST_F(CollisionPassTest, SelfCollisionGivesOnePairPerPass)
{
    Object_Find(kP)->AddOwnEvent(EVENT_COLLISION, kP, Object_NewEvent(nullptr, kP));
    CreateColPairs();
    CInstance* a = Make(kP, 0, 0);
    CInstance* b = Make(kP, 4, 0);
    Pass();
    ASSERT_EQ(s_fired.size(), 2u);
    EXPECT_EQ(g_CollisionPassStats.collisions, 1);
    // Both instances have the same object, so either may come first.
    EXPECT_TRUE((s_fired[0].self == a && s_fired[1].self == b) || (s_fired[0].self == b && s_fired[1].self == a));
}

TEST_F(CollisionPassTest, DeactivatedInstancesTakeNoPartUntilActivatedAgain)
{
    CInstance* o = Make(kO, 0, 0);
    CInstance* p = Make(kP, 5, 5);
    // Neither instance moves, so the 2 events after waking show that activation alone brings the
    // pair back.
    for (CInstance* sleeper : {o, p})
    {
        SCOPED_TRACE(sleeper == o ? "the instance with the event" : "the other instance");
        Instance_SetDeactivated(sleeper, true);
        Pass();
        EXPECT_TRUE(s_fired.empty());
        EXPECT_EQ(g_CollisionPassStats.collisions, 0);
        Instance_SetDeactivated(sleeper, false);
        Pass();
        EXPECT_EQ(s_fired.size(), 2u);
    }
}

TEST_F(CollisionPassTest, DestroyedCandidatesAreDropped)
{
    CInstance* o = Make(kO, 0, 0);
    Make(kP, 5, 5);
    // The flag is set directly while O is still linked as a candidate; the pass must both skip it
    // and unlink it.
    o->m_instanceFlags |= INSTANCE_DELETED;
    Pass();
    EXPECT_TRUE(s_fired.empty());
    EXPECT_FALSE(InstanceLink_IsListed(&o->m_links[INSTANCE_LINK_COLLISION_EVENTS]));
}

// A pass without a tree still empties the candidate list: an instance that
// was a candidate then does not query the tree that comes later.
TEST_F(CollisionPassTest, APassWithoutATreeDropsTheCandidates)
{
    CInstance* o = Make(kO, 0, 0);
    delete g_pCollisionTree;
    g_pCollisionTree = nullptr;
    Pass();
    EXPECT_TRUE(s_fired.empty());
    EXPECT_FALSE(InstanceLink_IsListed(&o->m_links[INSTANCE_LINK_COLLISION_EVENTS]));
    CInstance* p = Make(kP, 5, 5); // makes the tree and enters both
    Instance_UpdateCollisionTreeEntry(o);
    // O and P now overlap but neither is a candidate. Had the first pass left O listed, this one
    // would fire 2 events.
    InstanceLink_Unlink(&p->m_links[INSTANCE_LINK_COLLISION_EVENTS]);
    Pass();
    EXPECT_TRUE(s_fired.empty());
}

TEST_F(CollisionPassTest, PreciseAnimatedMasksStayCandidates)
{
    world.sprites.Add(2, 0, 0, 9, 9, 2).precise = 1;
    CInstance* animated = Make(kO, 0, 0);
    PlaceWithSprite(*animated, 2, 0, 0);
    Instance_MarkCollisionDirty(animated);
    // The comparison case: one pass takes it off the list, while the animated precise mask can
    // change without a move.
    CInstance* plain = Make(kO, 50, 50);
    Pass();
    EXPECT_TRUE(InstanceLink_IsListed(&animated->m_links[INSTANCE_LINK_COLLISION_EVENTS]));
    EXPECT_FALSE(InstanceLink_IsListed(&plain->m_links[INSTANCE_LINK_COLLISION_EVENTS]));
}

TEST_F(CollisionPassTest, RollbackTestsEveryInstancePairOfManagedObjectPairs)
{
    Object_Find(kP)->m_flags |= OBJECT_MANAGED;
    CInstance* o = Make(kO, 0, 0);
    CInstance* p = Make(kP, 5, 5);
    CollisionTree_Reset(); // no candidates: only the rollback part can find them
    g_RollbackSessionState.running = 1;
    Pass();
    g_RollbackSessionState.running = 0;
    // The pair key's lower index (O) comes first.
    const std::vector<Fired> expected{{o, p, kP}, {p, o, kO}};
    EXPECT_EQ(s_fired, expected);
}

// The first collision event of a rollback pass deletes P (object_delete):
// the pass of every pair of O and P instances ends there, over the freed
// instance list.
TEST_F(CollisionPassTest, RollbackPassStopsAtAnObjectItsEventDeleted)
{
    Object_Find(kP)->m_flags |= OBJECT_MANAGED;
    CInstance* o = Make(kO, 0, 0);
    Make(kO, 2, 2);
    CInstance* p = Make(kP, 5, 5);
    // Two O and two P instances all overlap, which makes 4 pairs and up to 8 events if the pass
    // went on.
    Make(kP, 6, 6);
    CollisionTree_Reset();
    g_RollbackSessionState.running = 1;
    s_fired.clear();
    CollisionPass_Run([](CInstance* self, CInstance* other, int32_t subtype) {
        // The callback runs once for each half of the pair, so the second call finds P already
        // deleted.
        if (Object_Exists(kP))
            Object_Delete(kP);
        Record(self, other, subtype);
    });
    g_RollbackSessionState.running = 0;
    // The pair's other half still fires: both instances live on.
    const std::vector<Fired> expected{{o, p, kP}, {p, o, kO}};
    EXPECT_EQ(s_fired, expected);
    EXPECT_EQ(p->m_pObject, nullptr);
}

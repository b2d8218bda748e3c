/*
 * Checks the place, move and shape queries of the collision code, partly on tables worked out by
 * hand and partly against brute-force models. The main fixture builds a room with four objects and
 * self at (0, 0). A query either scans an object's instances or goes through the collision tree,
 * depending on its filter and on how many instances there are, and the tests aim at both ways.
 * Builtin and Call reach the commands by their script names. MovingRoom is a world of its own in
 * which walkers ask questions while they move, so the tree has to keep up with them.
 * Run_CurrentRoom is global, so both the fixture and MovingRoom put the earlier room back when
 * they end.
 */
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/objects/CInstance.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/datastructures/Support_DsList.h"
#include "tests/world/TestCollisionWorld.h"
#include "tests/world/TestWalkers.h"
#include "world/builtins/Builtins_Instance.h"
#include "world/builtins/Builtins_PlaceAndMove.h"
#include "world/instances/InstanceMotion.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "base/options/Options.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/InstanceCollision.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/Run_CommandCollision.h"
#include "world/objects/Run_CommandMove.h"
#include "world/objects/Run_CommandPlace.h"
#include "world/objects/Run_CommandQuery.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int32_t kWall = 0;  // solid
constexpr int32_t kBall = 1;  // not solid
constexpr int32_t kChild = 2; // child of kBall
constexpr int32_t kSelf = 3;
// The world makes 4 objects, 0 to 3, so no object has this index.
constexpr int32_t kNoObject = 77;

// A running room with self at (0, 0); every instance has a 10 x 10 box
// from its position.
class CollisionPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Object_Find(kWall)->m_flags |= OBJECT_SOLID;
        // The parent index is a plain number until Object_LinkParents has run, so the call has to
        // follow it. Queries for kBall rely on the link to reach instances of kChild.
        Object_Find(kChild)->m_parentIndex = kBall;
        Object_LinkParents();
        m_previousRoom = Run_CurrentRoom;
        Run_CurrentRoom = &room;
        world.room = &room;
        self = Make(kSelf, 0, 0);
    }
    // The room is a member of the fixture, so the global pointer must be put back before the
    // fixture is destroyed.
    void TearDown() override { Run_CurrentRoom = m_previousRoom; }

    CInstance* Make(int32_t object, float x, float y) { return world.Make(object, x, y); }

    CRoom room;
    CRoom* m_previousRoom = nullptr;
    // Declared after room and so destroyed before it, while the room its instances are in still
    // exists.
    TestCollisionWorld world{4};
    CInstance* self = nullptr;
};

enum class PlaceTest
{
    Free,
    Empty,
    Meeting,
};

struct PlaceCase
{
    const char* what;
    PlaceTest test;
    float x;
    float y;
    // An object index, an instance id or COLLISION_FILTER_ALL. The Free cases do not use it and
    // leave it 0.
    int32_t filter;
    bool expected;
};
} // namespace

TEST_F(CollisionPlaceTest, PlacementTestsOnATableOfCases)
{
    const CInstance* wall = Make(kWall, 100, 0);
    const CInstance* ball = Make(kBall, 0, 100);
    Make(kChild, 200, 200);
    // The positions follow from the 10 x 10 boxes. At x = 95 self would cover 95 to 105 and
    // overlap the wall, which starts at 100; at x = 90 it ends at 100 and the edges just touch,
    // which does not count. Asking for kChild at (0, 95) finds the ball there, but a parent is no
    // instance of its child.
    const PlaceCase cases[] = {
        {"free in open space", PlaceTest::Free, 50, 50, 0, true},
        {"free against a solid", PlaceTest::Free, 95, 0, 0, false},
        {"free ignores non-solid", PlaceTest::Free, 0, 95, 0, true},
        {"free: touching edges do not overlap", PlaceTest::Free, 90, 0, 0, true},
        {"empty against all", PlaceTest::Empty, 0, 95, COLLISION_FILTER_ALL, false},
        {"empty against the solid", PlaceTest::Empty, 95, 0, COLLISION_FILTER_ALL, false},
        {"empty against another object", PlaceTest::Empty, 0, 95, kWall, true},
        {"empty against a missing id", PlaceTest::Empty, 0, 95, 999999, true},
        {"empty against a missing object", PlaceTest::Empty, 0, 95, kNoObject, true},
        {"meeting the object", PlaceTest::Meeting, 0, 95, kBall, true},
        {"meeting a descendant through the parent", PlaceTest::Meeting, 195, 195, kBall, true},
        {"meeting the parent through the child", PlaceTest::Meeting, 0, 95, kChild, false},
        {"meeting by id", PlaceTest::Meeting, 0, 95, ball->m_id, true},
        {"meeting the wrong id", PlaceTest::Meeting, 0, 95, wall->m_id, false},
        {"meeting oneself never counts", PlaceTest::Meeting, 0, 0, kSelf, false},
        {"meeting a missing object", PlaceTest::Meeting, 0, 95, kNoObject, false},
    };
    for (const PlaceCase& c : cases)
    {
        bool result = false;
        switch (c.test)
        {
        case PlaceTest::Free:
            result = Instance_PlaceFree(self, c.x, c.y);
            break;
        case PlaceTest::Empty:
            result = Instance_PlaceEmpty(self, c.x, c.y, c.filter);
            break;
        case PlaceTest::Meeting:
            result = Instance_PlaceMeeting(self, c.filter, c.x, c.y);
            break;
        }
        EXPECT_EQ(result, c.expected) << c.what;
        // The query asks about another position, but afterwards self must stand where it did, with
        // its box still ending at 10.
        EXPECT_EQ(self->m_x, 0.0f) << c.what;
        EXPECT_EQ(self->m_bboxRight, 10.0f) << c.what;
    }
}

TEST_F(CollisionPlaceTest, QueryModesScanSmallObjectsAndEnterLargeOnesInTheTree)
{
    Make(kWall, 100, 0);
    CObject* object = nullptr;
    EXPECT_EQ(CollisionTree_PrepareQuery(kNoObject, &object), COLLISION_QUERY_NONE);
    // The object exists but has no instances yet, which gives the same mode as an object that does
    // not exist.
    EXPECT_EQ(CollisionTree_PrepareQuery(kChild, &object), COLLISION_QUERY_NONE);
    EXPECT_EQ(CollisionTree_PrepareQuery(100001, &object), COLLISION_QUERY_SCAN);
    Make(kBall, 0, 100);
    EXPECT_EQ(CollisionTree_PrepareQuery(kBall, &object), COLLISION_QUERY_SCAN);
    EXPECT_EQ(object, Object_Find(kBall));

    // Instances of descendants count for kBall: its single own instance plus
    // COLLISION_TREE_SCAN_THRESHOLD children turn the scan into a tree query.
    for (int32_t i = 0; i < COLLISION_TREE_SCAN_THRESHOLD; ++i)
        Make(kChild, 300.0f + 20.0f * static_cast<float>(i), 300);
    EXPECT_EQ(CollisionTree_PrepareQuery(kBall, &object), COLLISION_QUERY_TREE);
    EXPECT_NE(Object_Find(kBall)->m_flags & OBJECT_COLLISION_QUERIED, 0u);
    // The query of the parent marks the child as well, because the child's instances have to be in
    // the tree to be found.
    EXPECT_NE(Object_Find(kChild)->m_flags & OBJECT_COLLISION_QUERIED, 0u);
    // The children stand 20 apart from x = 300, at y = 300. At (345, 295) self overlaps the one
    // covering 340 to 350. At y = 280 it ends at 290, above them all, and at x = 310 it fills the
    // gap from 310 to 320 exactly, touching both neighbours without overlap.
    EXPECT_TRUE(Instance_PlaceMeeting(self, kBall, 345, 295));
    EXPECT_FALSE(Instance_PlaceMeeting(self, kBall, 331, 280));
    EXPECT_FALSE(Instance_PlaceMeeting(self, kBall, 310, 300));

    // A moved child is found at its new place through the tree.
    Instance_SetPosition(world.instances.back().get(), 600, 600);
    EXPECT_TRUE(Instance_PlaceMeeting(self, kBall, 605, 605));

    // The queries so far named one object. The first query with COLLISION_FILTER_ALL switches this
    // flag on, and it marks objects such as kSelf that no earlier query asked for.
    EXPECT_FALSE(g_CollisionQueryAllObjects);
    EXPECT_EQ(CollisionTree_PrepareQuery(COLLISION_FILTER_ALL, &object), COLLISION_QUERY_TREE);
    EXPECT_TRUE(g_CollisionQueryAllObjects);
    EXPECT_NE(Object_Find(kSelf)->m_flags & OBJECT_COLLISION_QUERIED, 0u);
    EXPECT_FALSE(Instance_PlaceEmpty(self, 0, 95, COLLISION_FILTER_ALL));
}

// A query of one object enters all its instances; a query of all instances
// only those with a mask.
TEST_F(CollisionPlaceTest, OnlyTheQueryOfAllInstancesLeavesMasklessInstancesOutOfTheTree)
{
    // Enough balls to make the query of kBall use the tree; a scan would have no reason to enter
    // them.
    for (int32_t i = 0; i < COLLISION_TREE_SCAN_THRESHOLD; ++i)
        Make(kBall, 20.0f * static_cast<float>(i), 300);
    CInstance* bare = Make(kBall, 50, 50);
    CInstance* bareSelf = Make(kSelf, 70, 70);
    for (CInstance* i : {bare, bareSelf}) {
        // With neither a sprite nor a mask the instance has nothing to collide with. The fields
        // are written directly, so the box has to be marked dirty by hand.
        i->m_spriteIndex = -1;
        i->m_maskIndex = -1;
        i->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    }
    CObject* object = nullptr;
    ASSERT_EQ(CollisionTree_PrepareQuery(kBall, &object), COLLISION_QUERY_TREE);
    EXPECT_NE(bare->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);
    ASSERT_EQ(CollisionTree_PrepareQuery(COLLISION_FILTER_ALL, &object), COLLISION_QUERY_TREE);
    EXPECT_EQ(bareSelf->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);
    // Self has the same object as bareSelf but does have a mask, so the difference comes from the
    // mask and not from the object.
    EXPECT_NE(self->m_instanceFlags & INSTANCE_IN_COLLISION_TREE, 0u);
}

TEST_F(CollisionPlaceTest, InstancePlaceWithAListCollectsEveryHit)
{
    Make(kBall, 0, 5);
    Make(kChild, 5, 0);
    Make(kBall, 50, 50);
    CDS_List list;
    // The ball at (0, 5) and the child at (5, 0) overlap self, while the one at (50, 50) does not.
    // With a list the hits go there and the return value is nullptr; without one the return value
    // is an instance that was hit.
    EXPECT_EQ(Command_InstancePlace(self, 0, 0, kBall, &list), nullptr);
    EXPECT_EQ(list.Size(), 2);
    EXPECT_NE(Command_InstancePlace(self, 0, 0, kBall, nullptr), nullptr);
}

TEST_F(CollisionPlaceTest, MoveContactStopsBeforeTheSolid)
{
    Make(kWall, 100, 0);
    // Direction 0 is to the right, and self stops at 90, where its right edge reaches the wall at
    // 100. The third argument is the largest distance: 5 ends the move early, and 0 gives no such
    // short limit.
    Instance_MoveContact(self, 0, 0, false);
    EXPECT_FLOAT_EQ(self->m_x, 90.0f);
    Instance_SetPosition(self, 0, 0);
    Instance_MoveContact(self, 0, 5, false);
    EXPECT_FLOAT_EQ(self->m_x, 5.0f);
    // Already overlapping: no move at all.
    Instance_SetPosition(self, 95, 0);
    Instance_MoveContact(self, 180, 0, false);
    EXPECT_FLOAT_EQ(self->m_x, 95.0f);
}

TEST_F(CollisionPlaceTest, MoveContactAllStopsAtAnyInstance)
{
    Make(kBall, 0, 50);
    Instance_MoveContact(self, 270, 0, true);
    // Direction 270 is down, towards larger y, so self stops at 50 - 10 = 40. The tolerance allows
    // for rounding in the direction's sine and cosine.
    EXPECT_NEAR(self->m_y, 40.0f, 1e-3f);
    Instance_SetPosition(self, 0, 0);
    // The ball is not solid, so without the all flag self passes through it. Nothing else is in
    // the way, and the move ends after 1000 px, the limit that a distance of 0 stands for.
    Instance_MoveContact(self, 270, 0, false);
    EXPECT_NEAR(self->m_y, 1000.0f, 1e-2f);
}

TEST_F(CollisionPlaceTest, MoveOutsideStepsUntilFree)
{
    Make(kWall, 100, 0);
    Instance_SetPosition(self, 95, 0);
    // The start overlaps the wall, the case in which a contact move does nothing. Going left, the
    // first free place is 90, where the edges just touch; the second call starts free and so
    // leaves self there.
    Instance_MoveOutside(self, 180, 0, false);
    EXPECT_FLOAT_EQ(self->m_x, 90.0f);
    Instance_MoveOutside(self, 180, 0, false);
    EXPECT_FLOAT_EQ(self->m_x, 90.0f);
}

TEST_F(CollisionPlaceTest, BounceReversesTheBlockedComponents)
{
    struct Case
    {
        const char* what;
        float wallX;
        float wallY;
        float hspeed;
        float vspeed;
    } const cases[] = {
        {"corner: only the diagonal is blocked", 12, 12, -5, -5},
        {"wall ahead", 12, 0, -5, 5},
        {"floor below", 0, 12, 5, -5},
        {"open space", 200, 200, 5, 5},
    };
    for (const Case& c : cases)
    {
        CInstance* wall = Make(kWall, c.wallX, c.wallY);
        Instance_SetPosition(self, 0, 0);
        Instance_SetHspeed(self, 5);
        Instance_SetVSpeed(self, 5);
        Command_MoveBounce(self, false, false);
        EXPECT_FLOAT_EQ(self->m_hspeed, c.hspeed) << c.what;
        EXPECT_FLOAT_EQ(self->m_vspeed, c.vspeed) << c.what;
        // The wall is moved far off instead of deleted, so the next case meets its own wall alone.
        Instance_SetPosition(wall, 1000, 1000);
    }
}

TEST_F(CollisionPlaceTest, AdvancedBounceTurnsAwayFromATallWall)
{
    // Scaled 20 times, the 10 px wall reaches from about -100 to 100, well beyond self at both
    // ends, so it is a plain upright surface and direction 0 turns to 180.
    CInstance* wall = Make(kWall, 12, -100);
    wall->m_imageYScale = 20.0f;
    // The scale is written directly to the field, so both the collision entry and the box have to
    // be marked out of date by hand.
    Instance_MarkCollisionDirty(wall);
    wall->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    Instance_SetDirection(self, 0);
    Instance_SetSpeed(self, 5);
    Command_MoveBounce(self, true, false);
    EXPECT_FLOAT_EQ(self->m_direction, 180.0f);
}

TEST_F(CollisionPlaceTest, MoveTowardsPointAndSnap)
{
    Instance_MoveTowardsPoint(self, 30, -40, 5);
    // The point is sqrt(30 * 30 + 40 * 40) = 50 away, so a speed of 5 takes a tenth of each
    // offset: 3 and -4.
    EXPECT_NEAR(self->m_hspeed, 3.0f, 1e-4f);
    EXPECT_NEAR(self->m_vspeed, -4.0f, 1e-4f);
    EXPECT_NEAR(self->m_speed, 5.0f, 1e-4f);

    // Each axis with a snap above 0 goes to the nearest multiple, halves to
    // even: 24 / 16 = 1.5 goes to 2, 8 / 16 = 0.5 to 0.
    struct Case
    {
        // More ties from the table: 40 / 16 = 2.5 goes to 2 and gives 32, and -24 / 16 = -1.5 goes
        // to -2 and gives -32. A snap of 0 or -1 leaves its axis as it was.
        float x, y, hsnap, vsnap, expectedX, expectedY;
    } const cases[] = {
        {23, 7, 16, 0, 16, 7},  {24, 7, 16, 0, 32, 7},  {8, 7, 16, 0, 0, 7},    {40, 7, 16, 0, 32, 7},
        {-23, 7, 16, 0, -16, 7}, {-24, 7, 16, 0, -32, 7}, {7, 12, 0, 8, 7, 16},  {7, 4, -1, 8, 7, 0},
        {13, 20, 10, 8, 10, 16},
    };
    for (const Case& c : cases)
    {
        Instance_SetPosition(self, c.x, c.y);
        Instance_MoveSnap(self, c.hsnap, c.vsnap);
        EXPECT_EQ(self->m_x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(self->m_y, c.expectedY) << c.x << "," << c.y;
    }
}

TEST_F(CollisionPlaceTest, TreeQueriesAgreeWithABruteForceScanWhileInstancesMove)
{
    // A fixed seed, so a failing round comes back on the next run with the same library.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0.0f, 500.0f);
    std::vector<CInstance*> children;
    // One in three is a solid wall. The others are of kChild and not kBall, so the query for kBall
    // below has to find them through the parent.
    for (int32_t i = 0; i < 300; ++i)
        children.push_back(Make(i % 3 == 0 ? kWall : kChild, pos(rng), pos(rng)));
    for (int round = 0; round < 300; ++round)
    {
        // Instances move between the queries, so an entry left at an old place in the tree shows
        // up as a disagreement with the scan.
        for (int k = 0; k < 10; ++k)
        {
            CInstance* moved = children[std::uniform_int_distribution<size_t>(0, children.size() - 1)(rng)];
            Instance_SetPosition(moved, pos(rng), pos(rng));
        }
        const float x = pos(rng);
        const float y = pos(rng);
        // The same instance test, over every instance.
        Instance_SetPosition(self, x, y);
        bool meets = false;
        bool solid = false;
        for (CInstance* c : children)
        {
            const bool overlaps = Collision_Instance(self, c, true);
            meets = meets || (overlaps && c->m_objectIndex == kChild);
            solid = solid || (overlaps && c->m_objectIndex == kWall);
        }
        // Self goes back before the queries run, so they have to work from the x and y they are
        // given and not from where self stands.
        Instance_SetPosition(self, 0, 0);
        ASSERT_EQ(Instance_PlaceMeeting(self, kBall, x, y), meets) << round;
        ASSERT_EQ(Instance_PlaceFree(self, x, y), !solid) << round;

        // The second corner may lie up to 80 px to either side of the first, so lines and
        // rectangles also come with their ends swapped.
        const float x2 = x + std::uniform_real_distribution<float>(-80.0f, 80.0f)(rng);
        const float y2 = y + std::uniform_real_distribution<float>(-80.0f, 80.0f)(rng);
        int32_t lineHits = 0;
        int32_t rectangleHits = 0;
        for (CInstance* c : children)
        {
            lineHits += Instance_CollisionLine(c, x, y, x2, y2, false) ? 1 : 0;
            rectangleHits += Instance_CollisionRectangle(c, x, y, x2, y2, false) ? 1 : 0;
        }
        CDS_List lines;
        CDS_List rectangles;
        // Self is not among the children counted above, and the notme argument keeps it out of the
        // lists too; otherwise shapes near (0, 0) would count one more.
        Command_CollisionLine(self, x, y, x2, y2, COLLISION_FILTER_ALL, false, true, &lines);
        Command_CollisionRectangle(self, x, y, x2, y2, COLLISION_FILTER_ALL, false, true, &rectangles);
        ASSERT_EQ(lines.Size(), lineHits) << round;
        ASSERT_EQ(rectangles.Size(), rectangleHits) << round;
    }
}

namespace
{
// Looks a function up by its script name, in the collision commands first and then in the instance
// functions.
TSLBuiltinFunction Builtin(const char* name)
{
    for (int32_t i = 0; i < g_CollisionCommandBuiltinCount; ++i)
    {
        if (std::strcmp(g_CollisionCommandBuiltins[i].name, name) == 0)
            return g_CollisionCommandBuiltins[i].function;
    }
    for (int32_t i = 0; i < g_InstanceBuiltinCount; ++i) {
        if (std::strcmp(g_InstanceBuiltins[i].name, name) == 0)
            return g_InstanceBuiltins[i].function;
    }
    return nullptr;
}

double Call(const char* name, CInstance* self, CInstance* other, std::vector<double> args)
{
    std::vector<RValue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        RValue_FromReal(&values[i], args[i]);
    RValue result;
    // Preset to -1, which is neither of the yes-no answers, so a function that leaves its result
    // alone is not mistaken for a 0 or a 1.
    RValue_FromReal(&result, -1.0);
    Builtin(name)(result, self, other, static_cast<int>(values.size()), values.data());
    return result.real;
}
} // namespace

TEST_F(CollisionPlaceTest, BuiltinsResolveTheirFilterArguments)
{
    CInstance* ball = Make(kBall, 0, 100);
    EXPECT_EQ(Call("place_empty", self, nullptr, {0, 95}), 0.0);
    EXPECT_EQ(Call("place_empty", self, nullptr, {0, 95, kWall}), 1.0);
    EXPECT_EQ(Call("place_free", self, nullptr, {0, 95}), 1.0);
    // At (0, 95) self overlaps the ball. The filter -2 means the other instance, here the ball, so
    // it meets. The filter -4 matches nothing, and -1 is the caller itself, which does not count.
    EXPECT_EQ(Call("place_meeting", self, ball, {0, 95, -2}), 1.0);
    EXPECT_EQ(Call("place_meeting", self, ball, {0, 95, -4}), 0.0);
    EXPECT_EQ(Call("place_meeting", self, ball, {0, 95, -1}), 0.0);
    // Two snaps of 0 leave self at (0, 0), so the contact move down starts there and stops at 100
    // - 10 = 90.
    Call("move_snap", self, nullptr, {0, 0});
    Call("move_contact_all", self, nullptr, {270, 0});
    EXPECT_NEAR(self->m_y, 90.0f, 1e-3f);
}

// With whole-number boxes a point meeting through the tree is taken at its
// whole-number part; the plain search of position_empty takes it as given.
TEST_F(CollisionPlaceTest, PositionMeetingThroughTheTreeTruncatesInWholeNumberMode)
{
    g_Options.wholePixelBoundingBoxes = 1;
    Make(kBall, 0, 100);
    const double meeting = Call("position_meeting", self, nullptr, {-0.5, 105, -3});
    const double empty = Call("position_empty", self, nullptr, {-0.5, 105});
    // Both answers are taken before the option is reset, and the checks come after it, so a
    // failing check cannot leave the global option on.
    g_Options.wholePixelBoundingBoxes = 0;
    EXPECT_EQ(meeting, 1.0) << "-0.5 truncates to 0, the box's left edge";
    EXPECT_EQ(empty, 1.0);
}

TEST(CollisionSegmentTest, SegmentAgainstInclusiveTreeBoxes)
{
    // The last coordinates are inclusive, so the box is widened by 1 and ends at 20: x = 19.5
    // still touches it and x = 20 does not. The line from (0, 12) to (12, 0) shows why clipping is
    // needed: within x 10 to 12 its y runs from 2 to 0, above the top at 10, although the ranges
    // of both axes overlap the box.
    const float box[4] = {10, 10, 19, 19};
    struct Case
    {
        const char* what;
        float x0, y0, x1, y1;
        bool touches;
    } const cases[] = {
        {"straight through", 0, 15, 30, 15, true},
        {"reversed", 30, 15, 0, 15, true},
        {"above", 0, 5, 30, 5, false},
        {"inside the widened right edge", 19.5f, 0, 19.5f, 30, true},
        {"past the widened right edge", 20.0f, 0, 20.0f, 30, false},
        {"ends left of the box", 0, 15, 9.9f, 15, false},
        {"across the corner", 0, 30, 30, 0, true},
        {"clipped ends both above", 0, 12, 12, 0, false},
        {"clipped ends both below", 0, 18, 30, 40, false},
        {"a point inside", 15, 15, 15, 15, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionTree_SegmentTouchesBox(box, c.x0, c.y0, c.x1, c.y1), c.touches) << c.what;
}

TEST_F(CollisionPlaceTest, ShapeQueriesHonourFilterNotmeAndLists)
{
    CInstance* ball = Make(kBall, 20, 0);
    Make(kWall, 40, 0);
    EXPECT_FALSE(g_CollisionQueryAllObjects);
    // The rectangle covers self and the ball, and notme, the argument before the list, leaves the
    // ball. It is also the first query of all instances in this test, which switches the flag on.
    EXPECT_EQ(Command_CollisionRectangle(self, 0, 0, 25, 5, COLLISION_FILTER_ALL, false, true, nullptr), ball);
    EXPECT_TRUE(g_CollisionQueryAllObjects);
    EXPECT_EQ(Command_CollisionRectangle(self, 0, 0, 5, 5, COLLISION_FILTER_ALL, false, false, nullptr), self);
    EXPECT_EQ(Command_CollisionRectangle(self, 0, 0, 5, 5, COLLISION_FILTER_ALL, false, true, nullptr), nullptr);
    CDS_List hits;
    // The line crosses self, the ball and the wall. Leaving out self gives 2 hits, and as there is
    // a list the return value is nullptr.
    EXPECT_EQ(Command_CollisionLine(self, 0, 5, 100, 5, COLLISION_FILTER_ALL, false, true, &hits), nullptr);
    EXPECT_EQ(hits.Size(), 2);
    // The wall was made last, so it is the back of the world's instance list.
    EXPECT_EQ(Command_CollisionLine(self, 0, 5, 100, 5, kWall, false, true, nullptr), world.instances.back().get());
    EXPECT_EQ(Command_CollisionPoint(self, 45, 5, kWall, false, true, nullptr), world.instances.back().get());
    EXPECT_EQ(Command_CollisionEllipse(self, 18, -2, 32, 12, kBall, false, true, nullptr), ball);
    EXPECT_EQ(Command_CollisionEllipse(self, 18, -2, 32, 12, kNoObject, false, true, nullptr), nullptr);
    EXPECT_EQ(Command_InstancePosition(25, 5, kBall, nullptr), ball);
    EXPECT_TRUE(Command_PositionMeeting(25, 5, ball->m_id));
    // The ball ends at 30 and the wall starts at 40, so 35 lies in the gap between them.
    EXPECT_FALSE(Command_PositionMeeting(35, 5, COLLISION_FILTER_ALL));
}

namespace
{
enum class Probe
{
    MeetingWhereItStands, // move, then place_meeting(x, y, object)
    MeetingAhead,         // place_meeting(x + vx, y + vy, object), then move
    EmptyWhereItStands,   // move, then place_empty(x, y, all)
    FreeWhereItStands,    // move, then place_free(x, y) among solids
    ListWhereItStands,    // move, then instance_place_list(x, y, object)
};

struct MovingCase
{
    const char* what;
    // Decides the query, the position it is asked for, and whether the walker moves before or
    // after it.
    Probe probe;
    int32_t object;
};

const MovingCase kMovingCases[] = {
    {"place_meeting where it stands", Probe::MeetingWhereItStands, kBall},
    {"place_meeting one step ahead", Probe::MeetingAhead, kBall},
    {"place_empty against all", Probe::EmptyWhereItStands, kBall},
    {"place_free among moving solids", Probe::FreeWhereItStands, kWall},
    {"instance_place_list", Probe::ListWhereItStands, kBall},
};

// A running room of its own: 300 instances of one object that move 1 to 3
// px a frame on each axis and turn back at the edges of a square, each
// asking a place question as it goes, in list order as a step runs them.
// Positions stay whole, so with 10 x 10 boxes two instances touch exactly
// when both distances are below 10: a plain model of the same room gives
// every answer.
class MovingRoom
{
public:
    static constexpr int32_t kSide = 400;
    // If 300 instances were spread evenly, an instance would touch about 299 * 19 * 19 / (400 *
    // 400) = 0.7 others, so hits and misses are both common.
    static constexpr int32_t kCount = 300;

    explicit MovingRoom(const MovingCase& c)
        : m_case(c)
        , m_previousRoom(Run_CurrentRoom)
        , m_walkers(kCount, kSide, 2024, [this](float x, float y) { return Make(x, y); })
    {
        Run_CurrentRoom = &m_room;
    }
    ~MovingRoom() { Run_CurrentRoom = m_previousRoom; }
    // A copy would put the earlier room back a second time, and the walkers' callback holds the
    // address of this object.
    MovingRoom(const MovingRoom&) = delete;
    MovingRoom& operator=(const MovingRoom&) = delete;

    // Runs the frames and returns every answer in order: the number of
    // instances found (0 or 1 for the yes-no questions). `after` runs after
    // each question. With checkModel, stops at the first answer the plain
    // model disagrees with.
    template <typename After>
    std::vector<int32_t> Run(int32_t frames, bool checkModel, After&& after)
    {
        std::vector<int32_t> answers;
        const bool ahead = m_case.probe == Probe::MeetingAhead;
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            // The walkers move one at a time, so a question sees those earlier in the list at
            // their new places and the later ones at their old places. Expected reads the same
            // positions at the same moment and so sees the same mixture.
            for (size_t i = 0; i < m_walkers.All().size(); ++i)
            {
                TestWalker& w = m_walkers.All()[i];
                if (!ahead)
                    m_walkers.Step(w);
                // The ahead probe asks about the place one step on while the walker still stands
                // at the old one, and moves it after the question.
                const int32_t qx = ahead ? w.x + w.vx : w.x;
                const int32_t qy = ahead ? w.y + w.vy : w.y;
                const int32_t got = Ask(w.instance, static_cast<float>(qx), static_cast<float>(qy));
                const int32_t expected = Expected(i, qx, qy);
                if (checkModel && got != expected)
                {
                    ADD_FAILURE() << m_case.what << ", frame " << frame << ", instance " << i << " at (" << qx
                                  << ", " << qy << "): the runner found " << got << ", the plain model " << expected;
                    // The short result tells the caller that the run broke off, since a full one
                    // holds frames * kCount answers.
                    return answers;
                }
                answers.push_back(got);
                // Runs between two questions, so anything it changes can affect the answers of the
                // walkers that follow.
                after(w.instance);
                if (ahead)
                    m_walkers.Step(w);
            }
        }
        return answers;
    }

private:
    // The objects and the room, set before the walkers are made in them.
    struct Setting
    {
        explicit Setting(CRoom* room)
        {
            // The solid flag matters for the place_free case, in which the walkers themselves are
            // walls; the other cases make balls.
            Object_Find(kWall)->m_flags |= OBJECT_SOLID;
            world.room = room;
        }
        TestCollisionWorld world{4};
    };

    CInstance* Make(float x, float y) { return m_setting.world.Make(m_case.object, x, y); }

    // Turns the answers into a number of hits. Empty and free are reversed, so a true from them
    // becomes 0 and compares directly with the model's count.
    int32_t Ask(CInstance* self, float x, float y) const
    {
        switch (m_case.probe)
        {
        case Probe::MeetingWhereItStands:
        case Probe::MeetingAhead:
            return Instance_PlaceMeeting(self, m_case.object, x, y) ? 1 : 0;
        case Probe::EmptyWhereItStands:
            return Instance_PlaceEmpty(self, x, y, COLLISION_FILTER_ALL) ? 0 : 1;
        case Probe::FreeWhereItStands:
            return Instance_PlaceFree(self, x, y) ? 0 : 1;
        case Probe::ListWhereItStands:
        {
            CDS_List list;
            // The return value says nothing when a list is given, so the hits are counted in the
            // list.
            Command_InstancePlace(self, x, y, m_case.object, &list);
            return list.Size();
        }
        }
        // No count can be -1, so an unhandled probe could not agree with the model.
        return -1;
    }

    int32_t Expected(size_t self, int32_t x, int32_t y) const
    {
        int32_t touching = 0;
        const std::vector<TestWalker>& all = m_walkers.All();
        for (size_t j = 0; j < all.size(); ++j)
        {
            // Boxes at 0 and 9 share 1 px and overlap; at 0 and 10 the edges just touch. Both axes
            // have to be below 10, and a walker does not count itself.
            if (j != self && std::abs(all[j].x - x) < 10 && std::abs(all[j].y - y) < 10)
                ++touching;
        }
        // The yes-no questions give 1 however many instances touch, so 3 neighbours count as 3 for
        // the list probe and as 1 for the others.
        return m_case.probe == Probe::ListWhereItStands ? touching : std::min(touching, 1);
    }

    // A reference, so the case has to outlive the room; kMovingCases does.
    const MovingCase& m_case;
    CRoom m_room;
    CRoom* m_previousRoom;
    // Declared before m_walkers because making the walkers calls Make, which needs the objects and
    // the world's room. Members are built in the order of declaration, whatever the order in the
    // initializer list.
    Setting m_setting{&m_room};
    TestWalkers m_walkers;
};
} // namespace

TEST(CollisionMovingTest, PlaceQueriesAmongManyMovingInstancesAgreeWithAPlainModel)
{
    constexpr int32_t kFrames = 6;
    for (const MovingCase& c : kMovingCases)
    {
        MovingRoom room(c);
        const std::vector<int32_t> answers = room.Run(kFrames, true, [](CInstance*) {});
        // A full run gives 6 * 300 = 1800 answers; fewer mean that Run stopped at a disagreement
        // it has already reported.
        if (answers.size() != static_cast<size_t>(kFrames * MovingRoom::kCount))
            continue; // the model's failure says where
        // Crowded enough for both answers to be common.
        const auto hits = std::count_if(answers.begin(), answers.end(), [](int32_t a) { return a > 0; });
        // Of 1800 answers, more than 180 have to be hits and fewer than 1620, as agreement would
        // prove little if the answers were nearly all the same.
        EXPECT_GT(hits, answers.size() / 10) << c.what;
        EXPECT_LT(hits, answers.size() - answers.size() / 10) << c.what;
    }
}

TEST(CollisionMovingTest, ReadingABuiltinVariableNeverChangesACollisionResult)
{
    // Has to come before the lookups, which find the variables by name.
    Variable_BuiltIn_Init();
    const int32_t variables[] = {Variable_BuiltIn_Find("bbox_left"), Variable_BuiltIn_Find("bbox_bottom")};
    for (const MovingCase& c : kMovingCases)
    {
        std::vector<int32_t> runs[2];
        for (int read = 0; read < 2; ++read)
        {
            // A new room for each run, built from the same values, so both runs start alike and
            // the reads are the one difference. The first room is gone, and the earlier room back
            // in place, before the second is made.
            MovingRoom room(c);
            // The model check is off: the two runs are compared with each other, answer by answer.
            runs[read] = room.Run(4, false,
                                  [&](CInstance* i)
                                  {
                                      if (read == 0)
                                          return;
                                      // Reading happens right after the walker's own question. If
                                      // it left a trace, for instance in the state of the box, a
                                      // later question could come out differently and the two
                                      // lists would no longer match.
                                      for (const int32_t v : variables)
                                      {
                                          RValue out{};
                                          Variable_BuiltIn_Get(i, v, ARRAY_INDEX_WHOLE_VALUE, &out);
                                      }
                                  });
        }
        EXPECT_EQ(runs[0], runs[1]) << c.what << ": the answers changed when bbox_left and bbox_bottom were read";
    }
    Variable_BuiltIn_Free();
}

// The movement builtins: motion vectors, wrapping, random placement and
// move_and_collide's sub-steps, slides, limits and blockers.
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/objects/CInstance.h"
#include "runtime/datastructures/Support_DsList.h"
#include "base/support/Random.h"
#include "tests/support/ValueTestSupport.h"
#include "tests/world/CollisionRoomTest.h"
#include "world/instances/InstanceMotion.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/Run_CommandCollision.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The same index serves as the object that Make creates and as the object argument of
// move_and_collide, so cases that pass kWall find the walls placed by Wall.
constexpr int32_t kWall = 0; // solid
// Cosine and sine of 45 degrees: a diagonal probe of length 2.5 moves about 1.77 along x and as
// much along y.
constexpr float kHalfRoot = 0.70710677f;

class MovementBuiltinsTest : public CollisionRoomTest
{
protected:
    // The figures in the tests count 10 pixels for a scale of 1; a wall at 100 with scale 5, for
    // instance, reaches to 150.
    CInstance* Wall(float x, float y, float xscale = 1.0f, float yscale = 1.0f)
    {
        return Make(kWall, x, y, xscale, yscale);
    }

    // move_and_collide's result: the ids of the instance references in it.
    std::vector<int32_t> MoveAndCollide(std::vector<double> args)
    {
        ScopedValue held;
        held.value = builtins.Call("move_and_collide", self, nullptr, GameBuiltinCalls::Numbers(args));
        EXPECT_EQ(RValue_GetKind(&held.value), VALUE_ARRAY);
        std::vector<int32_t> ids;
        // The expectation above records a failure but does not stop the function, so this return
        // keeps pArray from being read out of a value of another kind.
        if (RValue_GetKind(&held.value) != VALUE_ARRAY)
            return ids;
        for (int32_t i = 0; i < held.value.pArray->Length(); ++i)
        {
            const RValue* e = held.value.pArray->ElementAt(i);
            EXPECT_EQ(RValue_GetKind(e), VALUE_REF);
            // The low 32 bits of a reference hold the instance id; the mask drops the upper half,
            // so the result compares directly with m_id.
            ids.push_back(static_cast<int32_t>(e->v64 & 0xFFFFFFFF));
        }
        return ids;
    }
};
} // namespace

// Direction 90 points up and y grows downwards, hence a vspeed of -5. Adding 5 at direction 0
// gives the vector (5, -5), whose direction is 45 and whose speed is 5 times the root of 2, about
// 7.07. Values that come out of sine and cosine are compared with a tolerance.
TEST_F(MovementBuiltinsTest, MotionSetAndAddGoThroughTheCoupledSetters)
{
    builtins.Number("motion_set", self, {90, 5});
    EXPECT_FLOAT_EQ(self->m_direction, 90.0f);
    EXPECT_FLOAT_EQ(self->m_speed, 5.0f);
    EXPECT_NEAR(self->m_hspeed, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(self->m_vspeed, -5.0f);

    builtins.Number("motion_add", self, {0, 5});
    EXPECT_NEAR(self->m_hspeed, 5.0f, 1e-5f);
    EXPECT_NEAR(self->m_vspeed, -5.0f, 1e-5f);
    EXPECT_NEAR(self->m_direction, 45.0f, 1e-4f);
    EXPECT_NEAR(self->m_speed, 5.0f * std::sqrt(2.0f), 1e-4f);
}

TEST_F(MovementBuiltinsTest, MoveWrapOnATableOfCases)
{
    // The room is 640 by 480, and a jump covers its size plus the margin on both sides. With
    // margin 10, x = -11 lies beyond the margin and lands at -11 + 640 + 20 = 649, while x = -9 is
    // still inside it and stays. An axis whose flag is false keeps its value even outside the
    // room.
    struct Case
    {
        float x;
        float y;
        bool hor;
        bool vert;
        float margin;
        float expectedX;
        float expectedY;
    } const cases[] = {
        {-1, 5, true, false, 0, 639, 5},     {641, 5, true, false, 0, 1, 5},     {-1, -1, false, true, 0, -1, 479},
        {-11, 5, true, false, 10, 649, 5},   {-9, 5, true, false, 10, -9, 5},    {320, 481, true, true, 0, 320, 1},
        {-1, 5, false, false, 0, -1, 5},
    };
    for (const Case& c : cases)
    {
        // Position and speed are set anew for each case, so a wrap in one row cannot carry over
        // into the next.
        Instance_SetPosition(self, c.x, c.y);
        Instance_SetHspeed(self, 3);
        builtins.Number("move_wrap", self, {c.hor ? 1.0 : 0.0, c.vert ? 1.0 : 0.0, c.margin});
        EXPECT_FLOAT_EQ(self->m_x, c.expectedX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(self->m_y, c.expectedY) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(self->m_hspeed, 3.0f) << "speeds stay";
    }
}

TEST_F(MovementBuiltinsTest, MoveRandomFindsAFreeSnappedPlaceOrStaysAfterAHundredTries)
{
    // A fixed seed makes the 40 placements repeatable, so a failure shows up again on the next
    // run.
    Random_SetSeed(5);
    Wall(100, 100, 5, 5);
    for (int i = 0; i < 40; ++i)
    {
        builtins.Number("move_random", self, {16, 8});
        EXPECT_EQ(std::fmod(self->m_x, 16.0f), 0.0f);
        EXPECT_EQ(std::fmod(self->m_y, 8.0f), 0.0f);
        EXPECT_TRUE(self->m_x >= 0 && self->m_x < 640 && self->m_y >= 0 && self->m_y < 480);
        // The wall covers 100 to 150 on both axes, and self is 10 pixels wide, so a place between
        // 90 and 150 on both axes at once would overlap it.
        EXPECT_FALSE(self->m_x > 90 && self->m_x < 150 && self->m_y > 90 && self->m_y < 150) << "lands clear of the wall";
    }

    // This wall starts at -20 and spans 700 by 520 pixels, which covers the whole room. No random
    // place is free, so self must keep the position outside the room that it is given next.
    Wall(-20, -20, 70, 52);
    Instance_SetPosition(self, -300, -300);
    builtins.Number("move_random", self, {0, 0});
    EXPECT_EQ(self->m_x, -300.0f);
    EXPECT_EQ(self->m_y, -300.0f);
}

// One move_and_collide call from (0, 0) among walls: where self ends and
// which walls (by their place in the list) the result names, in order.
struct WallPlace
{
    float x;
    float y;
    float xscale;
    float yscale;
};

struct MoveAndCollideCase
{
    const char* label;
    std::vector<WallPlace> walls;
    // In call order: the vector's x and y, the object, then optionally the number of passes, xoff
    // and yoff for the slide, and the horizontal and vertical limits. A limit of -1 is none: the
    // case limited to 3 pixels in x still gets its full 4 in y. With three arguments the call
    // makes four passes, so a vector of 10 moves in steps of 2.5.
    std::vector<double> args;
    float expectedX;
    float expectedY;
    // Indexes into walls, because the instance ids exist only once the test has made them. The
    // order counts, since whole lists are compared.
    std::vector<size_t> blockers;
};

class MoveAndCollideCases : public MovementBuiltinsTest, public ::testing::WithParamInterface<MoveAndCollideCase>
{
};

TEST_P(MoveAndCollideCases, EndWhereTheSubStepsAndSlidesLeadAndListTheBlockers)
{
    const MoveAndCollideCase& c = GetParam();
    std::vector<int32_t> expectedIds;
    std::vector<int32_t> wallIds;
    for (const WallPlace& w : c.walls)
        wallIds.push_back(Wall(w.x, w.y, w.xscale, w.yscale)->m_id);
    for (size_t b : c.blockers)
        expectedIds.push_back(wallIds[b]);
    // The call happens inside this expectation, so it has to stay after the walls are made and
    // before the position checks.
    EXPECT_EQ(MoveAndCollide(c.args), expectedIds) << c.label;
    EXPECT_FLOAT_EQ(self->m_x, c.expectedX) << c.label;
    EXPECT_FLOAT_EQ(self->m_y, c.expectedY) << c.label;
}

// The labels contain spaces and punctuation, which test names may not, so the names come from the
// index and the labels go into failure messages. In the case blocked above, the second wall covers
// y from -11 to -1; the up-right probe to y = -1.77 runs into it, and the down-right one is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveAndCollideCases,
    ::testing::Values(
        MoveAndCollideCase{"four sub-steps of 2.5 along a free path", {}, {10, 0, kWall}, 10, 0, {}},
        // The straight step of 2.5 reaches the wall at 12; the 45-degree
        // probe up and right (to 1.77) stays clear of it; after that every
        // probe of the next pass is blocked, which ends the call.
        MoveAndCollideCase{"a wall ahead: up-right first, listed once",
                           {{12, 0, 1, 1}},
                           {10, 0, kWall},
                           kHalfRoot * 2.5f,
                           -kHalfRoot * 2.5f,
                           {0}},
        MoveAndCollideCase{"blocked above as well: then down-right",
                           {{12, 0, 1, 1}, {0, -11, 2, 1}},
                           {10, 0, -3},
                           kHalfRoot * 2.5f,
                           kHalfRoot * 2.5f,
                           {0, 1}},
        MoveAndCollideCase{"never more than 3 pixels horizontally", {}, {10, 4, kWall, 4, 0, 0, 3, -1}, 3, 4, {}},
        // One pass: the slide along +y of a full step is blocked too.
        MoveAndCollideCase{"a directed slide goes along (xoff, yoff) only",
                           {{12, -20, 1, 4}},
                           {10, 0, kWall, 1, 0, 1},
                           0,
                           0,
                           {0}},
        MoveAndCollideCase{"already overlapping: no move, empty", {{5, 5, 1, 1}}, {10, 0, kWall}, 0, 0, {}},
        MoveAndCollideCase{"no vector: no move, empty", {{300, 300, 1, 1}}, {0, 0, kWall}, 0, 0, {}},
        MoveAndCollideCase{"noone ends at once", {{12, 0, 1, 1}}, {10, 0, -4}, 0, 0, {}},
        MoveAndCollideCase{"no passes", {}, {10, 0, kWall, 0}, 0, 0, {}},
        MoveAndCollideCase{"-1 names self, which is never in its own way", {}, {6, 8, -1}, 6, 8, {}}),
    [](const ::testing::TestParamInfo<MoveAndCollideCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(MovementBuiltinsTest, MoveAndCollideReportsASelfThatIsNoInstance)
{
    // A bare ZqObjectBase as self must give an error, and the full text is compared, prefix
    // included.
    ZqObjectBase notAnInstance(0, 0);
    const std::string error = ReportedError(
        [&] { builtins.Call("move_and_collide", &notAnInstance, nullptr, GameBuiltinCalls::Numbers({1, 0, 0})); });
    EXPECT_EQ(error, "Error:: move_and_collide::current self is not an instance");
}

TEST_F(MovementBuiltinsTest, MotionAddLeavesNoOutOfDateBoxForATreeSearchToMeet)
{
    // Solid walls in a grid, all in the tree with current boxes.
    std::vector<CInstance*> walls;
    // Twenty walls to a row: the last, i = 199, stands at (380, 280), so the rectangle searched
    // below takes in all 200.
    for (int32_t i = 0; i < 200; ++i)
        walls.push_back(Wall(20.0f * static_cast<float>(i % 20), 100.0f + 20.0f * static_cast<float>(i / 20)));
    // The flush comes before the motion_add calls, so whatever state those calls leave behind is
    // what the search has to deal with.
    CollisionTree_FlushDirty();
    for (CInstance* wall : walls)
        builtins.Number("motion_add", wall, {0, 1});
    // A search that covers every wall meets each one once.
    CDS_List hits;
    Command_CollisionRectangle(self, -5, 95, 500, 400, kWall, false, true, &hits);
    std::vector<CInstance*> met;
    for (int32_t i = 0; i < hits.Size(); ++i)
        met.push_back(static_cast<CInstance*>(hits.GetItem(i)->ptr));
    // The search promises no order, so both lists are sorted by address. Comparing them whole then
    // catches a wall met twice as well as one missed.
    std::sort(met.begin(), met.end());
    std::sort(walls.begin(), walls.end());
    EXPECT_EQ(met, walls);
}

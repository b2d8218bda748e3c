// Motion planning: the linear and potential planners against solid and
// other instances, the grids with their cell search, rectangles, instances
// and copies, and the registered places of the motion builtins.
#include "runtime/code/ScopedValue.h"
#include "runtime/objects/CInstance.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/support/ValueTestSupport.h"
#include "tests/world/CollisionRoomTest.h"
#include "world/instances/InstanceMotion.h"
#include "world/motion/Builtins_MotionPlanning.h"
#include "world/motion/Motion_Grid.h"
#include "world/motion/Motion_Planning.h"
#include "world/paths/Builtins_PathFollow.h"
#include "world/paths/Path_Class.h"
#include "world/paths/Path_Main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both numbers are object indexes: Make takes them to create an instance, and the object forms and
// mp_grid_add_instances take the same numbers as their filter argument. They have to agree with
// the objects the base fixture sets up.
constexpr int32_t kWall = 0;  // solid
constexpr int32_t kThing = 2; // not solid

struct Place
{
    float x, y;
};

// Self at (0, 0) with an empty path to plan into.
class MotionPlanningTest : public CollisionRoomTest
{
protected:
    // The base fixture runs first, so the room, self and the builtins exist before a test body
    // runs. The path is new for each test, which lets a test read it back without points left from
    // another one.
    void SetUp() override
    {
        CollisionRoomTest::SetUp();
        path = Path_Add();
    }
    void TearDown() override
    {
        // Potential settings, grids and paths are global, so what a test changes would reach the
        // next one. The turning tests count on the 30 degree max rotation set here, while others
        // switch it to 45 or 1.
        MP_SetPotentialSettings(30, 10, 3, true);
        MPGrid_FreeAll();
        Path_FreeAll();
        CollisionRoomTest::TearDown();
    }

    // Calls the builtin by its script name with self as the calling instance, so the planners move
    // and turn self. Script arguments are all numbers here, which is why indexes such as path and
    // grid are cast to double.
    double Number(const char* name, std::vector<double> args) { return builtins.Number(name, self, std::move(args)); }

    // Reads the path's own control points back in order, keeping x and y. The path has to exist,
    // since the pointer is used without a check.
    std::vector<Place> PathPoints() const
    {
        std::vector<Place> out;
        const CPath* p = Path_Data(path);
        for (int32_t i = 0; i < p->GetNumberOfPoints(); ++i)
            out.push_back({p->GetPoint(i).x, p->GetPoint(i).y});
        return out;
    }

    // Coordinates are compared exactly, so expected points should be values a float holds without
    // rounding. A wrong point count ends this helper before the loop can index past the shorter
    // list, but the calling test goes on.
    void ExpectPathPoints(const std::vector<Place>& expected) const
    {
        const std::vector<Place> points = PathPoints();
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, expected[i].x) << "point " << i;
            EXPECT_EQ(points[i].y, expected[i].y) << "point " << i;
        }
    }

    int32_t path = -1;
};

// One call of a step builtin from (0, 0): what stands in the way, what is called, and what must
// come back.
struct PlannerCase
{
    // A description for the reader of the table. It can't serve as the test name, since GoogleTest
    // allows no spaces there, so the cases are named by index: Case0, Case1 and so on.
    const char* name;
    std::vector<std::pair<int32_t, Place>> blockers; // object, position
    const char* builtin;
    std::vector<double> args;
    // 1 when the goal lies within one step, even if self can't enter it; 0 when there is still way
    // to go, whether or not self moved.
    double result;
    // Where self stands after the call. Together with the result it tells a free step (0, moved)
    // from a blocked one (0, still at the start).
    Place after;
};

class StepPlannerTest : public MotionPlanningTest, public ::testing::WithParamInterface<PlannerCase>
{
};

// The blockers are made before the call, because the planner tests the room as it is at that
// moment. Each case gets a fresh fixture, so blockers don't add up.
TEST_P(StepPlannerTest, MovesAndAnswersAsPlanned)
{
    const PlannerCase& c = GetParam();
    for (const auto& [object, at] : c.blockers)
        Make(object, at.x, at.y);
    EXPECT_EQ(Number(c.builtin, c.args), c.result);
    EXPECT_FLOAT_EQ(self->m_x, c.after.x);
    EXPECT_FLOAT_EQ(self->m_y, c.after.y);
}

// The arguments are goal x, goal y, step size, and then checkall or an object index. In the first
// case the goal is 15 away with a step of 20, so the answer is 1, but the wall at x 20 overlaps
// self's box at x 15 and self stays at 0. In the last case even a turn of 30 degrees fails: self
// would reach x 8.66 and y 5 off the line, still overlapping the instance at x 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepPlannerTest,
    ::testing::Values(
        PlannerCase{"a goal within the step is reached even when blocked", {{kWall, {20, 0}}}, "mp_linear_step",
                    {15, 0, 20, 0}, 1, {0, 0}},
        PlannerCase{"a free goal within the step", {}, "mp_linear_step", {15, 0, 20, 0}, 1, {15, 0}},
        PlannerCase{"one step on the way", {}, "mp_linear_step", {0, 100, 10, 0}, 0, {0, 10}},
        PlannerCase{"a blocked step stays", {{kWall, {0, 15}}}, "mp_linear_step", {0, 100, 10, 0}, 0, {0, 0}},
        PlannerCase{"standing on the goal", {}, "mp_linear_step", {0, 0, 10, 0}, 1, {0, 0}},
        PlannerCase{"a non-solid instance blocks only with checkall", {{kThing, {15, 0}}}, "mp_linear_step",
                    {100, 0, 10, 1}, 0, {0, 0}},
        PlannerCase{"a non-solid instance is passed without checkall", {{kThing, {15, 0}}}, "mp_linear_step",
                    {100, 0, 10, 0}, 0, {10, 0}},
        PlannerCase{"an object filter blocks on that object only", {{kThing, {15, 0}}}, "mp_linear_step_object",
                    {100, 0, 10, kThing}, 0, {0, 0}},
        PlannerCase{"a wall is no object of the filter", {{kWall, {15, 0}}}, "mp_linear_step_object",
                    {100, 0, 10, kThing}, 0, {10, 0}},
        PlannerCase{"a free potential step goes straight", {}, "mp_potential_step", {100, 0, 10, 0}, 0, {10, 0}},
        PlannerCase{"a potential goal within the step", {{kWall, {20, 0}}}, "mp_potential_step", {15, 0, 20, 0}, 1,
                    {0, 0}},
        PlannerCase{"a potential step by object", {{kThing, {15, 0}}}, "mp_potential_step_object",
                    {100, 0, 10, kThing}, 0, {0, 0}}),
    [](const ::testing::TestParamInfo<PlannerCase>& param) { return "Case" + std::to_string(param.index); });

// Room y grows downwards while angles run counter-clockwise, so a goal below at (0, 100) gives 270
// and one above gives 90.
TEST_F(MotionPlanningTest, LinearStepTurnsTowardsWhereItMoves)
{
    EXPECT_EQ(Number("mp_linear_step", {0, 100, 10, 0}), 0);
    EXPECT_FLOAT_EQ(self->m_direction, 270.0f);
    EXPECT_EQ(MotionPlan_Direction(0, 0, 0, -5), 90.0f);
    // Two equal points have no direction; the answer is then 0.
    EXPECT_EQ(MotionPlan_Direction(0, 0, 0, 0), 0.0f);
    EXPECT_NEAR(MotionPlan_Direction(0, 0, -3, -3), 135.0f, 1e-4);
    EXPECT_NEAR(MotionPlan_Direction(0, 0, 3, 3), 315.0f, 1e-4);
}

// The wall stands right ahead; the potential step turns aside within the
// max rotation, and on a later step round it.
TEST_F(MotionPlanningTest, PotentialStepTurnsAsideFromAWall)
{
    // A straight step to x 10 would itself be free, as the wall begins at x 25. The turn comes
    // from looking further ahead: with ahead at 3 the planner also considers x 30, where the wall
    // stands.
    Make(kWall, 25, -2);
    EXPECT_EQ(Number("mp_potential_step", {200, 0, 10, 0}), 0);
    EXPECT_GT(self->m_x, 0.0f);
    EXPECT_NE(self->m_y, 0.0f);
    // Folds the angle so that a turn to either side counts from 0: 330 becomes 30. Without this, a
    // small clockwise turn would fail the limit of 30.
    const float turned = self->m_direction > 180.0f ? 360.0f - self->m_direction : self->m_direction;
    EXPECT_GT(turned, 0.0f);
    EXPECT_LE(turned, 30.0f);
}

// The scaled wall covers the whole surroundings of self, so no direction is free at any distance
// the planner tests.
TEST_F(MotionPlanningTest, PotentialStepWithEveryWayBlockedTurnsOnTheSpot)
{
    Make(kWall, -100, -100, 20, 20);
    // The turns add up over calls: each blocked step turns self by the max rotation of 30, from 0
    // to 30 and then to 60.
    for (float expected : {30.0f, 60.0f}) {
        EXPECT_EQ(Number("mp_potential_step", {200, 0, 10, 0}), 0);
        EXPECT_EQ(self->m_x, 0.0f);
        EXPECT_FLOAT_EQ(self->m_direction, expected);
    }
    // The last argument switches turning on the spot off. The max rotation goes to 45 as well, so
    // a turn that still happened would change the 60 left by the loop.
    Number("mp_potential_settings", {45, 10, 3, 0});
    EXPECT_EQ(Number("mp_potential_step", {200, 0, 10, 0}), 0);
    EXPECT_FLOAT_EQ(self->m_direction, 60.0f);
}

TEST_F(MotionPlanningTest, PotentialSettingsAreAtLeastOne)
{
    // The three numeric settings are raised to 1 when they come in lower; the fourth is a flag,
    // and 0 simply means off.
    builtins.Call("mp_potential_settings", self, nullptr, GameBuiltinCalls::Numbers({0, 0, 0, 0}));
    // A reference to the live settings: the second call below shows through it without fetching
    // them again.
    const MPPotentialSettings& s = MP_PotentialSettings();
    EXPECT_EQ(s.maxRotation, 1.0);
    EXPECT_EQ(s.rotationStep, 1.0);
    EXPECT_EQ(s.ahead, 1.0);
    EXPECT_FALSE(s.onSpot);
    Number("mp_potential_settings", {45.5, 2, 5, 1});
    // A fractional rotation is kept, not rounded to a whole degree.
    EXPECT_EQ(s.maxRotation, 45.5);
    EXPECT_EQ(s.rotationStep, 2.0);
    EXPECT_EQ(s.ahead, 5.0);
    EXPECT_TRUE(s.onSpot);
}

TEST_F(MotionPlanningTest, LinearPathEndsAtTheGoalAndLeavesSelfWhereItWas)
{
    // A direction other than 0 makes the later check meaningful: planning along the x axis turns
    // self to 0, and 45 must be back afterwards.
    Instance_SetDirection(self, 45);
    // The goal itself is occupied, but lies within the last step.
    Make(kWall, 30, 0);
    // The steps reach 10 and 20, where self just touches the wall at x 30 without overlapping. The
    // goal at 25 is 5 away, less than the step of 10, so it ends the path although self would
    // overlap the wall there.
    EXPECT_EQ(Number("mp_linear_path", {double(path), 25, 0, 10, 0}), 1);
    ExpectPathPoints({{0, 0}, {10, 0}, {20, 0}, {25, 0}});
    EXPECT_EQ(Path_Data(path)->GetKind(), PATH_KIND_STRAIGHT);
    EXPECT_FALSE(Path_Data(path)->GetClosed());
    EXPECT_EQ(self->m_x, 0.0f);
    EXPECT_FLOAT_EQ(self->m_direction, 45.0f);

    // Blocked on the way: no route, the path holds the steps taken.
    EXPECT_EQ(Number("mp_linear_path", {double(path), 100, 0, 10, 0}), 0);
    // With the goal at 100, the step from 20 to 30 would enter the wall, so 20 is the last point
    // taken.
    EXPECT_EQ(PathPoints().back().x, 20.0f);
    // A step size of 0 could make no progress, so the planner answers 0 instead of looping.
    EXPECT_EQ(Number("mp_linear_path", {double(path), 100, 0, 0, 0}), 0);
    EXPECT_EQ(self->m_x, 0.0f);
}

TEST_F(MotionPlanningTest, PotentialPathFailsWhenTooLongOrStuck)
{
    // A post across the straight line: the way round it is longer than the
    // straight distance of 100.
    Make(kWall, 50, -10, 1, 3);
    // The fifth argument is the length factor: 1.02 allows 1.02 * 100 = 102. The planner gives up
    // once the path is longer, and the path keeps the points up to there, hence a length above 102
    // with the result 0.
    EXPECT_EQ(Number("mp_potential_path", {double(path), 100, 0, 5, 1.02, 0}), 0);
    EXPECT_GT(Path_Data(path)->GetLength(), 102.0f);
    EXPECT_EQ(self->m_x, 0.0f);
    // The same detour fits now, as a factor of 2 allows a length of 200.
    EXPECT_EQ(Number("mp_potential_path", {double(path), 100, 0, 5, 2, 0}), 1);
    EXPECT_GT(Path_Data(path)->GetLength(), 102.0f);
    const std::vector<Place> points = PathPoints();
    EXPECT_EQ(points.front().x, 0.0f);
    EXPECT_EQ(points.back().x, 100.0f);
    EXPECT_EQ(self->m_x, 0.0f);
    EXPECT_EQ(self->m_y, 0.0f);

    // Walled in: it stays put past 100 steps, turning on the spot.
    Make(kWall, -100, -100, 20, 20);
    // The distance is 300 and the factor 50, so the length limit of 15000 is far off. A path that
    // doesn't grow has to be ended by the step count instead.
    EXPECT_EQ(Number("mp_potential_path", {double(path), 300, 0, 5, 50, 0}), 0);
    EXPECT_EQ(Path_Data(path)->GetLength(), 0.0f);
    // The start point plus one point for each of the 101 steps. They all lie on the same spot, so
    // the length above stays 0.
    EXPECT_EQ(Path_Data(path)->GetNumberOfPoints(), 1 + 101);
    // Self turned on the spot while planning; its old direction is put back even when no route is
    // found.
    EXPECT_EQ(self->m_direction, 0.0f);
    // A factor below 1 or no step: no route at all.
    EXPECT_EQ(Number("mp_potential_path", {double(path), 300, 0, 5, 0.5, 0}), 0);
    // With no step size the loop could not advance, so this fails up front like the factor below
    // 1.
    EXPECT_EQ(Number("mp_potential_path", {double(path), 300, 0, 0, 2, 0}), 0);
}

TEST_F(MotionPlanningTest, PathFormsReportAPathThatDoesNotExist)
{
    // Path 7 was not created. One argument list serves the four forms, although the fifth value is
    // the checkall or object argument in the linear forms and the length factor in the potential
    // ones.
    for (const char* name : {"mp_linear_path", "mp_linear_path_object", "mp_potential_path",
                             "mp_potential_path_object"}) {
        RValue result{};
        EXPECT_EQ(ReportedError([&] {
                      result = builtins.Call(name, self, nullptr, GameBuiltinCalls::Numbers({7, 10, 0, 5, 2, 0}));
                  }),
                  "Trying to assign to a non-existing path.")
            << name;
    }
    // The grid is a real one with both ends inside it, so the missing path is the one thing left
    // to report.
    const int32_t grid = static_cast<int32_t>(Number("mp_grid_create", {0, 0, 4, 4, 10, 10}));
    EXPECT_EQ(ReportedError([&] { Number("mp_grid_path", {double(grid), 7, 5, 5, 15, 5, 0}); }),
              "Trying to assign to a non-existing path.");
}

class MotionGridTest : public MotionPlanningTest
{
protected:
    // Takes left, top, columns, rows, cell width and cell height. It goes through the builtin, so
    // it returns -1 when the sizes are refused and the error is silenced.
    int32_t Grid(int32_t left, int32_t top, int32_t h, int32_t v, int32_t w, int32_t hgt)
    {
        return static_cast<int32_t>(Number("mp_grid_create", {double(left), double(top), double(h), double(v),
                                                              double(w), double(hgt)}));
    }
    // Answers -1 for a blocked cell, but also for a cell outside the grid or a grid that doesn't
    // exist. Use Blocked below to tell these apart.
    double Cell(int32_t grid, int32_t h, int32_t v) { return Number("mp_grid_get_cell", {double(grid), double(h), double(v)}); }
    // Lists the blocked cells straight from the grid, column by column and top to bottom within a
    // column. Expected lists must be written in that order, for example {1, 2} before {2, 1}. The
    // grid has to exist.
    std::vector<std::pair<int, int>> Blocked(int32_t grid)
    {
        std::vector<std::pair<int, int>> out;
        const CGrid* g = MPGrid_Get(grid);
        for (int h = 0; h < g->m_hcells; ++h)
            for (int v = 0; v < g->m_vcells; ++v)
                if (g->Cell(h, v) == kGridCellBlocked)
                    out.emplace_back(h, v);
        return out;
    }
};

TEST_F(MotionGridTest, CreateRefusesSizesOfZeroOrLess)
{
    // One argument is bad in each of the first four rows. The last has valid sizes, but 65536 *
    // 65536 is 2^32, which wraps to 0 in 32 bits, so the product has to be checked without
    // overflowing.
    const struct
    {
        std::vector<double> args;
        const char* error;
    } cases[] = {
        {{0, 0, 4, 4, 0, 10}, "mp_grid_create() - cellwidth must be above 0, not 0"},
        {{0, 0, 4, 4, 10, -2}, "mp_grid_create() - cellheight must be above 0, not -2"},
        {{0, 0, 0, 4, 10, 10}, "mp_grid_create() - hcells must be above 0, not 0"},
        {{0, 0, 4, -1, 10, 10}, "mp_grid_create() - vcells must be above 0, not -1"},
        {{0, 0, 65536, 65536, 1, 1}, "mp_grid_create() - hcells * vcells is too large (65536 x 65536)"},
    };
    for (const auto& c : cases) {
        RValue result{};
        EXPECT_EQ(ReportedError([&] { result = builtins.Call("mp_grid_create", self, nullptr,
                                                               GameBuiltinCalls::Numbers(c.args)); }),
                  c.error);
        int32_t highest = 0, allocated = 0;
        // A refused grid leaves no trace: no entry is counted and the table has not even been
        // allocated.
        EXPECT_EQ(MPGrid_GetCount(&highest, &allocated), 0);
        EXPECT_EQ(allocated, 0);
    }
    // With errors silenced the builtin goes on to its result: -1.
    EXPECT_TRUE(RaisedWhileSilenced([&] { EXPECT_EQ(Grid(0, 0, 4, 4, 0, 10), -1); }));
}

TEST_F(MotionGridTest, GridsTakeTheFirstEmptyEntry)
{
    EXPECT_EQ(Grid(0, 0, 2, 2, 8, 8), 0);
    EXPECT_EQ(Grid(0, 0, 2, 2, 8, 8), 1);
    // Emptying entry 0 leaves a hole below grid 1. Grid 1 keeps its index, since scripts hold on
    // to that number.
    Number("mp_grid_destroy", {0});
    EXPECT_EQ(Cell(0, 0, 0), -1);
    int32_t highest = 0, allocated = 0;
    // One grid is left, at index 1, in a table that still has two entries. The next create fills
    // the hole at 0 instead of growing the table.
    EXPECT_EQ(MPGrid_GetCount(&highest, &allocated), 1);
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(allocated, 2);
    EXPECT_EQ(Grid(0, 0, 2, 2, 8, 8), 0);
}

TEST_F(MotionGridTest, CellsAndRectangles)
{
    // Five columns and four rows from (100, 50), so the grid spans x 100 to 150 and y 50 to 90.
    // The offset makes a mix-up of room and cell coordinates show.
    const int32_t g = Grid(100, 50, 5, 4, 10, 10);
    Number("mp_grid_add_cell", {double(g), 4, 3});
    // Column 5 is one past the last, and -1 one before the first; both are ignored and don't wrap
    // to another cell.
    Number("mp_grid_add_cell", {double(g), 5, 0});
    Number("mp_grid_add_cell", {double(g), -1, 0});
    EXPECT_EQ(Blocked(g), (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_EQ(Cell(g, 4, 3), -1);
    EXPECT_EQ(Cell(g, 5, 0), -1); // outside: -1 as well
    EXPECT_EQ(Cell(g, 0, 0), 0);
    Number("mp_grid_clear_cell", {double(g), 4, 3});
    EXPECT_TRUE(Blocked(g).empty());

    // Partly left of the grid: from column 0 on.
    Number("mp_grid_add_rectangle", {double(g), 115, 55, 80, 59});
    // The corners came with the larger x first and are sorted: x 80 to 115 gives columns -2 to 1,
    // cut to 0 to 1, and y 55 to 59 gives row 0.
    EXPECT_EQ(Blocked(g), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
    Number("mp_grid_clear_all", {double(g)});
    // Left of the grid by less than a cell: the division truncates to column 0.
    Number("mp_grid_add_rectangle", {double(g), 92, 71, 98, 75});
    // x 92 gives (92 - 100) / 10 = -0.8, truncated to 0, and y 71 gives 21 / 10, row 2.
    EXPECT_EQ(Blocked(g), (std::vector<std::pair<int, int>>{{0, 2}}));
    // Far past the right and bottom edges: up to the last column and row.
    Number("mp_grid_add_rectangle", {double(g), 135, 65, 2000000000, 2000000000});
    // Clears one cell: x 140 to 149 is column 4, y 80 to 89 is row 3.
    Number("mp_grid_clear_rectangle", {double(g), 140, 80, 149, 89});
    // The big rectangle began at column 3, row 1, and was cut at column 4, row 3. That makes six
    // cells; {4, 3} was cleared again, and {0, 2} is still there from before.
    EXPECT_EQ(Blocked(g), (std::vector<std::pair<int, int>>{{0, 2}, {3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 2}}));
    // A grid that does not exist: nothing happens.
    Number("mp_grid_add_rectangle", {9, 0, 0, 500, 500});
    Number("mp_grid_clear_all", {-1});
}

TEST_F(MotionGridTest, PathFromACellToItselfHasTwoPoints)
{
    const int32_t g = Grid(0, 0, 10, 10, 10, 10);
    // Both ends lie in cell (0, 0). The path uses the exact coordinates given, with no cell centre
    // between them.
    EXPECT_EQ(Number("mp_grid_path", {double(g), double(path), 5, 5, 7, 8, 0}), 1);
    ExpectPathPoints({{5, 5}, {7, 8}});
}

TEST_F(MotionGridTest, PathRunsThroughCellCentres)
{
    const int32_t g = Grid(0, 0, 6, 6, 10, 10);
    EXPECT_EQ(Number("mp_grid_path", {double(g), double(path), 2, 3, 38, 7, 0}), 1);
    // The cells run from column 0 to 3 in row 0. The centres of the first and last cell, (5, 5)
    // and (35, 5), give way to the exact start and goal.
    ExpectPathPoints({{2, 3}, {15, 5}, {25, 5}, {38, 7}});

    // With diagonals a free grid is crossed corner to corner.
    EXPECT_EQ(Number("mp_grid_path", {double(g), double(path), 5, 5, 45, 45, 1}), 1);
    ExpectPathPoints({{5, 5}, {15, 15}, {25, 25}, {35, 35}, {45, 45}});
    // Outside the grid, or on a blocked cell: no route, the path stays.
    Number("mp_grid_add_cell", {double(g), 4, 4});
    // Cell (4, 4) holds (45, 45), which is tried as goal and as start. 60 is just past the last
    // cell of a 6 by 10 grid. The start at -1 must be refused although -1 / 10 truncates to 0; the
    // rectangles treat that case differently.
    for (const std::vector<double>& ends : std::vector<std::vector<double>>{
             {5, 5, 45, 45}, {45, 45, 5, 5}, {5, 5, 60, 5}, {-1, 5, 5, 5}, {5, 5, 5, 60}}) {
        EXPECT_EQ(Number("mp_grid_path", {double(g), double(path), ends[0], ends[1], ends[2], ends[3], 1}), 0);
        // The five points are those of the diagonal route found before; a failed search must not
        // clear them.
        EXPECT_EQ(PathPoints().size(), 5u);
    }
    EXPECT_EQ(Number("mp_grid_path", {9, double(path), 5, 5, 15, 5, 1}), 0);
}

// Two cells the same distance from the start may meet across a corner
// whose two cells are blocked; the route never cuts it.
TEST_F(MotionGridTest, DiagonalRoutesNeverCutABlockedCorner)
{
    // Start (4, 1) and goal (3, 3) are two moves apart through (3, 2), but that diagonal passes
    // between the blocked cells (3, 1) and (4, 2). The way round goes over (4, 0), (3, 0) and (2,
    // 0) and comes back to (3, 3) from (2, 2): six moves, so seven points.
    const int32_t g = Grid(0, 0, 6, 6, 10, 10);
    for (auto [h, v] : std::vector<std::pair<int, int>>{{3, 1}, {3, 4}, {4, 2}, {4, 3}})
        Number("mp_grid_add_cell", {double(g), double(h), double(v)});
    EXPECT_EQ(Number("mp_grid_path", {double(g), double(path), 45, 15, 35, 35, 1}), 1);
    const std::vector<Place> points = PathPoints();
    EXPECT_EQ(points.size(), 7u);
    int diagonals = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        // The grid starts at 0 with cells of 10, so dividing by 10 gives the cell back: 45 is
        // column 4.
        const int h0 = static_cast<int>(points[i - 1].x) / 10, v0 = static_cast<int>(points[i - 1].y) / 10;
        const int h1 = static_cast<int>(points[i].x) / 10, v1 = static_cast<int>(points[i].y) / 10;
        // Consecutive points must be neighbouring cells; otherwise the corner check below would
        // look at the wrong two cells.
        ASSERT_LE(std::abs(h1 - h0), 1);
        ASSERT_LE(std::abs(v1 - v0), 1);
        if (h1 != h0 && v1 != v0) {
            ++diagonals;
            // A diagonal move touches two side cells, one sharing the new column and one the new
            // row. Both must be free, not just one.
            EXPECT_EQ(Cell(g, h1, v0), 0) << "corner cut at step " << i;
            EXPECT_EQ(Cell(g, h0, v1), 0) << "corner cut at step " << i;
        }
    }
    // Guards the loop against passing without testing anything: a route with no diagonal would
    // skip every corner check.
    EXPECT_GT(diagonals, 0);
    // The search leaves no distances behind.
    for (int h = 0; h < 6; ++h)
        for (int v = 0; v < 6; ++v)
            EXPECT_TRUE(Cell(g, h, v) == 0 || Cell(g, h, v) == -1);
}

TEST_F(MotionGridTest, InstancesBlockTheCellsTheirBoxesCover)
{
    // Precise masks; they only count where a precise test is asked for.
    world.sprites.sprites[TestCollisionWorld::kSprite].precise = 1;
    // The fake collision world answers no to each precise test, so a result with blocked cells
    // proves that boxes were used, and an empty one that masks were asked.
    world.sprites.preciseAnswer = false;
    const int32_t g = Grid(0, 0, 6, 6, 10, 10);
    Make(kWall, 12, 12);
    // Deactivated instances don't count: the cells at column 4, row 0 stay free.
    Make(kWall, 40, 0)->m_instanceFlags |= INSTANCE_DEACTIVATED;
    // Another object than the one asked for first, so cell (5, 5) must stay free until kThing is
    // added.
    Make(kThing, 50, 50);
    // A box ending on a cell border stays out of the next cell.
    Make(kWall, 0, 40);
    Number("mp_grid_add_instances", {double(g), kWall, 0});
    // The wall at (12, 12) spans 12 to 22 and so covers columns and rows 1 and 2. The one at (0,
    // 40) ends at x 10 and y 50, right on the borders, and covers one cell.
    EXPECT_EQ(Blocked(g), (std::vector<std::pair<int, int>>{{0, 4}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));

    // Precise: only cells the mask meets; these masks meet none.
    Number("mp_grid_clear_all", {double(g)});
    Make(kThing, 30, 30);
    Number("mp_grid_add_instances", {double(g), kThing, 1});
    EXPECT_TRUE(Blocked(g).empty());
    // The counterpart without precise tests: each of the two kThing instances, at (30, 30) and
    // (50, 50), blocks its one cell. This shows that the empty result above came from the masks.
    Number("mp_grid_add_instances", {double(g), kThing, 0});
    EXPECT_EQ(Blocked(g).size(), 2u);
}

TEST_F(MotionGridTest, CopyToADsGridOfTheSameSizeOnly)
{
    const int32_t g = Grid(0, 0, 3, 2, 10, 10);
    Number("mp_grid_add_cell", {double(g), 2, 1});
    // 2 by 3 has as many cells as 3 by 2, so comparing the cell count alone would let it through;
    // width and height must each match.
    const int32_t other = DsGrid_Create(2, 3);
    const int32_t same = DsGrid_Create(3, 2);
    RValue seven{};
    // 7 is a value the copy can't produce, as it writes 0 or -1. A cell that still reads 7 was not
    // touched.
    RValue_FromReal(&seven, 7);
    g_DsGrids.Get(other)->Fill(&seven);
    g_DsGrids.Get(same)->Fill(&seven);

    EXPECT_EQ(ReportedError([&] { Number("mp_grid_to_ds_grid", {double(g), double(other)}); }),
              "Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(g_DsGrids.Get(other)->Cell(x, y)->real, 7.0);
    // In turn: a motion grid that doesn't exist, a ds grid that doesn't exist, and a missing
    // second argument. They share one error text.
    for (std::vector<double> args : {std::vector<double>{9, double(same)}, {double(g), 99}, {double(g)}})
        EXPECT_EQ(ReportedError([&] { Number("mp_grid_to_ds_grid", args); }), "Invalid source or destination grid");

    Number("mp_grid_to_ds_grid", {double(g), double(same)});
    // Blocked cells arrive as -1 and free ones as 0, with columns as x: the blocked cell (2, 1) is
    // x 2, y 1 and not the other way round.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(g_DsGrids.Get(same)->Cell(x, y)->real, x == 2 && y == 1 ? -1.0 : 0.0) << x << "," << y;
    // The fixture's TearDown frees motion grids and paths but not ds grids, so the test destroys
    // its own.
    g_DsGrids.Destroy(other);
    g_DsGrids.Destroy(same);
}

// The registered places of the path and motion-planning builtins: game code
// calls them by these indexes.
TEST(MotionBuiltinRegistration, NamesAndIndexesAreKept)
{
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {19, "path_start"},
        {20, "path_end"},
        {21, "mp_linear_step"},
        {22, "mp_linear_path"},
        {23, "mp_linear_step_object"},
        {24, "mp_linear_path_object"},
        {25, "mp_potential_settings"},
        {26, "mp_potential_step"},
        {27, "mp_potential_path"},
        {28, "mp_potential_step_object"},
        {29, "mp_potential_path_object"},
        {30, "mp_grid_create"},
        {31, "mp_grid_destroy"},
        {32, "mp_grid_clear_all"},
        {33, "mp_grid_clear_cell"},
        {34, "mp_grid_clear_rectangle"},
        {35, "mp_grid_add_cell"},
        {36, "mp_grid_get_cell"},
        {37, "mp_grid_add_rectangle"},
        {38, "mp_grid_add_instances"},
        {39, "mp_grid_path"},
        {40, "mp_grid_draw"},
        {41, "mp_grid_to_ds_grid"},
    };
    // Indexes are given by order of registration, so the table must be empty first; anything left
    // in it would shift them all.
    Function_Clear();
    Builtins_RegisterGame();
    std::vector<std::pair<int32_t, std::string>> dump;
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i) {
        const std::string name = g_pBuiltinFunctions[i].name;
        // Picks by prefix and not from the expected list, so an extra mp_ builtin shows up in the
        // comparison as well as a missing or moved one.
        if (name.rfind("mp_", 0) == 0 || name == "path_start" || name == "path_end")
            dump.emplace_back(i, name);
    }
    EXPECT_EQ(dump, expected);

    // Each place holds the builtin built for it, not a stand-in.
    auto implementation = [](const std::string& name) -> TSLBuiltinFunction {
        // Looks a name up in the two module tables; null means that neither of them provides it.
        for (int32_t i = 0; i < g_PathBuiltinCount; ++i)
            if (name == g_PathBuiltins[i].name)
                return g_PathBuiltins[i].function;
        for (int32_t i = 0; i < g_MotionPlanningBuiltinCount; ++i)
            if (name == g_MotionPlanningBuiltins[i].name)
                return g_MotionPlanningBuiltins[i].function;
        return nullptr;
    };
    for (const auto& [index, name] : dump) {
        ASSERT_NE(implementation(name), nullptr) << name;
        // The name alone would not show that a place calls the right code, so the function
        // pointers are compared too.
        EXPECT_EQ(g_pBuiltinFunctions[index].function, implementation(name)) << name;
    }
    // Places 19 to 41 make 23. As each of them was found in the two tables, an equal total leaves
    // no entry there without a place.
    EXPECT_EQ(g_PathBuiltinCount + g_MotionPlanningBuiltinCount, 23);
    // The function table is global, so it is emptied again for the tests that follow.
    Function_Clear();
}

} // namespace

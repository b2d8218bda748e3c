// Paths: the computed polyline of straight and smooth, open and closed paths,
// positions by fraction, the point operations and transforms, and the path
// table.
#include "tests/support/ScopedTempDir.h"
#include "tests/support/ValueTestSupport.h"
#include "world/paths/Path_Class.h"
#include "world/paths/Path_Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Point
{
    float x, y;
};

// The kind, closing and precision are set before the first point goes in, so the polyline is built
// under the final settings. Precision defaults to 4, the same value a new path has, while closing
// must be stated because a new path starts closed.
CPath MakePath(std::initializer_list<PathPoint> points, uint32_t kind, bool closed, int32_t precision = 4)
{
    CPath path;
    path.SetKind(static_cast<int32_t>(kind));
    path.SetClosed(closed);
    path.SetPrecision(precision);
    for (const PathPoint& p : points)
        path.AddPoint(p.x, p.y, p.speed);
    return path;
}

// Copies only the positions of the computed polyline. The running length and speed held by each
// computed point are dropped, so tests that need those read GetComputedPoint directly.
std::vector<Point> Computed(const CPath& path)
{
    std::vector<Point> out;
    for (int32_t i = 0; i < path.GetComputedCount(); ++i)
        out.push_back({path.GetComputedPoint(i).x, path.GetComputedPoint(i).y});
    return out;
}

std::vector<Point> ControlPoints(const CPath& path)
{
    std::vector<Point> out;
    for (int32_t i = 0; i < path.GetNumberOfPoints(); ++i)
        out.push_back({path.GetPoint(i).x, path.GetPoint(i).y});
    return out;
}

void ExpectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected)
{
    // A size mismatch leaves this helper before the loop can index past the shorter list. It ends
    // only the helper, though: the calling test carries on with its next statement.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << "point " << i;
    }
}

TEST(PathClass, NewPathIsClosedWithPrecisionFourAndSettersClampTheirValues)
{
    CPath path;
    EXPECT_TRUE(path.GetClosed());
    EXPECT_EQ(path.GetPrecision(), 4);
    EXPECT_EQ(path.GetKind(), PATH_KIND_STRAIGHT);
    EXPECT_EQ(path.GetNumberOfPoints(), 0);
    EXPECT_EQ(path.GetLength(), 0.0f);

    const struct
    {
        int32_t asked, stored;
    } precisions[] = {{12, 8}, {8, 8}, {5, 5}, {0, 0}, {-3, 0}};
    // Values inside 0 to 8 are stored as asked and others move to the nearer end: 12 becomes 8 and
    // -3 becomes 0.
    for (const auto& c : precisions) {
        path.SetPrecision(c.asked);
        EXPECT_EQ(path.GetPrecision(), c.stored) << c.asked;
    }
    const struct
    {
        int32_t asked;
        uint32_t stored;
    } kinds[] = {{1, PATH_KIND_SMOOTH}, {2, PATH_KIND_STRAIGHT}, {1, PATH_KIND_SMOOTH}, {-1, PATH_KIND_STRAIGHT}};
    // Smooth is set again before -1 so that the fallback to straight shows as a change. With 2 and
    // -1 back to back, the second could be ignored and still pass.
    for (const auto& c : kinds) {
        path.SetKind(c.asked);
        EXPECT_EQ(path.GetKind(), c.stored) << c.asked;
    }
}

TEST(PathClass, StraightPathLengthCountsTheWayBackWhenClosed)
{
    CPath closed = MakePath({{0, 0, 100}, {100, 0, 50}}, PATH_KIND_STRAIGHT, true);
    // Closing adds the first point again at the end, so two control points give three computed
    // ones. The length is 100 out plus 100 back, and the middle point holds the running length of
    // 100.
    ExpectPoints(Computed(closed), {{0, 0}, {100, 0}, {0, 0}});
    EXPECT_FLOAT_EQ(closed.GetLength(), 200.0f);
    EXPECT_FLOAT_EQ(closed.GetComputedPoint(1).length, 100.0f);

    CPath open = MakePath({{0, 0, 100}, {100, 0, 50}}, PATH_KIND_STRAIGHT, false);
    EXPECT_FLOAT_EQ(open.GetLength(), 100.0f);

    // Positions by fraction, with the speed factor between the two points'.
    const struct
    {
        const CPath* path;
        float t, x, y, speed;
    } cases[] = {
        {&open, 0.25f, 25, 0, 87.5f},   {&open, 0.0f, 0, 0, 100},      {&open, 1.0f, 100, 0, 50},
        {&open, -2.0f, 0, 0, 100},      {&open, 7.0f, 100, 0, 50},     {&closed, 0.75f, 50, 0, 75},
        {&closed, 0.5f, 100, 0, 50},
    };
    // The fraction is of the whole length. On the open path 0.25 is 25 pixels along, with speed
    // 100 + (50 - 100) * 0.25 = 87.5. On the closed one 0.75 is 150 of 200 pixels, halfway back,
    // so x is 50 and the speed lies midway between 50 and 100. Fractions below 0 or above 1 give
    // the ends.
    for (const auto& c : cases) {
        const PathPoint p = c.path->GetPosition(c.t);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.t;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.t;
        EXPECT_FLOAT_EQ(p.speed, c.speed) << c.t;
    }
    // No points at all: the origin at normal speed.
    const PathPoint none = CPath().GetPosition(0.5f);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.speed, 100.0f);
}

// The curve points of the smooth path (0,0), (100,0), (100,100) lie on the
// quadratic Bezier from (50,0) with control (100,0) to (100,50); the fixture
// script evaluates it on its own (with NumPy when installed).
TEST(PathClass, SmoothOpenPathRunsThroughItsBezierPiece)
{
    CPath path = MakePath({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, PATH_KIND_SMOOTH, false);
    const std::vector<Point> points = Computed(path);
    // Four halvings of a 50-pixel piece: 15 curve points between the ends.
    ASSERT_EQ(points.size(), 17u);
    // The two ends are control points, outside the curve. Index 8 is the middle of the 15 curve
    // points, the Bezier at one half: x = 50/4 + 100/2 + 100/4 = 87.5 and y = 50/4 = 12.5.
    ExpectPoints({points.front(), points[8], points.back()}, {{0, 0}, {87.5f, 12.5f}, {100, 100}});

    ScopedTempDir dir;
    const std::string file = dir / "curve.txt";
    {
        // The stream lives in its own block so that it is flushed and closed before the script
        // opens the file.
        std::ofstream out(file);
        // Nine significant digits are enough to write a float and read back the same value, so the
        // text adds no error to the comparison.
        out.precision(9);
        // Leaves out the first and last points, which are control points and not on the curve, so
        // 15 lines are written.
        for (size_t i = 1; i + 1 < points.size(); ++i)
            out << points[i].x << ' ' << points[i].y << '\n';
    }
    // The arguments are the start, control and end of the curve, then the number of halvings,
    // which must match the path's precision of 4, then the file of points to compare.
    const std::string command = std::string("python3 '") + BM_SOURCE_DIR +
                                "/tests/fixtures/paths/quadratic_bezier.py' 50 0 100 0 100 50 4 '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    // Reads until the script closes its output, before pclose waits for it. The exit status is the
    // verdict, and the collected text is shown if it is not 0.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    RecordProperty("bezier_evaluator", output);

    // Without precision the curve points vanish and only the two end points remain, so the path
    // cuts straight past the control point (100,0).
    path.SetPrecision(0);
    ExpectPoints(Computed(path), {{0, 0}, {100, 100}});
}

TEST(PathClass, SmoothPathsOfFewPointsOrNoPrecision)
{
    // Open with two points: straight between them.
    ExpectPoints(Computed(MakePath({{0, 0, 100}, {10, 0, 100}}, PATH_KIND_SMOOTH, false)), {{0, 0}, {10, 0}});
    // Closed: the curve comes back to its first curve point.
    CPath loop = MakePath({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, PATH_KIND_SMOOTH, true, 1);
    // One halving gives one curve point per piece, its middle. The piece around (100,100) runs
    // from (100,50) to (50,50), so its middle is x = 25 + 50 + 12.5 = 87.5 and y = 12.5 + 50 +
    // 12.5 = 75. The fourth point repeats the first to close the loop, and no control point
    // appears.
    ExpectPoints(Computed(loop), {{87.5f, 12.5f}, {87.5f, 75}, {25, 12.5f}, {87.5f, 12.5f}});
    // Closed without precision: no curve point, so nothing to close on.
    loop.SetPrecision(0);
    EXPECT_EQ(loop.GetComputedCount(), 0);
    EXPECT_EQ(loop.GetLength(), 0.0f);
}

TEST(PathClass, PointOutOfRangeIsTheSharedDefault)
{
    CPath path = MakePath({{3, 4, 100}}, PATH_KIND_STRAIGHT, false);
    // Index 1 is the first one past the single point, so it checks the exact upper limit next to
    // the far 99 and the negative -1.
    for (int32_t i : {99, 1, -1}) {
        const PathPoint& p = path.GetPoint(i);
        EXPECT_EQ(p.x, 0.0f) << i;
        EXPECT_EQ(p.y, 0.0f) << i;
        EXPECT_EQ(p.speed, 1.0f) << i;
        // Comparing addresses shows that all paths hand out one shared object. It must outlive the
        // temporary path made here, or the reference would dangle. Its speed of 1 also tells it
        // apart from a point at normal speed 100.
        EXPECT_EQ(&p, &CPath().GetPoint(0)) << i;
    }
    EXPECT_EQ(path.GetPoint(0).x, 3.0f);
}

TEST(PathClass, PointEditsIgnoreIndexesOutOfRangeAndRecompute)
{
    CPath path = MakePath({{0, 0, 100}, {10, 0, 100}}, PATH_KIND_STRAIGHT, false);
    // With two points, index 3 lies beyond the end and -1 before the start. The edits that follow
    // use index 2, the first without a point. All four must leave the list as it was.
    path.InsertPoint(3, 1, 1, 100);
    path.InsertPoint(-1, 1, 1, 100);
    path.ChangePoint(2, 1, 1, 100);
    path.DeletePoint(2);
    ExpectPoints(ControlPoints(path), {{0, 0}, {10, 0}});
    path.InsertPoint(1, 0, 10, 100);
    // The points are now (0,0), (0,10), (10,0): 10 down, then a diagonal of sqrt(100 + 100).
    // Moving the last to (0,0) makes it 10 + 10, and deleting the first leaves 10, so each edit
    // must have recomputed the length.
    EXPECT_FLOAT_EQ(path.GetLength(), 10.0f + std::sqrt(200.0f));
    path.ChangePoint(2, 0, 0, 100);
    EXPECT_FLOAT_EQ(path.GetLength(), 20.0f);
    path.DeletePoint(0);
    EXPECT_FLOAT_EQ(path.GetLength(), 10.0f);
    path.Clear();
    EXPECT_EQ(path.GetComputedCount(), 0);
    EXPECT_EQ(path.GetLength(), 0.0f);
    // A new path is closed, so this shows that Clear empties the points without going back to the
    // starting settings.
    EXPECT_FALSE(path.GetClosed());
}

// Points added one by one to an open straight path extend the polyline; a
// full recomputation finds the same lengths.
TEST(PathClass, PointsAppendedOneByOneGiveTheLengthsOfAFullComputation)
{
    CPath path = MakePath({}, PATH_KIND_STRAIGHT, false);
    for (int i = 0; i < 50; ++i)
        path.AddPoint(static_cast<float>(i * i) * 0.37f, static_cast<float>(i) * 1.3f, 100);
    // The lengths are saved before Compute replaces them. The comparison below is exact, not
    // within a tolerance, so growing and recomputing have to sum the uneven segments with the same
    // rounding.
    std::vector<float> grown;
    for (int32_t i = 0; i < path.GetComputedCount(); ++i)
        grown.push_back(path.GetComputedPoint(i).length);
    path.Compute();
    ASSERT_EQ(path.GetComputedCount(), static_cast<int32_t>(grown.size()));
    for (int32_t i = 0; i < path.GetComputedCount(); ++i)
        EXPECT_EQ(path.GetComputedPoint(i).length, grown[static_cast<size_t>(i)]) << i;
}

TEST(PathClass, TransformsWorkAboutTheCentreOfTheControlPoints)
{
    using Transform = void (*)(CPath&);
    // Flip mirrors y about 5, so 0 becomes 10. Scale works from the centre: x = 10 + (0 - 10) * 2
    // = -10 and y = 5 + (0 - 5) * 3 = -10. Rotate by 90 turns the offset (-10,-5) into (-5,10),
    // counter-clockwise on a screen whose y runs down. Appending a path to itself must stop after
    // the three original points, though the list grows meanwhile.
    const struct
    {
        const char* name;
        Transform transform;
        std::vector<Point> expected;
    } cases[] = {
        // Box (0,0)-(20,10): centre (10, 5).
        {"flip", [](CPath& p) { p.Flip(); }, {{0, 10}, {20, 10}, {20, 0}}},
        {"mirror", [](CPath& p) { p.Mirror(); }, {{20, 0}, {0, 0}, {0, 10}}},
        {"scale", [](CPath& p) { p.Scale(2, 3); }, {{-10, -10}, {30, -10}, {30, 20}}},
        {"rotate", [](CPath& p) { p.Rotate(90); }, {{5, 15}, {5, -5}, {15, -5}}},
        {"shift", [](CPath& p) { p.Shift(1, -1); }, {{1, -1}, {21, -1}, {21, 9}}},
        {"reverse", [](CPath& p) { p.Reverse(); }, {{20, 10}, {20, 0}, {0, 0}}},
        {"append itself", [](CPath& p) { p.Append(&p); },
         {{0, 0}, {20, 0}, {20, 10}, {0, 0}, {20, 0}, {20, 10}}},
        {"append nothing", [](CPath& p) { p.Append(nullptr); }, {{0, 0}, {20, 0}, {20, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPath path = MakePath({{0, 0, 100}, {20, 0, 100}, {20, 10, 100}}, PATH_KIND_STRAIGHT, false);
        c.transform(path);
        ExpectPoints(ControlPoints(path), c.expected);
        // For an open straight path the polyline equals the control points, so this fails if a
        // transform moves the points without recomputing.
        ExpectPoints(Computed(path), c.expected);
    }
    // Both start at 1 so that the zeros prove Center writes its outputs even for a path without
    // points.
    float cx = 1, cy = 1;
    CPath().Center(cx, cy);
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cy, 0.0f);
    CPath one = MakePath({{4, 4, 100}}, PATH_KIND_STRAIGHT, false);
    one.Reverse();
    EXPECT_EQ(one.GetNumberOfPoints(), 1);
}

TEST(PathClass, AssignCopiesSettingsAndPoints)
{
    // Kind, closing and precision all differ from those of a new path, so a setting left out of
    // the copy shows up. Two open smooth points are joined straight, which gives the 3-4-5 length
    // of 5 below.
    const CPath source = MakePath({{1, 2, 30}, {4, 6, 70}}, PATH_KIND_SMOOTH, false, 6);
    CPath copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.GetKind(), PATH_KIND_SMOOTH);
    EXPECT_FALSE(copy.GetClosed());
    EXPECT_EQ(copy.GetPrecision(), 6);
    ExpectPoints(ControlPoints(copy), {{1, 2}, {4, 6}});
    EXPECT_EQ(copy.GetPoint(1).speed, 70.0f);
    EXPECT_FLOAT_EQ(copy.GetLength(), 5.0f);
}

class PathTable : public ::testing::Test
{
protected:
    // The path table is global. Emptying it after each test lets the next one count its indexes
    // from 0 again.
    void TearDown() override { Path_FreeAll(); }
};

TEST_F(PathTable, AddedPathsAreNamedAfterTheirIndexAndSlotsAreNeverReused)
{
    EXPECT_EQ(Path_Add(), 0);
    EXPECT_EQ(Path_Add(), 1);
    EXPECT_STREQ(Path_Name(1), "__newpath1");
    EXPECT_EQ(Path_Find("__newpath1"), 1);
    EXPECT_TRUE(Path_Delete(0));
    EXPECT_FALSE(Path_Delete(0));
    EXPECT_FALSE(Path_Exists(0));
    EXPECT_EQ(Path_Data(0), nullptr);
    EXPECT_STREQ(Path_Name(0), "<undefined>");
    EXPECT_STREQ(Path_Name(7), "<undefined>");
    EXPECT_EQ(Path_Find("__newpath0"), -1);
    EXPECT_EQ(Path_Find(nullptr), -1);
    // Slot 0 is free, yet the new path gets index 2, so an index kept from a deleted path cannot
    // come to mean another. The count of 2 covers the living paths 1 and 2, not the slots.
    EXPECT_EQ(Path_Add(), 2);
    EXPECT_EQ(Path_Count(), 2);
    Path_FreeAll();
    EXPECT_EQ(Path_Count(), 0);
    EXPECT_FALSE(Path_Exists(1));
}

TEST_F(PathTable, DuplicateAndAssignCopyPaths)
{
    const int32_t source = Path_Add();
    Path_Data(source)->AddPoint(0, 0, 100);
    Path_Data(source)->AddPoint(30, 40, 100);
    EXPECT_EQ(Path_Duplicate(9), -1);
    const int32_t copy = Path_Duplicate(source);
    EXPECT_EQ(copy, 1);
    EXPECT_STREQ(Path_Name(copy), "__newpath1");
    // The points are 50 apart (30 and 40 along the axes), and the path is closed as new ones are,
    // so the length is 50 out and 50 back.
    EXPECT_FLOAT_EQ(Path_Data(copy)->GetLength(), 100.0f);

    // Assigning into a deleted slot makes a path there again.
    EXPECT_TRUE(Path_Delete(copy));
    EXPECT_TRUE(Path_Assign(copy, source));
    ASSERT_TRUE(Path_Exists(copy));
    EXPECT_EQ(Path_Data(copy)->GetNumberOfPoints(), 2);
    // Index 5 lies past the end of the table. Neither a target nor a source there is accepted;
    // only a slot that was once given out, such as the deleted one above, can be filled again.
    EXPECT_FALSE(Path_Assign(5, source));
    EXPECT_FALSE(Path_Assign(source, 5));
    EXPECT_EQ(ReportedError([&] { EXPECT_FALSE(Path_Assign(source, source)); }),
              "ERROR: Can not assign a path to itself!");
    EXPECT_EQ(Path_Data(source)->GetNumberOfPoints(), 2);
}

} // namespace

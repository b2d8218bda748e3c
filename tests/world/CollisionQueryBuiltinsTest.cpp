// The collision and geometry query builtins: searches against a brute-force
// geometric oracle on random scenes, the list variants, and the geometry
// and distance rules.
#include "runner/Run/Run_CommandQuery.h"
#include "runtime/Code/ReportError.h"
#include "runtime/Object/CInstance.h"
#include "runtime/Support/Support_DsList.h"
#include "runtime/Support/Support_DsTables.h"
#include "runtime/Function/Function_DsList.h"
#include "tests/support/ValueTestSupport.h"
#include "tests/world/GameBuiltinCalls.h"
#include "tests/world/TestCollisionWorld.h"
#include "world/Geometry/Geometry.h"
#include "world/Instance/InstanceMotion.h"
#include "world/Object/BoundingBox.h"
#include "world/Room/CRoom.h"
#include "world/Room/Room_Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>

namespace
{
constexpr int32_t kRock = 0;
constexpr int32_t kTree = 1;
constexpr int32_t kSelfObject = 2;
constexpr int32_t kNoone = -4;

RValue Real(double v)
{
    RValue r;
    RValue_FromReal(&r, v);
    return r;
}

bool IsReference(const RValue& v)
{
    return RValue_GetKind(&v) == VALUE_REF;
}

int32_t RefId(const RValue& v)
{
    return static_cast<int32_t>(v.v64 & 0xFFFFFFFF);
}

// A running room with self (object 2) far from everything at (-500, -500);
// instances have 10 x 10 boxes from their positions.
class CollisionQueryBuiltinsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousRoom = Run_CurrentRoom;
        Run_CurrentRoom = &room;
        world.room = &room;
        self = world.Make(kSelfObject, -500, -500);
    }
    void TearDown() override
    {
        DS_FreeAll();
        Run_CurrentRoom = m_previousRoom;
    }

    std::vector<int32_t> ListIds(int32_t list)
    {
        std::vector<int32_t> ids;
        CDS_List* l = DsList_Get(list);
        for (int32_t i = 0; i < l->Size(); ++i)
        {
            EXPECT_TRUE(IsReference(*l->GetItem(i)));
            ids.push_back(RefId(*l->GetItem(i)));
        }
        return ids;
    }

    CRoom room;
    CRoom* m_previousRoom = nullptr;
    TestCollisionWorld world{3};
    GameBuiltinCalls builtins;
    CInstance* self = nullptr;
};

// What the oracle says of one instance against one query shape: a hit, a
// miss, or too near the edge to say (pixel rounding decides there).
enum class Verdict
{
    Hit,
    Miss,
    Unsure,
};

constexpr float kMargin = 1.5f;

struct Box
{
    float left;
    float top;
    float right;
    float bottom;

    Box Grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
};

Verdict Decide(bool hitsShrunk, bool hitsGrown)
{
    if (hitsShrunk)
        return Verdict::Hit;
    return hitsGrown ? Verdict::Unsure : Verdict::Miss;
}

bool PointIn(const Box& b, float x, float y)
{
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

bool RectTouches(const Box& b, float x1, float y1, float x2, float y2)
{
    return std::min(x1, x2) <= b.right && std::max(x1, x2) >= b.left && std::min(y1, y2) <= b.bottom &&
           std::max(y1, y2) >= b.top;
}

// The ellipse inscribed in (x1, y1)-(x2, y2) reaches the box: its value is
// smallest at the box point nearest the centre on each axis.
bool EllipseTouches(const Box& b, float x1, float y1, float x2, float y2)
{
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double rx = std::fabs(x2 - x1) / 2.0;
    const double ry = std::fabs(y2 - y1) / 2.0;
    const double nx = std::clamp(cx, static_cast<double>(b.left), static_cast<double>(b.right));
    const double ny = std::clamp(cy, static_cast<double>(b.top), static_cast<double>(b.bottom));
    const double dx = (nx - cx) / rx;
    const double dy = (ny - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Clips the segment to the box (Liang-Barsky).
bool SegmentTouches(const Box& b, float x1, float y1, float x2, float y2)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.left, b.right - x1, y1 - b.top, b.bottom - y1};
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0.0)
        {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

enum class Shape
{
    Point,
    Rectangle,
    Circle,
    Ellipse,
    Line,
};

struct Query
{
    Shape shape;
    float a[4];
};

template <typename Touches>
Verdict Judge(const Box& box, Touches&& touches)
{
    return Decide(touches(box.Grown(-kMargin)), touches(box.Grown(kMargin)));
}

Verdict Oracle(const Box& box, const Query& q)
{
    const float* a = q.a;
    switch (q.shape)
    {
    case Shape::Point:
        return Judge(box, [&](const Box& b) { return PointIn(b, a[0], a[1]); });
    case Shape::Rectangle:
        return Judge(box, [&](const Box& b) { return RectTouches(b, a[0], a[1], a[2], a[3]); });
    case Shape::Circle:
        return Judge(box, [&](const Box& b)
                     { return EllipseTouches(b, a[0] - a[2], a[1] - a[2], a[0] + a[2], a[1] + a[2]); });
    case Shape::Ellipse:
        return Judge(box, [&](const Box& b) { return EllipseTouches(b, a[0], a[1], a[2], a[3]); });
    case Shape::Line:
        return Judge(box, [&](const Box& b) { return SegmentTouches(b, a[0], a[1], a[2], a[3]); });
    }
    return Verdict::Unsure;
}

// The list builtin of the shape, with the query's arguments, object filter,
// no precise test and notme.
RValue RunListQuery(const GameBuiltinCalls& builtins, CInstance* self, const Query& q, int32_t filter, int32_t list)
{
    const float* a = q.a;
    switch (q.shape)
    {
    case Shape::Point:
        return builtins.Call("collision_point_list", self, nullptr,
                             {Real(a[0]), Real(a[1]), Real(filter), Real(0), Real(1), Real(list), Real(0)});
    case Shape::Circle:
        return builtins.Call("collision_circle_list", self, nullptr,
                             {Real(a[0]), Real(a[1]), Real(a[2]), Real(filter), Real(0), Real(1), Real(list), Real(0)});
    default:
        break;
    }
    const char* name = q.shape == Shape::Rectangle ? "collision_rectangle_list"
                       : q.shape == Shape::Ellipse ? "collision_ellipse_list"
                                                   : "collision_line_list";
    return builtins.Call(name, self, nullptr,
                         {Real(a[0]), Real(a[1]), Real(a[2]), Real(a[3]), Real(filter), Real(0), Real(1), Real(list), Real(0)});
}

RValue RunSingleQuery(const GameBuiltinCalls& builtins, CInstance* self, const Query& q, int32_t filter)
{
    const float* a = q.a;
    switch (q.shape)
    {
    case Shape::Point:
        return builtins.Call("collision_point", self, nullptr, {Real(a[0]), Real(a[1]), Real(filter), Real(0), Real(1)});
    case Shape::Circle:
        return builtins.Call("collision_circle", self, nullptr,
                             {Real(a[0]), Real(a[1]), Real(a[2]), Real(filter), Real(0), Real(1)});
    default:
        break;
    }
    const char* name = q.shape == Shape::Rectangle ? "collision_rectangle"
                       : q.shape == Shape::Ellipse ? "collision_ellipse"
                                                   : "collision_line";
    return builtins.Call(name, self, nullptr,
                         {Real(a[0]), Real(a[1]), Real(a[2]), Real(a[3]), Real(filter), Real(0), Real(1)});
}

// A 10 x 10 box turned by angle degrees (counter-clockwise on screen)
// about its origin (x, y), grown by `by` on every side.
struct TurnedBox
{
    float x;
    float y;
    float angle;

    // Frame coordinates of a room point.
    void ToLocal(float px, float py, float* lx, float* ly) const
    {
        const float a = angle * 3.14159265f / 180.0f;
        const float dx = px - x;
        const float dy = py - y;
        *lx = dx * std::cos(a) - dy * std::sin(a);
        *ly = dx * std::sin(a) + dy * std::cos(a);
    }
    void Corners(float by, float cx[4], float cy[4]) const
    {
        const float a = angle * 3.14159265f / 180.0f;
        const float lx[4] = {-by, 10 + by, 10 + by, -by};
        const float ly[4] = {-by, -by, 10 + by, 10 + by};
        for (int k = 0; k < 4; ++k)
        {
            cx[k] = x + lx[k] * std::cos(a) + ly[k] * std::sin(a);
            cy[k] = y - lx[k] * std::sin(a) + ly[k] * std::cos(a);
        }
    }
};

bool TurnedContains(const TurnedBox& t, float by, float px, float py)
{
    float lx = 0;
    float ly = 0;
    t.ToLocal(px, py, &lx, &ly);
    return lx >= -by && lx <= 10 + by && ly >= -by && ly <= 10 + by;
}

// Separating axes between the turned box and an axis-aligned rectangle.
bool TurnedMeetsRect(const TurnedBox& t, float by, float x1, float y1, float x2, float y2)
{
    float cx[4];
    float cy[4];
    t.Corners(by, cx, cy);
    const float rx[4] = {std::min(x1, x2), std::max(x1, x2), std::max(x1, x2), std::min(x1, x2)};
    const float ry[4] = {std::min(y1, y2), std::min(y1, y2), std::max(y1, y2), std::max(y1, y2)};
    const float axes[4][2] = {{1, 0}, {0, 1}, {cx[1] - cx[0], cy[1] - cy[0]}, {cx[3] - cx[0], cy[3] - cy[0]}};
    for (const auto& axis : axes)
    {
        float tMin = 1e30f;
        float tMax = -1e30f;
        float rMin = 1e30f;
        float rMax = -1e30f;
        for (int k = 0; k < 4; ++k)
        {
            const float tp = cx[k] * axis[0] + cy[k] * axis[1];
            const float rp = rx[k] * axis[0] + ry[k] * axis[1];
            tMin = std::min(tMin, tp);
            tMax = std::max(tMax, tp);
            rMin = std::min(rMin, rp);
            rMax = std::max(rMax, rp);
        }
        if (tMax < rMin || rMax < tMin)
            return false;
    }
    return true;
}

Verdict TurnedOracle(const TurnedBox& t, const Query& q)
{
    const float* a = q.a;
    if (q.shape == Shape::Point)
        return Decide(TurnedContains(t, -kMargin, a[0], a[1]), TurnedContains(t, kMargin, a[0], a[1]));
    return Decide(TurnedMeetsRect(t, -kMargin, a[0], a[1], a[2], a[3]),
                  TurnedMeetsRect(t, kMargin, a[0], a[1], a[2], a[3]));
}

Query RandomQuery(std::mt19937& rng, Shape shape)
{
    std::uniform_real_distribution<float> pos(-20.0f, 320.0f);
    std::uniform_real_distribution<float> size(2.0f, 60.0f);
    Query q{shape, {pos(rng), pos(rng), 0, 0}};
    if (shape == Shape::Circle)
        q.a[2] = size(rng);
    else if (shape != Shape::Point)
    {
        q.a[2] = q.a[0] + size(rng) * (rng() % 2 ? 1.0f : -1.0f);
        q.a[3] = q.a[1] + size(rng) * (rng() % 2 ? 1.0f : -1.0f);
    }
    return q;
}
} // namespace

TEST_F(CollisionQueryBuiltinsTest, SearchesAgreeWithAGeometricOracleOnRandomScenes)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0.0f, 300.0f);
    for (int32_t i = 0; i < 120; ++i)
    {
        CInstance* made = world.Make(i % 3 == 0 ? kRock : kTree, pos(rng), pos(rng));
        made->m_imageXScale = 0.5f + static_cast<float>(i % 5) * 0.5f;
        made->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(made);
    }
    const Shape shapes[] = {Shape::Point, Shape::Rectangle, Shape::Circle, Shape::Ellipse, Shape::Line};
    const int32_t filters[] = {COLLISION_FILTER_ALL, kRock, kTree};
    int32_t compared = 0;
    int32_t withHits = 0;
    for (int32_t round = 0; round < 600; ++round)
    {
        const Query q = RandomQuery(rng, shapes[round % 5]);
        const int32_t filter = filters[round % 3];
        std::set<int32_t> expected;
        bool sure = true;
        for (auto& instance : world.instances)
        {
            CInstance* i = instance.get();
            if (i == self || (filter != COLLISION_FILTER_ALL && i->m_objectIndex != filter))
                continue;
            BoundingBox_Refresh(i);
            const Verdict v = Oracle({i->m_bboxLeft, i->m_bboxTop, i->m_bboxRight, i->m_bboxBottom}, q);
            sure = sure && v != Verdict::Unsure;
            if (v == Verdict::Hit)
                expected.insert(i->m_id);
        }
        if (!sure)
            continue;
        ++compared;
        withHits += expected.empty() ? 0 : 1;
        const int32_t list = DsList_CreateIndex();
        const RValue count = RunListQuery(builtins, self, q, filter, list);
        const std::vector<int32_t> found = ListIds(list);
        ASSERT_EQ(count.real, static_cast<double>(found.size())) << round;
        ASSERT_EQ(std::set<int32_t>(found.begin(), found.end()), expected) << "round " << round;
        ASSERT_EQ(found.size(), expected.size()) << "no instance twice, round " << round;

        const RValue single = RunSingleQuery(builtins, self, q, filter);
        if (expected.empty())
            ASSERT_EQ(single.real, kNoone) << round;
        else
            ASSERT_TRUE(IsReference(single) && expected.count(RefId(single)) == 1) << round;
    }
    // The comparison must have decided most queries, and found instances
    // in a good share of them.
    EXPECT_GT(compared, 300);
    EXPECT_GT(withHits, 100);
}

TEST_F(CollisionQueryBuiltinsTest, TurnedBoxesAgreeWithTheOracleForPointsAndRectangles)
{
    constexpr int32_t kTurnedSprite = 2;
    world.sprites.Add(kTurnedSprite, 0, 0, 9, 9).rotatedRect = 1;
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> pos(0.0f, 300.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::vector<TurnedBox> boxes;
    for (int32_t i = 0; i < 80; ++i)
    {
        CInstance* made = world.Make(kTree, pos(rng), pos(rng));
        made->m_spriteIndex = kTurnedSprite;
        made->m_imageAngle = turn(rng);
        made->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(made);
        boxes.push_back({made->m_x, made->m_y, made->m_imageAngle});
    }
    int32_t compared = 0;
    int32_t withHits = 0;
    for (int32_t round = 0; round < 600; ++round)
    {
        const Query q = RandomQuery(rng, round % 2 == 0 ? Shape::Point : Shape::Rectangle);
        std::set<int32_t> expected;
        bool sure = true;
        for (size_t i = 0; i < boxes.size() && sure; ++i)
        {
            const Verdict v = TurnedOracle(boxes[i], q);
            sure = v != Verdict::Unsure;
            if (v == Verdict::Hit)
                expected.insert(world.instances[i + 1]->m_id);
        }
        if (!sure)
            continue;
        ++compared;
        withHits += expected.empty() ? 0 : 1;
        const int32_t list = DsList_CreateIndex();
        RunListQuery(builtins, self, q, kTree, list);
        const std::vector<int32_t> found = ListIds(list);
        ASSERT_EQ(std::set<int32_t>(found.begin(), found.end()), expected) << "round " << round;
    }
    EXPECT_GT(compared, 300);
    EXPECT_GT(withHits, 60);
}

TEST_F(CollisionQueryBuiltinsTest, ListVariantsAppendReferencesAfterExistingElementsNearestFirstWhenOrdered)
{
    CInstance* far = world.Make(kRock, 80, 0);
    CInstance* near = world.Make(kRock, 20, 0);
    CInstance* middle = world.Make(kRock, 50, 0);
    const int32_t list = DsList_CreateIndex();
    RValue earlier = Real(7);
    DsList_Get(list)->Add(&earlier);

    // The rectangle's centre is (0, 5).
    const RValue count = builtins.Call("collision_rectangle_list", self, nullptr,
                                       {Real(-100), Real(0), Real(100), Real(10), Real(kRock), Real(0), Real(1), Real(list),
                                        Real(1)});
    EXPECT_EQ(count.real, 3.0) << "only the new entries count";
    CDS_List* l = DsList_Get(list);
    ASSERT_EQ(l->Size(), 4);
    EXPECT_EQ(l->GetItem(0)->real, 7.0);
    const std::vector<int32_t> expected = {near->m_id, middle->m_id, far->m_id};
    for (int32_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(IsReference(*l->GetItem(i + 1)));
        EXPECT_EQ(RefId(*l->GetItem(i + 1)), expected[i]);
    }

    // Unordered, they come in search order; the line orders from its start.
    const int32_t fromEnd = DsList_CreateIndex();
    builtins.Call("collision_line_list", self, nullptr,
                  {Real(100), Real(5), Real(0), Real(5), Real(kRock), Real(0), Real(1), Real(fromEnd), Real(1)});
    EXPECT_EQ(ListIds(fromEnd), (std::vector<int32_t>{far->m_id, middle->m_id, near->m_id}));
    const int32_t unordered = DsList_CreateIndex();
    builtins.Call("collision_line_list", self, nullptr,
                  {Real(100), Real(5), Real(0), Real(5), Real(kRock), Real(0), Real(1), Real(unordered), Real(0)});
    EXPECT_EQ(ListIds(unordered), (std::vector<int32_t>{far->m_id, near->m_id, middle->m_id}));
}

TEST_F(CollisionQueryBuiltinsTest, PlaceAndPositionListsAndAMissingList)
{
    CInstance* a = world.Make(kTree, 3, 0);
    CInstance* b = world.Make(kTree, -4, 2);
    Instance_SetPosition(self, 0, 0);
    const int32_t list = DsList_CreateIndex();
    EXPECT_EQ(builtins.Call("instance_place_list", self, nullptr, {Real(0), Real(0), Real(kTree), Real(list), Real(1)}).real,
              2.0);
    EXPECT_EQ(ListIds(list), (std::vector<int32_t>{a->m_id, b->m_id}));

    const RValue place = builtins.Call("instance_place", self, nullptr, {Real(0), Real(0), Real(kTree)});
    EXPECT_TRUE(IsReference(place));
    EXPECT_EQ(builtins.Number("instance_place", self, {500, 500, kTree}), kNoone);

    // Registered with four arguments: the ordered flag may be left out.
    const int32_t positions = DsList_CreateIndex();
    EXPECT_EQ(builtins.Call("instance_position_list", self, nullptr, {Real(5), Real(5), Real(kTree), Real(positions)}).real,
              2.0);
    EXPECT_EQ(RefId(builtins.Call("instance_position", self, nullptr, {Real(11), Real(5), Real(kTree)})), a->m_id);

    std::string error;
    RValue result = Real(-1);
    error = ReportedError(
        [&] { result = builtins.Call("collision_point_list", self, nullptr,
                                     {Real(5), Real(5), Real(kTree), Real(0), Real(1), Real(999), Real(0)}); });
    EXPECT_EQ(error, "Data structure with index does not exist.");
}

TEST_F(CollisionQueryBuiltinsTest, SelfAndOtherAreNoObjectForTheSearches)
{
    Instance_SetPosition(self, 0, 0);
    world.Make(kTree, 0, 0);
    EXPECT_EQ(builtins.Number("collision_point", self, {5, 5, -1, 0, 0}), kNoone);
    EXPECT_EQ(builtins.Number("collision_point", self, {5, 5, -3, 0, 1}) == kNoone, false);
    EXPECT_EQ(builtins.Number("collision_point", self, {5, 5, 999, 0, 0}), kNoone);
}

TEST_F(CollisionQueryBuiltinsTest, PlaceSnappedTestsEachAxisWithinAThousandth)
{
    struct Case
    {
        float x;
        float y;
        double hsnap;
        double vsnap;
        double expected;
    } const cases[] = {
        {32.0005f, 3.0f, 16, 0, 1}, {32.002f, 3.0f, 16, 0, 0}, {24.0f, 3.0f, 16, 0, 0},
        {48.0f, 20.0f, 16, 8, 0},   {48.0f, 24.0f, 16, 8, 1},  {7.0f, 9.0f, 0, -3, 1},
        {-32.0f, 0.0f, 16, 16, 1},
    };
    for (const Case& c : cases)
    {
        Instance_SetPosition(self, c.x, c.y);
        EXPECT_EQ(builtins.Number("place_snapped", self, {c.hsnap, c.vsnap}), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(CollisionQueryBuiltinsTest, DistancesMeasureBetweenBoxes)
{
    Instance_SetPosition(self, 0, 0);
    EXPECT_EQ(builtins.Number("distance_to_object", self, {kSelfObject}), 1000000.0) << "self alone";
    EXPECT_EQ(builtins.Number("distance_to_object", self, {kTree}), 1000000.0) << "no instances";
    world.Make(kTree, 40, 0);
    world.Make(kTree, 13, 14);
    EXPECT_DOUBLE_EQ(builtins.Number("distance_to_object", self, {kTree}), 5.0);
    world.Make(kRock, 5, 5);
    EXPECT_EQ(builtins.Number("distance_to_object", self, {kRock}), 0.0) << "overlapping";

    EXPECT_EQ(builtins.Number("distance_to_point", self, {5, 5}), 0.0);
    EXPECT_DOUBLE_EQ(builtins.Number("distance_to_point", self, {13, 14}), 5.0);
    EXPECT_DOUBLE_EQ(builtins.Number("distance_to_point", self, {-3, 5}), 3.0);
}

TEST(GeometryBuiltins, PointAndRectangleTestsOnTables)
{
    GameBuiltinCalls builtins;
    struct Case
    {
        const char* name;
        std::vector<double> args;
        double expected;
    } const cases[] = {
        {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {10, 0, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0},
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {6, 6, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0},
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {10, 10, 2, 2, 0, 0, 20, 20}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 11, 0, 20, 10}, 0},
        {"rectangle_in_rectangle", {-5, 4, 25, 6, 0, 0, 20, 20}, 2},
        {"rectangle_in_rectangle", {0, 0, 30, 30, 10, 10, 20, 20}, 2},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {4, 4, 8, 8, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {20, 20, 30, 30, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_triangle", {-5, 2, 20, 3, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {6, 6, 9, 9, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
        {"rectangle_in_circle", {4, -1, 10, 1, 0, 0, 5}, 2},
        {"rectangle_in_circle", {4, 4, 10, 10, 0, 0, 5}, 0},
        {"rectangle_in_circle", {-10, -10, 10, 10, 0, 0, 5}, 2},
    };
    for (const Case& c : cases)
    {
        std::string args;
        for (double a : c.args)
            args += std::to_string(a) + " ";
        EXPECT_EQ(builtins.Number(c.name, nullptr, c.args), c.expected) << c.name << " " << args;
    }
}

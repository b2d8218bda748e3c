/*
 * Checks how an instance's bounding box is worked out and how the collision tests for instances,
 * points, rectangles, lines and ellipses use it. The fixture places instances whose mask sizes
 * come from its own sprite table, then compares boxes and hits with values worked out by hand.
 * Most cases turn on the far edge, which depends on g_Options.wholePixelBoundingBoxes. The box is
 * kept on the instance, so a test that switches this option on an instance already in use marks
 * its box dirty first. The last tests check OrientedBox and the triangle test on bare coordinates,
 * without instances.
 */
#include "runtime/objects/CInstance.h"
#include "tests/world/TestMaskSprites.h"
#include "world/geometry/Geometry.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/InstanceCollision.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t kNoObject = 9999;
constexpr int32_t kSquare = 0; // 16 x 16 mask, origin (0, 0)

// Calls Compute_BoundingBox directly, so a scale or angle written straight to the fields shows up
// although nobody set the dirty flag.
std::array<float, 4> BoxOf(CInstance& i)
{
    Compute_BoundingBox(&i, false);
    return {i.m_bboxLeft, i.m_bboxTop, i.m_bboxRight, i.m_bboxBottom};
}

class BoundingBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { sprites.Add(kSquare, 0, 0, 15, 15); }

    // Each instance lives in its own heap block, so a returned reference stays valid when a later
    // call makes the vector grow. They all get id 100001, so tests tell them apart by address
    // alone.
    CInstance& At(float x, float y, int32_t sprite = kSquare)
    {
        instances.push_back(std::make_unique<CInstance>(x, y, 100001, kNoObject, false));
        PlaceWithSprite(*instances.back(), sprite, x, y);
        return *instances.back();
    }

    std::vector<std::unique_ptr<CInstance>> instances;

    TestMaskSprites sprites;
};
} // namespace

TEST_F(BoundingBoxTest, DefaultAndInclusiveBoxes)
{
    CInstance& i = At(10, 20);
    // The mask's last column is 15 and covers a full pixel, so the right edge is 10 + 15 + 1 = 26.
    EXPECT_EQ(BoxOf(i), (std::array<float, 4>{10, 20, 26, 36}));
    EXPECT_EQ(i.m_instanceFlags & INSTANCE_BBOX_DIRTY, 0u);
    i.m_imageXScale = -1.0f;
    // A scale of -1 mirrors the box about the origin at x = 10, giving 10 - 16 = -6 on the left;
    // the edges still come out in ascending order.
    EXPECT_EQ(BoxOf(i), (std::array<float, 4>{-6, 20, 10, 36}));

    g_Options.wholePixelBoundingBoxes = 1;
    i.m_imageXScale = 1.0f;
    // In whole-pixel mode the far edges name the last covered pixel: 10 + 15 = 25 and 20 + 15 =
    // 35.
    EXPECT_EQ(BoxOf(i), (std::array<float, 4>{10, 20, 25, 35}));
}

TEST_F(BoundingBoxTest, OriginScaleAndTurnedBoxes)
{
    MaskSprite& centred = sprites.Add(1, 0, 0, 15, 7);
    centred.originX = 8;
    centred.originY = 4;
    CInstance& i = At(100, 50, 1);
    i.m_imageXScale = 2.0f;
    // Scaling works outwards from the origin: 100 - 8 * 2 = 84 and 100 + 8 * 2 = 116, while y
    // keeps 50 - 4 and 50 + 4.
    EXPECT_EQ(BoxOf(i), (std::array<float, 4>{84, 46, 116, 54}));

    // A quarter turn counter-clockwise: the wide box stands upright.
    i.m_imageXScale = 1.0f;
    i.m_imageAngle = 90.0f;
    const auto turned = BoxOf(i);
    // The 16 x 8 box now reaches 4 pixels either side of x = 100 and 8 either side of y = 50. The
    // sine and cosine leave small errors, hence the tolerance.
    EXPECT_NEAR(turned[0], 96, 1e-4);
    EXPECT_NEAR(turned[1], 42, 1e-4);
    EXPECT_NEAR(turned[2], 104, 1e-4);
    EXPECT_NEAR(turned[3], 58, 1e-4);

    g_Options.wholePixelBoundingBoxes = 1;
    EXPECT_EQ(BoxOf(i), (std::array<float, 4>{96, 42, 103, 57}));
}

TEST_F(BoundingBoxTest, NoMaskIsThePointAndClearsPrecise)
{
    // Sprite 42 was not added to the table, so the instance has no mask and its box shrinks to its
    // position.
    CInstance& i = At(7, 9, 42);
    i.m_instanceFlags |= INSTANCE_PRECISE;
    EXPECT_EQ(BoxOf(i), (std::array<float, 4>{7, 9, 7, 9}));
    EXPECT_EQ(i.m_instanceFlags & (INSTANCE_PRECISE | INSTANCE_BBOX_DIRTY), 0u);

    sprites.Add(3, 0, 0, 3, 3).precise = 1;
    // The mask index takes over from the missing sprite 42: a 4 x 4 mask gives 7 + 4 = 11 and 9 +
    // 4 = 13, and its precise setting brings the flag back.
    i.m_maskIndex = 3;
    EXPECT_EQ(BoxOf(i), (std::array<float, 4>{7, 9, 11, 13}));
    EXPECT_NE(i.m_instanceFlags & INSTANCE_PRECISE, 0u);
}

TEST_F(BoundingBoxTest, InstancesThatTouchOverlapOrMiss)
{
    struct Case
    {
        float bx;
        float by;
        bool inclusive;
        bool hit;
    };
    // a sits at (10, 20) with a 16 x 16 mask.
    for (const Case& c : {Case{26, 20, false, false}, Case{25, 20, false, true}, Case{26, 20, true, false},
                          Case{25, 20, true, true}, Case{10, 36, false, false}, Case{10, 35, false, true},
                          Case{25.6f, 20, false, false}, Case{-5.4f, 20, false, true}, Case{-5.9f, 20, false, false}})
    {
        // Outside whole-pixel mode an overlap must hold a pixel centre. With b at 25.6 the shared
        // strip 25.6..26 misses 25.5; at -5.4 b ends at 10.6, so 10..10.6 holds 10.5; at -5.9 it
        // ends at 10.1 and holds none.
        g_Options.wholePixelBoundingBoxes = c.inclusive ? 1 : 0;
        CInstance& a = At(10, 20);
        CInstance& b = At(c.bx, c.by);
        EXPECT_EQ(Collision_Instance(&a, &b, true), c.hit) << c.bx << "," << c.by << " inclusive " << c.inclusive;
        // Swapping the two instances and the last argument must not change the answer.
        EXPECT_EQ(Collision_Instance(&b, &a, false), c.hit) << c.bx << "," << c.by;
    }

    CInstance& a = At(10, 20);
    EXPECT_FALSE(Collision_Instance(&a, &a, true));
    // The boxes share 14 pixels each way, so only the flags can change the results below.
    CInstance& b = At(12, 22);
    b.m_instanceFlags |= INSTANCE_DELETED;
    EXPECT_FALSE(Collision_Instance(&a, &b, true));
    // The deleted flag is taken off again so that the deactivated flag is tested alone; it does
    // not prevent a hit.
    b.m_instanceFlags = (b.m_instanceFlags & ~INSTANCE_DELETED) | INSTANCE_DEACTIVATED;
    EXPECT_TRUE(Collision_Instance(&a, &b, true));
}

TEST_F(BoundingBoxTest, PreciseMasksDecideAfterTheBoxes)
{
    sprites.Add(5, 0, 0, 15, 15).precise = 1;
    CInstance& a = At(10, 20);
    CInstance& b = At(20, 20, 5);
    // A fractional image index is cut down to its frame, so 2.7 must reach the mask test as frame
    // 2.
    b.m_imageIndex = 2.7f;
    sprites.preciseAnswer = false;
    EXPECT_FALSE(Collision_Instance(&a, &b, true));
    sprites.preciseAnswer = true;
    // One precise mask is enough for the masks to be asked, whichever side it is on: a has a plain
    // rectangle and b comes first here.
    EXPECT_TRUE(Collision_Instance(&b, &a, true));
    EXPECT_EQ(sprites.lastPlacement.frame, 2);
    EXPECT_EQ(sprites.lastPlacement.sprite, 5);
    EXPECT_FALSE(sprites.lastInclusive);

    // Boxes apart: the masks are never asked.
    const int calls = sprites.preciseCalls;
    CInstance& far = At(200, 20, 5);
    EXPECT_FALSE(Collision_Instance(&a, &far, true));
    EXPECT_EQ(sprites.preciseCalls, calls);
}

TEST_F(BoundingBoxTest, PointEdgesPerMode)
{
    // The near edge belongs to the box, and the far edge stops a hair before 26, somewhere between
    // 25.99998 and 25.99999. In whole-pixel mode the stored right edge is 25, yet 25.5 still hits
    // because the last pixel counts in full.
    CInstance& i = At(10, 20);
    struct Case
    {
        float x;
        float y;
        bool inclusive;
        bool hit;
    };
    for (const Case& c : {Case{25.99998f, 25, false, true}, Case{25.99999f, 25, false, false}, Case{10, 20, false, true},
                          Case{9.99f, 25, false, false}, Case{26, 25, true, false}, Case{25.5f, 35.5f, true, true}})
    {
        g_Options.wholePixelBoundingBoxes = c.inclusive ? 1 : 0;
        // Changing the option does not touch the instance, so the box from the previous case would
        // otherwise be reused.
        i.m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        EXPECT_EQ(Instance_CollisionPoint(&i, c.x, c.y, false), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(BoundingBoxTest, RectanglesAndLines)
{
    CInstance& i = At(10, 20);
    // Corners in any order; an overlap must hold a pixel centre.
    EXPECT_TRUE(Instance_CollisionRectangle(&i, 30, 30, 25, 25, false));
    EXPECT_FALSE(Instance_CollisionRectangle(&i, 26, 20, 40, 40, false));
    // The shared strip 25.6..26 lies past the pixel centre at 25.5, so it counts as a miss.
    EXPECT_FALSE(Instance_CollisionRectangle(&i, 25.6f, 20, 40, 40, false));
    EXPECT_FALSE(Instance_CollisionRectangle(&i, 0, 0, 9.9f, 40, false));
    g_Options.wholePixelBoundingBoxes = 1;
    i.m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    // The rectangle that missed above now hits, since the pixel-centre rule does not apply in
    // whole-pixel mode.
    EXPECT_TRUE(Instance_CollisionRectangle(&i, 25.6f, 20, 40, 40, false));
    g_Options.wholePixelBoundingBoxes = 0;
    i.m_instanceFlags |= INSTANCE_BBOX_DIRTY;

    EXPECT_TRUE(Instance_CollisionLine(&i, 0, 0, 40, 56, false));  // the diagonal through the box
    // At x = 10 the line is already at y = 42.5, under the box's bottom of 36, and it keeps going
    // down.
    EXPECT_FALSE(Instance_CollisionLine(&i, 0, 30, 40, 80, false)); // passes below-left
    EXPECT_FALSE(Instance_CollisionLine(&i, 26, 0, 26, 80, false)); // vertical at the far edge
    EXPECT_TRUE(Instance_CollisionLine(&i, 25, 80, 25, 0, false));
    EXPECT_FALSE(Instance_CollisionLine(&i, 0, 10, 40, 10, false)); // above
}

TEST_F(BoundingBoxTest, EllipseCornersAndDegenerateEllipses)
{
    // The first ellipse has centre (1, 9) and radii 11 and 13. For the corner (10, 20) the sum
    // (9/11)² + (11/13)² is about 1.39, above 1, so the corner lies outside.
    CInstance& i = At(10, 20); // box 10..26 x 20..36
    // The ellipse's rectangle overlaps the box's corner but the ellipse
    // does not reach it.
    EXPECT_FALSE(Instance_CollisionEllipse(&i, -10, -4, 12, 22, false));
    EXPECT_TRUE(Instance_CollisionEllipse(&i, 0, 0, 40, 40, false));
    // Corners share a whole number in x: the rectangle test answers, which
    // wants a pixel centre inside.
    EXPECT_FALSE(Instance_CollisionEllipse(&i, 20.2f, 0, 19.9f, 40, false));
    // The span 19.6..20.5 just takes in the pixel centre at 20.5, while 19.9..20.2 above holds
    // none.
    EXPECT_TRUE(Instance_CollisionEllipse(&i, 19.6f, 0, 20.5f, 40, false));
}

TEST_F(BoundingBoxTest, RotatedRectangleMasksUseTheTurnedBox)
{
    MaskSprite& bar = sprites.Add(6, 0, 0, 39, 3);
    bar.rotatedRect = 1;
    CInstance& i = At(0, 0, 6);
    i.m_imageAngle = 45.0f;
    // The box of a turned bar holds empty corners.
    Compute_BoundingBox(&i, false);
    // The bar is 40 x 4 and rises to the right. (14, -14) lies along it, whereas (25, -2) is about
    // 16 pixels off its upper side, though inside the upright box.
    EXPECT_TRUE(Instance_CollisionPoint(&i, 14, -14, false));
    EXPECT_FALSE(Instance_CollisionPoint(&i, 25, -2, false));

    // This square overlaps the bar's upright box, but its nearest corner (24, -4) is about 14
    // pixels across from the bar, which is 4 thick.
    CInstance& j = At(24, -4);
    EXPECT_FALSE(Collision_Instance(&i, &j, true));
    Instance_CollisionPoint(&i, 0, 0, false);
    CInstance& k = At(10, -16);
    EXPECT_TRUE(Collision_Instance(&i, &k, true));
}

TEST(OrientedBoxTest, SeparatingAxes)
{
    // The first list holds the four corners' x values and the second their y values, in order
    // round the box. Shared edges and single touching points count as misses.
    const OrientedBox square{{0, 10, 10, 0}, {0, 0, 10, 10}};
    const OrientedBox touching{{10, 20, 20, 10}, {0, 0, 10, 10}};
    const OrientedBox diamond{{14, 19, 14, 9}, {0, 5, 10, 5}};
    const OrientedBox pointTouch{{15, 20, 15, 10}, {0, 5, 10, 5}};
    // Axis-aligned covers overlap, the diamond's own axis separates.
    const OrientedBox cornerDiamond{{15, 21, 15, 9}, {9, 15, 21, 15}};
    EXPECT_FALSE(square.Overlaps(touching));
    EXPECT_TRUE(square.Overlaps(diamond));
    EXPECT_FALSE(square.Overlaps(pointTouch));
    EXPECT_FALSE(square.Overlaps(cornerDiamond));
    EXPECT_FALSE(cornerDiamond.Overlaps(square));
    EXPECT_TRUE(square.ContainsPoint(5, 5));
    EXPECT_FALSE(square.ContainsPoint(10, 5));
    EXPECT_TRUE(square.OverlapsLine(-5, 5, 5, 5));
    EXPECT_FALSE(square.OverlapsLine(-5, 15, 15, 15));
    // The arguments are a centre and two radii, not corners: radius 6 reaches x = 9 inside the
    // square, while radius 5 only touches x = 10.
    EXPECT_TRUE(square.OverlapsEllipse(15, 5, 6, 2));
    EXPECT_FALSE(square.OverlapsEllipse(15, 5, 5, 2));
    // A box without width has no area to share, even lying on the square's edge.
    const OrientedBox flat{{0, 0, 0, 0}, {0, 0, 10, 10}};
    EXPECT_FALSE(flat.Overlaps(square));
}

TEST(OrientedBoxTest, PointInTriangle)
{
    // The corner at the origin counts as inside but the long side through (5, 5) does not, and
    // three points in a line contain nothing.
    EXPECT_TRUE(Geom_PointInTriangle(1, 1, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(Geom_PointInTriangle(0, 0, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(Geom_PointInTriangle(5, 5, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(Geom_PointInTriangle(-1, 1, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(Geom_PointInTriangle(1, 1, 0, 0, 5, 5, 10, 10));
}

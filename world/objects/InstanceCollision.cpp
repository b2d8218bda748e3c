/*
 * Decides whether an instance touches another instance, a point, a rectangle, a line or an
 * ellipse. Each test goes from cheap to costly: the bounding boxes and the gone flags first, then
 * the need for a usable mask, then the oriented box, and last the pixel or skeleton test behind
 * MaskSprite_Source(). Boxes must be current before they are compared, so the shape tests refresh
 * them first, while the instance test can leave that to its caller. The inclusive mode is read
 * during each test and changes both the edge tolerance and what a plain box overlap is worth.
 */
#include "world/objects/InstanceCollision.h"

#include "graphics/sprites/MaskSprite.h"
#include "graphics/sprites/SpriteMasks.h"
#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceImage.h"
#include "world/objects/BoundingBox.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Far-edge tolerances: instance and rectangle tests, then point, line and
// ellipse tests, in the default mode; every test takes 1 in inclusive mode.
constexpr float kBoxTolerance = 0.0f;
// Negative, so the far edge moves slightly inwards. Near 1000 a float cannot hold so small a step
// and the edge stays put; the >= comparisons still shut out a point exactly on it.
constexpr float kPointTolerance = -0.00001f;
// With a right edge of 20, a left edge of 20.9 still touches and 21 does not.
constexpr float kInclusiveTolerance = 1.0f;

// The skeleton side of a skeleton-against-instance test in the default mode.
constexpr float kSkeletonTolerance = kPointTolerance;

float BoxTolerance()
{
    return BoundingBox_InclusiveMode() ? kInclusiveTolerance : kBoxTolerance;
}

float PointTolerance()
{
    return BoundingBox_InclusiveMode() ? kInclusiveTolerance : kPointTolerance;
}

float Nearest(float v)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4. CoversPixelCentre uses floor(v + 0.5) instead, which takes 2.5 to 3, so the two are not
    // interchangeable.
    return std::nearbyint(v);
}

bool Gone(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_GONE_FOR_TESTS) != 0;
}

// The mask sprite, when it exists and has a frame.
const MaskSprite* UsableMask(const CInstance* instance)
{
    // The tests treat a null result as a miss, even when the boxes overlap.
    const MaskSprite* sprite = MaskSprite_Find(Instance_MaskSpriteIndex(instance));
    return sprite != nullptr && sprite->frameCount >= 1 ? sprite : nullptr;
}

std::array<float, 4> BoxOf(const CInstance* i)
{
    // The order left, top, right, bottom is the one handed on to the precise tests. Callers keep
    // the array in a local because Placement takes only a pointer to it.
    return {i->m_bboxLeft, i->m_bboxTop, i->m_bboxRight, i->m_bboxBottom};
}

bool HasSkeleton(CInstance* instance)
{
    return instance->GetSkeletonAnimation() != nullptr;
}

// With skeleton, the precise test takes the instance's skeleton.
MaskPlacement Placement(CInstance* i, const float* box, bool rounded, bool skeleton)
{
    // The frame is cut towards zero, so image index 2.9 takes frame 2; it is not wrapped to the
    // frame count here.
    return MaskPlacement{Instance_MaskSpriteIndex(i),
                         static_cast<int32_t>(std::trunc(i->m_imageIndex)),
                         box,
                         rounded ? Nearest(i->m_x) : i->m_x,
                         rounded ? Nearest(i->m_y) : i->m_y,
                         i->m_imageXScale,
                         i->m_imageYScale,
                         i->m_imageAngle,
                         skeleton ? i : nullptr};
}

// Accepts null. Only the value 1 asks for the pixel test, whereas Collision_Instance lets any
// nonzero value bring in the oriented boxes of turned instances.
bool Precise(const MaskSprite* sprite)
{
    return sprite != nullptr && sprite->precise == 1;
}

// The first step of every test: a skeleton's box is posed afresh, since its
// animation may have moved on without marking the box out of date; then an
// out-of-date box is recomputed.
void PrepareBox(CInstance* instance)
{
    Instance_SkeletonBox(instance);
    BoundingBox_Refresh(instance);
}

// In the default mode an overlap must hold a pixel centre in both
// directions.
bool CoversPixelCentre(float il, float it, float ir, float ib)
{
    // An overlap from 10.4 to 10.6 holds the centre 10.5, as the floors are 10 and 11. One from
    // 10.6 to 11.4 gives 11 twice and counts as a miss, although it is wider.
    return std::floor(il + 0.5f) != std::floor(ir + 0.5f) && std::floor(it + 0.5f) != std::floor(ib + 0.5f);
}

// A rectangle given by two corners in any order.
struct SortedRect
{
    SortedRect(float x1, float y1, float x2, float y2)
        : minX(std::min(x1, x2)), minY(std::min(y1, y2)), maxX(std::max(x1, x2)), maxY(std::max(y1, y2))
    {
    }
    float minX;
    float minY;
    float maxX;
    float maxY;
};

// The cheap rejection of the rectangle and ellipse tests, with e added to
// the box's far edges; the box is refreshed first.
bool RectMissesBox(CInstance* instance, const SortedRect& r, float e)
{
    // Callers read the box edges afterwards without refreshing again, so this must stay ahead of
    // the comparisons.
    PrepareBox(instance);
    return r.minX >= instance->m_bboxRight + e || instance->m_bboxLeft > r.maxX ||
           r.minY >= instance->m_bboxBottom + e || instance->m_bboxTop > r.maxY || Gone(instance);
}

OrientedBox RectangleAsBox(float x1, float y1, float x2, float y2)
{
    // The corners run around the outline, so unsorted input still gives a proper rectangle and
    // changes only the direction of travel.
    return OrientedBox{{x1, x2, x2, x1}, {y1, y1, y2, y2}};
}

// a has a skeleton state and no mask sprite of its own: its bounding
// polygons against b's skeleton or b's mask.
bool CollisionWithSkeleton(CInstance* a, CInstance* b, bool precise)
{
    // Both skeletons are posed before either box is refreshed, and this happens whatever refresh
    // value Collision_Instance was given.
    Instance_SkeletonBox(a);
    const bool otherSkeleton = HasSkeleton(b);
    if (otherSkeleton)
        Instance_SkeletonBox(b);
    BoundingBox_Refresh(a);
    BoundingBox_Refresh(b);
    const bool inclusive = BoundingBox_InclusiveMode();
    const float e = inclusive ? kInclusiveTolerance : kSkeletonTolerance;
    // The sides differ: a's far edge takes e, b's far edge takes 1 in both modes. In the default
    // mode, with b's right edge at 20, a left edge of a at 20.5 passes; with the roles swapped it
    // is rejected.
    if (b->m_bboxLeft >= a->m_bboxRight + e || a->m_bboxLeft >= b->m_bboxRight + kInclusiveTolerance ||
        b->m_bboxTop >= a->m_bboxBottom + e || a->m_bboxTop >= b->m_bboxBottom + kInclusiveTolerance)
        return false;
    // Only b needs a usable mask, since a is tested by its skeleton.
    const MaskSprite* sb = UsableMask(b);
    if (sb == nullptr)
        return false;
    // If neither sprite is precise, the box overlap is the answer. For a the sprite index is used,
    // because its mask index is negative on this path.
    if (!precise || (!Precise(MaskSprite_Find(a->m_spriteIndex)) && !Precise(sb)))
        return true;
    const std::array<float, 4> boxA = BoxOf(a);
    const std::array<float, 4> boxB = BoxOf(b);
    return MaskSprite_Source()->PreciseCollision(inclusive, Placement(a, boxA.data(), false, true),
                                                 Placement(b, boxB.data(), false, otherSkeleton));
}
} // namespace

bool Collision_Instance(CInstance* a, CInstance* b, bool refresh)
{
    // An instance never collides with itself.
    if (a == b || Gone(a) || Gone(b))
        return false;
    if (a->m_maskIndex < 0 && HasSkeleton(a))
        return CollisionWithSkeleton(a, b, true);
    // The arguments are swapped so that the skeleton is always the first one. If both have one,
    // the branch above has already taken the pair.
    if (b->m_maskIndex < 0 && HasSkeleton(b))
        return CollisionWithSkeleton(b, a, true);
    // With refresh false the caller must have brought both boxes up to date, or the comparison
    // below uses old positions.
    if (refresh)
    {
        BoundingBox_Refresh(b);
        BoundingBox_Refresh(a);
    }
    const float e = BoxTolerance();
    if (b->m_bboxLeft >= a->m_bboxRight + e || a->m_bboxLeft >= b->m_bboxRight + e ||
        b->m_bboxTop >= a->m_bboxBottom + e || a->m_bboxTop >= b->m_bboxBottom + e)
        return false;
    const MaskSprite* sa = UsableMask(a);
    const MaskSprite* sb = UsableMask(b);
    if (sa == nullptr || sb == nullptr)
        return false;
    const bool anyPrecise = sa->precise != 0 || sb->precise != 0;
    const bool turned = a->m_imageAngle != 0.0f || b->m_imageAngle != 0.0f;
    // Upright boxes are too generous for turned shapes, so the oriented boxes may still reject the
    // pair before the pixel test.
    if ((sa->rotatedRect != 0 || sb->rotatedRect != 0 || (anyPrecise && turned)) &&
        !Instance_GetOrientedBox(a).Overlaps(Instance_GetOrientedBox(b)))
        return false;
    if (Precise(sa) || Precise(sb))
    {
        const std::array<float, 4> boxA = BoxOf(a);
        const std::array<float, 4> boxB = BoxOf(b);
        return MaskSprite_Source()->PreciseCollision(BoundingBox_InclusiveMode(),
                                                     Placement(a, boxA.data(), false, false),
                                                     Placement(b, boxB.data(), false, false));
    }
    if (BoundingBox_InclusiveMode())
        return true;
    // The arguments are the edges of the shared area. Boxes spanning 0 to 10 and 9.6 to 20 share
    // 9.6 to 10, where both floors are 10: a miss. Starting at 9.4 the floors are 9 and 10, so
    // that direction passes.
    return CoversPixelCentre(std::max(a->m_bboxLeft, b->m_bboxLeft), std::max(a->m_bboxTop, b->m_bboxTop),
                             std::min(a->m_bboxRight, b->m_bboxRight), std::min(a->m_bboxBottom, b->m_bboxBottom));
}

bool Instance_CollisionPoint(CInstance* instance, float x, float y, bool precise)
{
    PrepareBox(instance);
    const float e = PointTolerance();
    // The near edges belong to the box and the far edges do not, so in the default mode a point
    // between two adjoining boxes is not claimed by both.
    if (x >= instance->m_bboxRight + e || x < instance->m_bboxLeft || y >= instance->m_bboxBottom + e ||
        y < instance->m_bboxTop || Gone(instance))
        return false;
    const MaskSprite* sprite = UsableMask(instance);
    if (sprite == nullptr)
        return false;
    if (sprite->rotatedRect != 0 && !Instance_GetOrientedBox(instance).ContainsPoint(x, y))
        return false;
    // The sprite decides here whether pixels count; the rectangle, line and ellipse tests ask the
    // instance's INSTANCE_PRECISE flag instead.
    if (!precise || !Precise(sprite))
        return true;
    const std::array<float, 4> box = BoxOf(instance);
    // A skeleton takes the exact position and point; a mask whole pixels.
    if (HasSkeleton(instance))
        return MaskSprite_Source()->PreciseCollisionPoint(Placement(instance, box.data(), false, true), x, y);
    return MaskSprite_Source()->PreciseCollisionPoint(Placement(instance, box.data(), true, false), Nearest(x),
                                                      Nearest(y));
}

bool Instance_CollisionRectangle(CInstance* instance, float x1, float y1, float x2, float y2, bool precise)
{
    const SortedRect r(x1, y1, x2, y2);
    if (RectMissesBox(instance, r, BoxTolerance()))
        return false;
    const MaskSprite* sprite = UsableMask(instance);
    if (sprite == nullptr)
        return false;
    if (sprite->rotatedRect != 0 && !Instance_GetOrientedBox(instance).Overlaps(RectangleAsBox(x1, y1, x2, y2)))
        return false;
    const bool inclusive = BoundingBox_InclusiveMode();
    if (precise && (instance->m_instanceFlags & INSTANCE_PRECISE) != 0) {
        const std::array<float, 4> box = BoxOf(instance);
        if (HasSkeleton(instance)) {
            // The skeleton test gets the corners in the order given, the mask test below gets them
            // sorted.
            const float given[4] = {x1, y1, x2, y2};
            return MaskSprite_Source()->PreciseCollisionRectangle(Placement(instance, box.data(), false, true), given);
        }
        float rect[4] = {r.minX, r.minY, r.maxX, r.maxY};
        // Only the inclusive mode rounds the rectangle; the default mode passes exact edges, while
        // the instance's position is rounded in both.
        if (inclusive)
        {
            for (float& v : rect)
                v = Nearest(v);
        }
        return MaskSprite_Source()->PreciseCollisionRectangle(Placement(instance, box.data(), true, false), rect);
    }
    if (inclusive)
        return true;
    return CoversPixelCentre(std::max(r.minX, instance->m_bboxLeft), std::max(r.minY, instance->m_bboxTop),
                             std::min(r.maxX, instance->m_bboxRight), std::min(r.maxY, instance->m_bboxBottom));
}

bool Instance_CollisionLine(CInstance* instance, float x1, float y1, float x2, float y2, bool precise)
{
    PrepareBox(instance);
    const float e = PointTolerance();
    const float left = instance->m_bboxLeft;
    const float top = instance->m_bboxTop;
    // The tolerance is built into r and b, so the clipping below uses the same far edges as the
    // rejection.
    const float r = instance->m_bboxRight + e;
    const float b = instance->m_bboxBottom + e;
    if (std::min(x1, x2) >= r || left > std::max(x1, x2) || std::min(y1, y2) >= b || top > std::max(y1, y2) ||
        Gone(instance))
        return false;
    // Both coordinates are swapped together: the segment stays the same and now runs left to
    // right, as the clipping expects.
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Clip to the box's columns; a vertical segment was settled above.
    if (x1 < left)
    {
        // For a line from (0, 0) to (20, 10) and left = 10, y1 becomes 0 + 10 * 10 / 20 = 5. The
        // divisor is above zero, because x2 has reached left while x1 lies before it.
        y1 += (left - x1) * (y2 - y1) / (x2 - x1);
        x1 = left;
    }
    if (x2 > r)
    {
        // Works from the already clipped start, which has the same slope. With r = 15 the line
        // above gives y2 = 10 - 5 * 5 / 10 = 7.5. y2 must be set before x2, which the formula
        // still reads.
        y2 += (r - x2) * (y2 - y1) / (x2 - x1);
        x2 = r;
    }
    // Catches slanted lines that pass a corner. With a box from 10 to 20 both ways, (0, 12) to
    // (12, 0) clips to (10, 2) and (12, 0), both above the top.
    if ((top > y1 && top > y2) || (y1 >= b && y2 >= b))
        return false;
    const MaskSprite* sprite = UsableMask(instance);
    if (sprite == nullptr)
        return false;
    if (sprite->rotatedRect != 0 && !Instance_GetOrientedBox(instance).OverlapsLine(x1, y1, x2, y2))
        return false;
    if (!precise || (instance->m_instanceFlags & INSTANCE_PRECISE) == 0)
        return true;
    const std::array<float, 4> box = BoxOf(instance);
    if (HasSkeleton(instance))
        return MaskSprite_Source()->PreciseCollisionLine(Placement(instance, box.data(), false, true), x1, y1, x2, y2);
    return MaskSprite_Source()->PreciseCollisionLine(Placement(instance, box.data(), true, false), Nearest(x1),
                                                     Nearest(y1), Nearest(x2), Nearest(y2));
}

bool Instance_CollisionEllipse(CInstance* instance, float x1, float y1, float x2, float y2, bool precise)
{
    const SortedRect r(x1, y1, x2, y2);
    if (RectMissesBox(instance, r, PointTolerance()))
        return false;
    // An ellipse that rounds to no width or height, such as 3.2 to 3.4, is tested as a rectangle.
    // This also keeps the radii rx and ry below from being zero.
    if (Nearest(x1) == Nearest(x2) || Nearest(y1) == Nearest(y2))
        return Instance_CollisionRectangle(instance, x1, y1, x2, y2, precise);
    const float left = instance->m_bboxLeft;
    const float top = instance->m_bboxTop;
    const float right = instance->m_bboxRight;
    const float bottom = instance->m_bboxBottom;
    const float grid[4] = {Nearest(r.minX), Nearest(r.minY), Nearest(r.maxX), Nearest(r.maxY)};
    const float ux = (x1 + x2) / 2.0f;
    const float uy = (y1 + y2) / 2.0f;
    // If the centre lies within the box's columns or its rows, one axis of the ellipse points
    // straight at the box, so the overlap of the bounds is enough.
    const bool centreInside = (ux >= left && ux <= right) || (uy >= top && uy <= bottom);
    if (!centreInside)
    {
        // The box lies beside the ellipse diagonally: one of its corners
        // must be inside.
        const double cx = (static_cast<double>(grid[0]) + grid[2]) / 2.0;
        const double rx = (static_cast<double>(grid[2]) - grid[0]) / 2.0;
        const double cy = (static_cast<double>(grid[1]) + grid[3]) / 2.0;
        const double ry = (static_cast<double>(grid[3]) - grid[1]) / 2.0;
        const float corners[4][2] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
        bool anyInside = false;
        for (const auto& corner : corners)
        {
            // Scaling by the radii turns the ellipse into a unit circle. With a grid of 0 to 10
            // both ways, a corner at (8, 8) gives 0.36 + 0.36 = 0.72, inside; (9, 9) gives 1.28,
            // outside.
            const double dx = (corner[0] - cx) / rx;
            const double dy = (corner[1] - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
            {
                anyInside = true;
                break;
            }
        }
        if (!anyInside)
            return false;
    }
    const MaskSprite* sprite = UsableMask(instance);
    if (sprite == nullptr)
        return false;
    // Takes the exact centre and half axes, not the rounded grid; fabs is needed because the
    // corners may come in any order.
    if (sprite->rotatedRect != 0 &&
        !Instance_GetOrientedBox(instance).OverlapsEllipse(ux, uy, std::fabs(x1 - x2) / 2.0f, std::fabs(y2 - y1) / 2.0f))
        return false;
    if (!precise || (instance->m_instanceFlags & INSTANCE_PRECISE) == 0)
        return true;
    const std::array<float, 4> box = BoxOf(instance);
    // Unlike the other shape tests, this one rounds the position for a skeleton as well, to go
    // with the rounded grid.
    return MaskSprite_Source()->PreciseCollisionEllipse(Placement(instance, box.data(), true, HasSkeleton(instance)),
                                                        grid);
}

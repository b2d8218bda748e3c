/*
 * Turns an instance's mask rectangle, scales, angle and position into the upright box stored on
 * the instance. Compute_BoundingBox takes a short path at angle 0 and a trigonometric one
 * otherwise, then settles the precise and out-of-date flags and, if asked, passes the new box on
 * to the collision tree. Skeleton boxes bypass that path and leave the tree to the caller. The
 * oriented box starts from the same local extents but is returned, not stored.
 */
#include "world/objects/BoundingBox.h"

#include "graphics/sprites/MaskSprite.h"
#include "graphics/sprites/SpriteMasks.h"
#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceImage.h"
#include "world/objects/CollisionTree.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr float kPi = 3.1415927f;

struct Extents
{
    float x0;
    float y0;
    float x1;
    float y1;
};

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
float Nearest(float v)
{
    return std::nearbyint(v);
}

// The mask rectangle relative to the instance's position, scaled, before
// turning.
Extents LocalExtents(const CInstance* instance, int32_t spriteIndex, const MaskSprite& sprite)
{
    const float xs = instance->m_imageXScale;
    const float ys = instance->m_imageYScale;
    if (sprite.NineSliceOn())
    {
        float box[4] = {};
        MaskSprite_Source()->NineSliceBox(spriteIndex, xs, ys, box);
        return Extents{box[0], box[1], box[2], box[3]};
    }
    const auto ox = static_cast<float>(sprite.originX);
    const auto oy = static_cast<float>(sprite.originY);
    // The 1 makes the far edge exclusive: columns 0 to 15 with origin 8 at scale 1 give -8 to 8, a
    // width of 16. At scale -1 the same columns give x0 = 8 and x1 = -8, so callers must not
    // assume that x0 is the smaller.
    return Extents{xs * (std::min(sprite.bboxLeft, sprite.bboxRight) - ox),
                   ys * (std::min(sprite.bboxTop, sprite.bboxBottom) - oy),
                   xs * (std::max(sprite.bboxLeft, sprite.bboxRight) - ox + 1.0f),
                   ys * (std::max(sprite.bboxTop, sprite.bboxBottom) - oy + 1.0f)};
}

void UnturnedBox(CInstance* i, int32_t spriteIndex, const MaskSprite& sprite, bool inclusive)
{
    if (sprite.NineSliceOn())
    {
        // The nine-slice source is given the scales, so just the position is added; these edges
        // are neither sorted nor rounded here.
        const Extents e = LocalExtents(i, spriteIndex, sprite);
        i->m_bboxLeft = e.x0 + i->m_x;
        i->m_bboxRight = e.x1 + i->m_x;
        i->m_bboxTop = e.y0 + i->m_y;
        i->m_bboxBottom = e.y1 + i->m_y;
        return;
    }
    const float xs = i->m_imageXScale;
    const float ys = i->m_imageYScale;
    float left = (sprite.bboxLeft - static_cast<float>(sprite.originX)) * xs + i->m_x;
    float right = left + xs * (sprite.bboxRight - sprite.bboxLeft + 1.0f);
    float top = (sprite.bboxTop - static_cast<float>(sprite.originY)) * ys + i->m_y;
    float bottom = top + ys * (sprite.bboxBottom - sprite.bboxTop + 1.0f);
    // Rounding comes before the swap and the subtraction after it, so that a mirrored scale still
    // loses its 1 on the larger edge. With columns 0 to 15, origin 0, scale 1 and x 10.4, the
    // edges 10.4 and 26.4 round to 10 and 26, and right ends as 25: sixteen pixels, 10 through 25.
    if (inclusive)
    {
        left = Nearest(left);
        right = Nearest(right);
        top = Nearest(top);
        bottom = Nearest(bottom);
    }
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (inclusive)
    {
        right -= 1.0f;
        bottom -= 1.0f;
    }
    i->m_bboxLeft = left;
    i->m_bboxRight = right;
    i->m_bboxTop = top;
    i->m_bboxBottom = bottom;
}

void TurnedBox(CInstance* i, int32_t spriteIndex, const MaskSprite& sprite, bool inclusive)
{
    Extents e = LocalExtents(i, spriteIndex, sprite);
    if (sprite.NineSliceOn() && inclusive)
    {
        // At a slight turn this 1 offsets the 1 taken off after rounding, so the box stays close
        // to the one UnturnedBox stores for a nine-slice mask.
        e.x1 += 1.0f;
        e.y1 += 1.0f;
    }
    const float a = i->m_imageAngle * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // A local point (lx, ly) turns to (c * lx + s * ly, c * ly - s * lx). Each product depends on
    // one coordinate, so its extremes lie at that coordinate's two ends and can be summed without
    // visiting four corners. At 90 degrees, extents of -8 to 8 by -2 to 2 become a box 4 wide and
    // 16 high.
    float left = i->m_x + std::min(c * e.x0, c * e.x1) + std::min(s * e.y0, s * e.y1);
    float right = i->m_x + std::max(c * e.x0, c * e.x1) + std::max(s * e.y0, s * e.y1);
    float top = i->m_y + std::min(c * e.y0, c * e.y1) - std::max(s * e.x0, s * e.x1);
    float bottom = i->m_y + std::max(c * e.y0, c * e.y1) - std::min(s * e.x0, s * e.x1);
    if (inclusive)
    {
        left = Nearest(left);
        right = Nearest(right) - 1.0f;
        top = Nearest(top);
        bottom = Nearest(bottom) - 1.0f;
    }
    i->m_bboxLeft = left;
    i->m_bboxRight = right;
    i->m_bboxTop = top;
    i->m_bboxBottom = bottom;
}
} // namespace

void Compute_BoundingBox(CInstance* instance, bool updateTree)
{
    const int32_t spriteIndex = Instance_MaskSpriteIndex(instance);
    const MaskSprite* sprite = MaskSprite_Find(spriteIndex);
    if (sprite == nullptr)
    {
        // Without a mask the box shrinks to the instance's position. This path returns before the
        // tree step, whatever updateTree says.
        instance->m_bboxLeft = instance->m_bboxRight = instance->m_x;
        instance->m_bboxTop = instance->m_bboxBottom = instance->m_y;
        instance->m_instanceFlags &= ~(INSTANCE_BBOX_DIRTY | INSTANCE_PRECISE);
        return;
    }
    const bool inclusive = BoundingBox_InclusiveMode();
    if (instance->m_imageAngle == 0.0f)
        UnturnedBox(instance, spriteIndex, *sprite, inclusive);
    else
        TurnedBox(instance, spriteIndex, *sprite, inclusive);
    if (sprite->precise != 0)
        instance->m_instanceFlags |= INSTANCE_PRECISE;
    else
        instance->m_instanceFlags &= ~INSTANCE_PRECISE;
    instance->m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
    // The box fields must be final by now, because the tree update builds the new rectangle from
    // them.
    if (updateTree)
        Instance_UpdateCollisionTreeEntry(instance);
}

// The source fills the array as left, top, right, bottom. After a true result the caller has to
// call Instance_UpdateCollisionTreeEntry, as CollisionTree_FlushDirty does, or the tree keeps the
// old rectangle.
bool Instance_SkeletonBox(CInstance* instance)
{
    IMaskSpriteSource* source = MaskSprite_Source();
    float box[4];
    if (source == nullptr || !source->SkeletonBox(instance, box))
        return false;
    instance->m_bboxLeft = box[0];
    instance->m_bboxTop = box[1];
    instance->m_bboxRight = box[2];
    instance->m_bboxBottom = box[3];
    instance->m_instanceFlags = (instance->m_instanceFlags & ~INSTANCE_BBOX_DIRTY) | INSTANCE_PRECISE;
    return true;
}

void BoundingBox_Refresh(CInstance* instance)
{
    if ((instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        Compute_BoundingBox(instance, true);
}

OrientedBox Instance_GetOrientedBox(const CInstance* instance)
{
    const int32_t spriteIndex = Instance_MaskSpriteIndex(instance);
    const MaskSprite* sprite = MaskSprite_Find(spriteIndex);
    // Without a mask the extents are zero and the four corners fall on one point.
    const Extents e = sprite != nullptr ? LocalExtents(instance, spriteIndex, *sprite) : Extents{0, 0, 0, 0};
    const float a = instance->m_imageAngle * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Corners run round the rectangle, so neighbours in the array share an edge; mirroring one
    // scale reverses the winding. The turn below is the one TurnedBox uses.
    const float lx[4] = {e.x0, e.x1, e.x1, e.x0};
    const float ly[4] = {e.y0, e.y0, e.y1, e.y1};
    OrientedBox box{};
    for (int k = 0; k < 4; ++k)
    {
        box.x[k] = instance->m_x - 0.5f + lx[k] * c + ly[k] * s;
        box.y[k] = instance->m_y - 0.5f - lx[k] * s + ly[k] * c;
    }
    return box;
}

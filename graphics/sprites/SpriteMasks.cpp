/*
 * Lends the sprite table to the collision code as its source of boxes and masks. Each precise test
 * first asks the placement's instance for a skeleton; if there is one it is posed and tested,
 * otherwise the sprite's own mask is. While a skeleton is posed, a scoped guard makes its instance
 * the global current drawing instance and then puts the old one back. A single object without
 * fields answers the calls, and the whole-pixel mode is read from the global options on each call.
 */
#include "graphics/sprites/SpriteMasks.h"

#include "base/options/Options.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"
#include "graphics/sprites/InstanceImageIndex.h"

namespace
{
// The skeleton a placement asks to test in place of the sprite's mask.
CSkeletonInstance* SkeletonOf(const MaskPlacement& p)
{
    // A placement without an instance counts as having no skeleton, so the tests fall back to the
    // mask.
    return p.instance != nullptr ? p.instance->GetSkeletonAnimation() : nullptr;
}

// Skeletons pose at the instance's image_index, fraction included.
float SkeletonFrame(const MaskPlacement& p)
{
    // Needs a non-null instance. Callers get here only after SkeletonOf found a skeleton, which
    // implies one.
    return Instance_GetImageIndex(p.instance);
}

// The tests pose skeletons with the instance as the current drawing
// instance, whose sprite sets the frame rate.
class DrawingAs
{
public:
    // The old instance is saved before it is replaced, so nested guards unwind in reverse order
    // and every return path restores it.
    explicit DrawingAs(CInstance* instance) : m_previous(g_pCurrentDrawingInstance)
    {
        g_pCurrentDrawingInstance = instance;
    }
    ~DrawingAs() { g_pCurrentDrawingInstance = m_previous; }
    // A copy would write the saved instance back a second time, at the end of its own life.
    DrawingAs(const DrawingAs&) = delete;
    DrawingAs& operator=(const DrawingAs&) = delete;

private:
    CInstance* m_previous;
};

// A skeleton against the other side: a skeleton or a sprite's mask.
bool SkeletonAgainst(CSkeletonInstance& s, const MaskPlacement& a, const CSprite* other, const MaskPlacement& b)
{
    // Only a's instance becomes the current one, also when b is posed as a skeleton in the same
    // call.
    DrawingAs drawing(a.instance);
    const float frame = SkeletonFrame(a);
    if (CSkeletonInstance* t = SkeletonOf(b))
        return s.CollisionSkeleton(frame, a.x, a.y, a.xscale, a.yscale, a.angle, *t, SkeletonFrame(b), b.x, b.y,
                                   b.xscale, b.yscale, b.angle);
    return s.CollisionSprite(frame, a.x, a.y, a.xscale, a.yscale, a.angle, other, b.box, b.frame, b.x, b.y, b.xscale,
                             b.yscale, b.angle);
}

class SpriteMasks final : public IMaskSpriteSource
{
public:
    const MaskSprite* Find(int32_t sprite) override { return Sprite_Data(sprite); }

    void NineSliceBox(int32_t sprite, float xscale, float yscale, float box[4]) override
    {
        // An index without a sprite leaves box as the caller passed it.
        if (const CSprite* s = Sprite_Data(sprite))
            s->NineSliceBox(xscale, yscale, BoundingBox_InclusiveMode(), box);
    }

    bool PreciseCollision(bool inclusive, const MaskPlacement& a, const MaskPlacement& b) override
    {
        const CSprite* sa = Sprite_Data(a.sprite);
        const CSprite* sb = Sprite_Data(b.sprite);
        // The skeleton is looked up before sa is checked for null, so a placement with a skeleton
        // needs no sprite of its own.
        if (CSkeletonInstance* s = SkeletonOf(a))
            return SkeletonAgainst(*s, a, sb, b);
        if (sa == nullptr)
            return false;
        return inclusive ? sa->PreciseCollisionInclusive(a, sb, b) : sa->PreciseCollision(a, sb, b);
    }

    bool PreciseCollisionPoint(const MaskPlacement& a, float px, float py) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        if (CSkeletonInstance* k = SkeletonOf(a)) {
            // The guard lives until the return value is computed, so the whole test runs with this
            // instance current.
            DrawingAs drawing(a.instance);
            return k->CollisionPoint(SkeletonFrame(a), a.x, a.y, a.xscale, a.yscale, a.angle, px, py);
        }
        // The mask is tested at whole pixels: the casts cut toward zero, 12.9 to 12 and -0.5 to 0.
        // The skeleton gets the point with its fraction.
        return s != nullptr && s->CollisionPoint(a, static_cast<int32_t>(px), static_cast<int32_t>(py));
    }

    bool PreciseCollisionRectangle(const MaskPlacement& a, const float rect[4]) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        if (CSkeletonInstance* k = SkeletonOf(a)) {
            DrawingAs drawing(a.instance);
            return k->CollisionRectangle(SkeletonFrame(a), a.x, a.y, a.xscale, a.yscale, a.angle, rect[0], rect[1],
                                         rect[2], rect[3]);
        }
        return s != nullptr && s->CollisionRectangle(a, rect);
    }

    bool PreciseCollisionLine(const MaskPlacement& a, float x1, float y1, float x2, float y2) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        if (CSkeletonInstance* k = SkeletonOf(a)) {
            DrawingAs drawing(a.instance);
            return k->CollisionLine(SkeletonFrame(a), a.x, a.y, a.xscale, a.yscale, a.angle, x1, y1, x2, y2);
        }
        // Both ends are cut toward zero, so x from 3.7 to 9.2 is tested from 3 to 9.
        return s != nullptr && s->CollisionLine(a, static_cast<int32_t>(x1), static_cast<int32_t>(y1),
                                                static_cast<int32_t>(x2), static_cast<int32_t>(y2));
    }

    bool PreciseCollisionEllipse(const MaskPlacement& a, const float rect[4]) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        if (CSkeletonInstance* k = SkeletonOf(a)) {
            DrawingAs drawing(a.instance);
            return k->CollisionEllipse(SkeletonFrame(a), a.x, a.y, a.xscale, a.yscale, a.angle, rect);
        }
        return s != nullptr && s->CollisionEllipse(a, rect);
    }

    bool SkeletonBox(CInstance* instance, float box[4]) override
    {
        // The instance must not be null. Without a skeleton the answer is false and box stays
        // untouched.
        CSkeletonInstance* s = instance->GetSkeletonAnimation();
        if (s == nullptr)
            return false;
        DrawingAs drawing(instance);
        return s->GetBoundingBox(box, Instance_GetImageIndex(instance), instance->m_x, instance->m_y,
                                 instance->m_imageXScale, instance->m_imageYScale, instance->m_imageAngle);
    }
};

SpriteMasks s_source;
} // namespace

IMaskSpriteSource* SpriteMasks_Source()
{
    return &s_source;
}

bool BoundingBox_InclusiveMode()
{
    return g_Options.wholePixelBoundingBoxes != 0;
}

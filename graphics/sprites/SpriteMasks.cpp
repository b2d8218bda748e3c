#include "graphics/sprites/SpriteMasks.h"

#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "world/Object/BoundingBox.h"

namespace
{
class SpriteMasks final : public IMaskSpriteSource
{
public:
    const MaskSprite* Find(int32_t sprite) override { return Sprite_Data(sprite); }

    void NineSliceBox(int32_t sprite, float xscale, float yscale, float box[4]) override
    {
        if (const CSprite* s = Sprite_Data(sprite))
            s->NineSliceBox(xscale, yscale, BoundingBox_InclusiveMode(), box);
    }

    bool PreciseCollision(bool inclusive, const MaskPlacement& a, const MaskPlacement& b) override
    {
        const CSprite* sa = Sprite_Data(a.sprite);
        if (sa == nullptr)
            return false;
        return inclusive ? sa->PreciseCollisionInclusive(a, Sprite_Data(b.sprite), b)
                         : sa->PreciseCollision(a, Sprite_Data(b.sprite), b);
    }

    bool PreciseCollisionPoint(const MaskPlacement& a, float px, float py) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        return s != nullptr && s->CollisionPoint(a, static_cast<int32_t>(px), static_cast<int32_t>(py));
    }

    bool PreciseCollisionRectangle(const MaskPlacement& a, const float rect[4]) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        return s != nullptr && s->CollisionRectangle(a, rect);
    }

    bool PreciseCollisionLine(const MaskPlacement& a, float x1, float y1, float x2, float y2) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        return s != nullptr && s->CollisionLine(a, static_cast<int32_t>(x1), static_cast<int32_t>(y1),
                                                static_cast<int32_t>(x2), static_cast<int32_t>(y2));
    }

    bool PreciseCollisionEllipse(const MaskPlacement& a, const float rect[4]) override
    {
        const CSprite* s = Sprite_Data(a.sprite);
        return s != nullptr && s->CollisionEllipse(a, rect);
    }
};

SpriteMasks s_source;
} // namespace

IMaskSpriteSource* SpriteMasks_Source()
{
    return &s_source;
}

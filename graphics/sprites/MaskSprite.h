// What instances and the collision tests need of a sprite: its mask box,
// origin, frame count, kind and mask flags, and its precise mask tests.
// The sprite table provides them through IMaskSpriteSource; without a
// source no sprite exists.
#pragma once

#include <cstdint>

class CInstance;

constexpr int32_t SPRITE_KIND_SKELETON = 2;

struct MaskSprite
{
    // Collision box relative to the frame's top-left corner.
    float bboxLeft = 0.0f;
    float bboxTop = 0.0f;
    float bboxRight = 0.0f;
    float bboxBottom = 0.0f;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t frameCount = 0;
    int32_t kind = 0;
    uint8_t precise = 0;     // 1: a per-pixel mask
    uint8_t rotatedRect = 0; // the mask is a rectangle that turns with the instance
    // The enabled switch of the sprite's nine-slice settings, or null.
    const bool* nineSliceEnabled = nullptr;

    bool NineSliceOn() const { return nineSliceEnabled != nullptr && *nineSliceEnabled; }
};

// One side of a precise test: the sprite and frame, the instance's box and
// its placement.
struct MaskPlacement
{
    int32_t sprite;
    int32_t frame;
    const float* box; // left, top, right, bottom
    float x;
    float y;
    float xscale;
    float yscale;
    float angle;
    // Set: the test takes this instance's skeleton, posed at its image_index,
    // in place of the sprite's mask.
    CInstance* instance = nullptr;
};

class IMaskSpriteSource
{
public:
    virtual ~IMaskSpriteSource() = default;
    // Null for a sprite that does not exist.
    virtual const MaskSprite* Find(int32_t sprite) = 0;
    // A nine-slice sprite's box for the scales, relative to the origin.
    virtual void NineSliceBox(int32_t sprite, float xscale, float yscale, float box[4]) = 0;
    // Mask against mask; inclusive selects the whole-pixel box rules.
    virtual bool PreciseCollision(bool inclusive, const MaskPlacement& a, const MaskPlacement& b) = 0;
    virtual bool PreciseCollisionPoint(const MaskPlacement& a, float px, float py) = 0;
    virtual bool PreciseCollisionRectangle(const MaskPlacement& a, const float rect[4]) = 0;
    virtual bool PreciseCollisionLine(const MaskPlacement& a, float x1, float y1, float x2, float y2) = 0;
    virtual bool PreciseCollisionEllipse(const MaskPlacement& a, const float rect[4]) = 0;
    // The box around the bounding polygons of the instance's skeleton as the
    // instance is posed now; false without a skeleton or polygons.
    virtual bool SkeletonBox(CInstance* instance, float box[4]) { return false; }
};

void MaskSprite_SetSource(IMaskSpriteSource* source);
IMaskSpriteSource* MaskSprite_Source();
// Sprite_Data for the collision code: null without a source or sprite.
const MaskSprite* MaskSprite_Find(int32_t sprite);

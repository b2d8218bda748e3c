// Sprites with explicit mask boxes for the instance and collision tests,
// installed as the mask sprite source for the test's lifetime.
#pragma once

#include "base/options/Options.h"
#include "graphics/sprites/MaskSprite.h"
#include "runtime/objects/CInstance.h"

#include <map>

// Answers the collision code's questions about sprites from a map that the test fills. The precise
// checks compute nothing: they return one preset answer and record the call, so a test can see
// whether the precise step was reached and with which placement. Construction installs the object
// as the global source and destruction clears it, so only one should be alive at a time.
class TestMaskSprites : public IMaskSpriteSource
{
public:
    TestMaskSprites() { MaskSprite_SetSource(this); }
    ~TestMaskSprites() override
    {
        MaskSprite_SetSource(nullptr);
        g_Options.wholePixelBoundingBoxes = 0;
    }
    // The global source holds this object's address, so a copy would never be the one asked, yet
    // its destructor would clear the source.
    TestMaskSprites(const TestMaskSprites&) = delete;
    TestMaskSprites& operator=(const TestMaskSprites&) = delete;

    // A sprite whose mask box is (left, top, right, bottom) in frame pixels.
    MaskSprite& Add(int32_t index, float left, float top, float right, float bottom, int32_t frames = 1)
    {
        // Adding an index again replaces its box and frame count and keeps its other fields. The
        // returned reference stays valid as more sprites are added, since std::map does not move
        // its elements.
        MaskSprite& s = sprites[index];
        s.bboxLeft = left;
        s.bboxTop = top;
        s.bboxRight = right;
        s.bboxBottom = bottom;
        s.frameCount = frames;
        return s;
    }

    const MaskSprite* Find(int32_t sprite) override
    {
        auto it = sprites.find(sprite);
        return it != sprites.end() ? &it->second : nullptr;
    }
    void NineSliceBox(int32_t, float xscale, float yscale, float box[4]) override
    {
        // A fixed box around the origin, stretched by the scales: scales 2 and 3 give (-8, -6, 8,
        // 6).
        box[0] = -4.0f * xscale;
        box[1] = -2.0f * yscale;
        box[2] = 4.0f * xscale;
        box[3] = 2.0f * yscale;
    }
    bool PreciseCollision(bool inclusive, const MaskPlacement& a, const MaskPlacement&) override
    {
        ++preciseCalls;
        lastInclusive = inclusive;
        lastPlacement = a;
        return preciseAnswer;
    }
    bool PreciseCollisionPoint(const MaskPlacement& a, float px, float py) override
    {
        ++preciseCalls;
        lastPlacement = a;
        lastPoint[0] = px;
        lastPoint[1] = py;
        return preciseAnswer;
    }
    bool PreciseCollisionRectangle(const MaskPlacement& a, const float*) override
    {
        ++preciseCalls;
        lastPlacement = a;
        return preciseAnswer;
    }
    bool PreciseCollisionLine(const MaskPlacement& a, float, float, float, float) override
    {
        ++preciseCalls;
        lastPlacement = a;
        return preciseAnswer;
    }
    bool PreciseCollisionEllipse(const MaskPlacement& a, const float*) override
    {
        ++preciseCalls;
        lastPlacement = a;
        return preciseAnswer;
    }

    std::map<int32_t, MaskSprite> sprites;
    bool preciseAnswer = false;
    int preciseCalls = 0;
    bool lastInclusive = false;
    MaskPlacement lastPlacement{};
    float lastPoint[2] = {};
};

// An instance of no object with a sprite and its box computed.
inline void PlaceWithSprite(CInstance& instance, int32_t sprite, float x, float y)
{
    instance.m_spriteIndex = sprite;
    instance.m_x = x;
    instance.m_y = y;
    // The fields are written directly, so this flag is what marks the old box as out of date.
    instance.m_instanceFlags |= INSTANCE_BBOX_DIRTY;
}

/*
 * Checks the setters that keep an instance's speed, direction and horizontal and vertical speeds
 * in step, along with friction, gravity, and the sprite and image state. Writing either pair of
 * motion values recalculates the other, so most tests set one side and read the other. The flags
 * for a stale bounding box and for an identity transform are checked as side effects of the
 * setters. Most tests work on a lone instance without an object; the sprite tests add sprites of
 * their own.
 */
#include "animation/sequences/CSequence.h"
#include "animation/sequences/Sequence_Load.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/world/TestMaskSprites.h"
#include "world/instances/InstanceImage.h"
#include "world/instances/InstanceMotion.h"

#include <gtest/gtest.h>

namespace
{
// No objects are inserted in these tests, so this index leads to none.
constexpr int32_t kNoObject = 9999;

CInstance MakeInstance()
{
    return CInstance(0.0f, 0.0f, 100001, kNoObject, false);
}
} // namespace

TEST(InstanceMotion, SpeedsSetDirectionAndSpeed)
{
    struct Case
    {
        float h, v, direction, speed;
    };
    // The vertical axis points down, so directions run anticlockwise on screen: (3, -4) gives
    // 53.13 degrees and (0, 2) gives 270. The speed is the length, here sqrt(9 + 16) = 5, and a
    // standstill gives direction 0.
    for (const Case& c : {Case{3, -4, 53.1301f, 5}, Case{0, 2, 270, 2}, Case{0, -2, 90, 2}, Case{0, 0, 0, 0},
                          Case{-1, 0, 180, 1}, Case{3, 4, 306.8699f, 5}})
    {
        CInstance i = MakeInstance();
        Instance_SetHspeed(&i, c.h);
        Instance_SetVSpeed(&i, c.v);
        EXPECT_NEAR(i.m_direction, c.direction, 0.0001f) << c.h << "," << c.v;
        EXPECT_EQ(i.m_speed, c.speed) << c.h << "," << c.v;
        EXPECT_EQ(i.m_hspeed, c.h);
        EXPECT_EQ(i.m_vspeed, c.v);
    }
}

TEST(InstanceMotion, DirectionAndSpeedSetTheSpeedsSnappedToWholeNumbers)
{
    CInstance i = MakeInstance();
    Instance_SetSpeed(&i, 3.0f);
    Instance_SetDirection(&i, 90.0f);
    // The comparison is exact: the cosine of 90 degrees in floating point leaves a tiny remainder,
    // which the setter must snap to 0.
    EXPECT_EQ(i.m_hspeed, 0.0f);
    EXPECT_EQ(i.m_vspeed, -3.0f);

    Instance_SetDirection(&i, 53.1301f);
    Instance_SetSpeed(&i, 5.0f);
    EXPECT_EQ(i.m_hspeed, 3.0f);
    EXPECT_EQ(i.m_vspeed, -4.0f);
    EXPECT_NE(i.m_instanceFlags & INSTANCE_BBOX_DIRTY, 0u);

    // Directions are wrapped into one turn: -30 + 360 = 330, and 725 - 2 * 360 = 5.
    Instance_SetDirection(&i, -30.0f);
    EXPECT_FLOAT_EQ(i.m_direction, 330.0f);
    Instance_SetDirection(&i, 725.0f);
    EXPECT_FLOAT_EQ(i.m_direction, 5.0f);
}

TEST(InstanceMotion, FrictionSlowsToRestAndGravityPulls)
{
    struct Case
    {
        float speed, friction, expected;
    };
    // Friction moves the speed towards 0 without crossing it: 2 with friction 3 stops at 0, and -1
    // with 0.5 becomes -0.5. Negative friction speeds up, from 2 to 3.
    for (const Case& c : {Case{2, 3, 0}, Case{-1, 0.5f, -0.5f}, Case{4, 1, 3}, Case{2, -1, 3}, Case{0, 1, 0}})
    {
        CInstance i = MakeInstance();
        Instance_SetDirection(&i, 0.0f);
        i.m_speed = c.speed;
        i.m_friction = c.friction;
        Instance_ApplyFrictionAndGravity(&i);
        EXPECT_FLOAT_EQ(i.m_speed, c.expected) << c.speed << " friction " << c.friction;
        EXPECT_FLOAT_EQ(i.m_hspeed, c.expected);
    }

    CInstance falling = MakeInstance();
    // Only the strength is set; the gravity direction keeps its default, which pulls down and adds
    // 1 to the vertical speed per step.
    falling.m_gravity = 1.0f;
    for (int step = 1; step <= 3; ++step)
    {
        Instance_ApplyFrictionAndGravity(&falling);
        EXPECT_EQ(falling.m_vspeed, static_cast<float>(step));
        EXPECT_NEAR(falling.m_hspeed, 0.0f, 1e-6f); // cos(270) is not exactly 0, and is not snapped
        EXPECT_EQ(falling.m_direction, 270.0f);
        EXPECT_EQ(falling.m_speed, static_cast<float>(step));
    }
}

TEST(InstanceMotion, PositionMarksTheBoxOnlyWhenItMoves)
{
    CInstance i = MakeInstance();
    // Cleared by hand, so that a flag seen later can only come from Instance_SetPosition.
    i.m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
    Instance_SetPosition(&i, 0.0f, 0.0f);
    EXPECT_EQ(i.m_instanceFlags & INSTANCE_BBOX_DIRTY, 0u);
    Instance_SetPosition(&i, 4.0f, -2.0f);
    EXPECT_EQ(i.m_x, 4.0f);
    EXPECT_EQ(i.m_y, -2.0f);
    EXPECT_NE(i.m_instanceFlags & INSTANCE_BBOX_DIRTY, 0u);
}

TEST(InstanceImage, SpriteChangeKeepsOnlyFramesThatExist)
{
    TestMaskSprites sprites;
    sprites.Add(1, 0, 0, 15, 15, 4);
    CInstance i = MakeInstance();
    // The sprite has 4 frames, so 6.5 is out of range and goes back to 0, while 3.9 below is kept.
    i.m_imageIndex = 6.5f;
    Instance_SetSpriteIndex(&i, 1);
    EXPECT_EQ(i.m_imageIndex, 0.0f);
    EXPECT_EQ(Instance_GetImageNumber(&i), 4.0f);

    CInstance j = MakeInstance();
    j.m_imageIndex = 3.9f;
    Instance_SetSpriteIndex(&j, 1);
    EXPECT_EQ(j.m_imageIndex, 3.9f);
    EXPECT_EQ(j.m_lastFrameCount, -1.0f);
    // No sprite 7 was added, so there are no frames and the index falls back to 0.
    Instance_SetSpriteIndex(&j, 7);
    EXPECT_EQ(j.m_imageIndex, 0.0f);
    EXPECT_EQ(Instance_GetImageNumber(&j), 0.0f);
}

// A sprite played by a sequence: when the frame starts over, so does the
// instance's head, at the first key of the frames track.
TEST(InstanceImage, SpriteChangeStartsASequenceSpriteAtItsFirstKey)
{
    Sprite_Init();
    const int32_t played = Sprite_AddEmpty();
    Sprite_Data(played)->frameCount = 4;
    CSequence* sequence = seqbuild::NewSequence(8.0f);
    CSequenceBaseTrack* frames = SequenceTrack_Create(SEQUENCE_TRACK_SPRITE_FRAMES);
    // The keys are added out of order, so the first key has to be the earliest, at 2, and not the
    // first one added.
    for (const float at : {5.0f, 2.0f})
        seqbuild::AddKey(frames, at, 1.0f, new CSpriteFramesTrackKey());
    sequence->AddTrack(frames);
    Sprite_Data(played)->sequence = sequence;

    for (const float index : {6.5f, 3.9f}) {
        CInstance i = MakeInstance();
        i.m_imageIndex = index;
        i.m_sequenceHeadPosition = 7.0f;
        Instance_SetSpriteIndex(&i, played);
        EXPECT_EQ(i.m_sequenceHeadPosition, index >= 4.0f ? 2.0f : 7.0f) << index;
    }
    // Detached first, so the sprites are freed without it and Sequence_FreeAll deals with the
    // sequence.
    Sprite_Data(played)->sequence = nullptr;
    Sprite_FreeAll();
    Sequence_FreeAll();
}

TEST(InstanceImage, IdentityFlagFollowsScaleAndAngle)
{
    CInstance i = MakeInstance();
    Instance_UpdateIdentityTransformFlag(&i);
    EXPECT_NE(i.m_instanceFlags & INSTANCE_IDENTITY_TRANSFORM, 0u);
    // Mirroring keeps the size but is still a transform, so -1 clears the flag and 1 brings it
    // back.
    Instance_SetImageXScale(&i, -1.0f);
    EXPECT_EQ(i.m_instanceFlags & INSTANCE_IDENTITY_TRANSFORM, 0u);
    Instance_SetImageXScale(&i, 1.0f);
    EXPECT_NE(i.m_instanceFlags & INSTANCE_IDENTITY_TRANSFORM, 0u);
    Instance_SetImageAngle(&i, 10.0f);
    EXPECT_EQ(i.m_instanceFlags & INSTANCE_IDENTITY_TRANSFORM, 0u);
}

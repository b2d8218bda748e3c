// The per-step advance of a plain sprite's image index: image_speed counts
// in the sprite's own playback speed, per second of the game clock or per
// game frame, and sprite_set_speed changes it while the game runs.
#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameClock.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runner/run/Run_Animation.h"
#include "tests/runner/EventTestWorld.h"
#include "world/objects/Event.h"

#include <string>
#include <vector>

namespace
{
int s_animationEnds = 0;

void CountAnimationEnd(ZqObjectBase*, ZqObjectBase*)
{
    ++s_animationEnds;
}

class SpriteAnimation : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        m_format2 = g_fFormat2;
        m_rate = g_GameClock.fixedRate;
        g_fFormat2 = true;
        s_animationEnds = 0;
        Sprite_Init(); // the sprite table, and its frame counts for the wrap
        m_sprite = Sprite_AddEmpty();
        Sprite_Data(m_sprite)->frameCount = 8;
        const int32_t object = AddObject();
        AddEvent(object, EVENT_OTHER, EVENT_OTHER_ANIMATION_END, CountAnimationEnd);
        PrepareEvents();
        m_instance = AddInstance(object);
        m_instance->m_spriteIndex = m_sprite;
    }
    void TearDown() override
    {
        Sprite_Delete(m_sprite);
        FrameClock_SetRate(&g_GameClock, m_rate);
        g_fFormat2 = m_format2;
        EventTestWorld::TearDown();
    }

    static void SetSpeed(int32_t sprite, double speed, int32_t type)
    {
        RValue args[3];
        RValue_FromReal(&args[0], sprite);
        RValue_FromReal(&args[1], speed);
        RValue_FromReal(&args[2], type);
        RValue result{};
        for (const DrawingBuiltin& row : Builtins_SpriteResourceTable())
            if (std::string(row.name) == "sprite_set_speed")
                row.function(result, nullptr, nullptr, 3, args);
    }

    int32_t m_sprite = -1;
    CInstance* m_instance = nullptr;
    bool m_format2 = false;
    double m_rate = 0.0;
};

struct AdvanceCase
{
    float spriteSpeed;
    int32_t speedType;
    float imageSpeed;
    double gameSpeed;
    float index; // after one step from 0
};

TEST_F(SpriteAnimation, APlainSpriteMovesByImageSpeedInItsOwnPlaybackSpeed)
{
    const AdvanceCase cases[] = {
        {30, 0, 1, 60, 0.5f},    // 30 images a second at 60 steps a second
        {30, 0, 0.5f, 30, 0.5f}, // the game clock's rate, not the room's
        {15, 0, 2, 60, 0.5f},
        {1, 1, 0.25f, 60, 0.25f}, // images per game frame
        {2, 1, 0.5f, 60, 1.0f},
        {0, 1, 1, 60, 0.0f},
    };
    for (const AdvanceCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.spriteSpeed) + " type " + std::to_string(c.speedType) + " at " +
                     std::to_string(c.gameSpeed));
        FrameClock_SetRate(&g_GameClock, c.gameSpeed);
        SetSpeed(m_sprite, c.spriteSpeed, c.speedType);
        m_instance->m_imageIndex = 0.0f;
        m_instance->m_imageSpeed = c.imageSpeed;
        Instance_AdvanceAnimation(m_instance);
        EXPECT_FLOAT_EQ(m_instance->m_imageIndex, c.index);
    }
    EXPECT_EQ(s_animationEnds, 0);
}

TEST_F(SpriteAnimation, SpriteSetSpeedChangesTheRateOfARunningAnimationAndItStillWraps)
{
    FrameClock_SetRate(&g_GameClock, 60);
    m_instance->m_imageSpeed = 1.0f;
    m_instance->m_imageIndex = 7.0f;
    SetSpeed(m_sprite, 30, 0);
    Instance_AdvanceAnimation(m_instance);
    EXPECT_FLOAT_EQ(m_instance->m_imageIndex, 7.5f);
    SetSpeed(m_sprite, 1, 1);
    Instance_AdvanceAnimation(m_instance);
    EXPECT_FLOAT_EQ(m_instance->m_imageIndex, 0.5f) << "past the last image: wrapped";
    EXPECT_EQ(s_animationEnds, 1);
    // Backwards from the first image wraps to the end.
    m_instance->m_imageSpeed = -1.0f;
    Instance_AdvanceAnimation(m_instance);
    EXPECT_FLOAT_EQ(m_instance->m_imageIndex, 7.5f);
    EXPECT_EQ(s_animationEnds, 2);
}

// Games of the older format have no per-sprite speed: image_speed images a
// step, whatever the sprite says.
TEST_F(SpriteAnimation, OlderFormatGamesMoveImageSpeedImagesAStep)
{
    g_fFormat2 = false;
    FrameClock_SetRate(&g_GameClock, 60);
    SetSpeed(m_sprite, 30, 0);
    m_instance->m_imageSpeed = 1.0f;
    Instance_AdvanceAnimation(m_instance);
    EXPECT_FLOAT_EQ(m_instance->m_imageIndex, 1.0f);
}

// An instance without a sprite (index -1, or one that names no sprite)
// moves image_speed images a step in either format, and with no images
// there is nothing to wrap: no Animation End, whatever the index becomes.
TEST_F(SpriteAnimation, WithoutASpriteTheIndexMovesByImageSpeedAndNeverWraps)
{
    struct Case
    {
        int32_t sprite;
        bool format2;
        float index;
        float speed;
    };
    const int32_t unknown = m_sprite + 100;
    const Case cases[] = {
        {-1, true, 7.5f, 1.0f},   {-1, false, 7.5f, 1.0f},     {-1, true, 0.0f, -1.0f},       {-1, false, 0.25f, -0.5f},
        {-1, true, 100.0f, 0.0f}, {unknown, true, 7.5f, 1.0f}, {unknown, false, 0.0f, -1.0f},
    };
    FrameClock_SetRate(&g_GameClock, 60);
    SetSpeed(m_sprite, 30, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sprite) + (c.format2 ? " newer format" : " older format"));
        g_fFormat2 = c.format2;
        m_instance->m_spriteIndex = c.sprite;
        m_instance->m_imageIndex = c.index;
        m_instance->m_imageSpeed = c.speed;
        Instance_AdvanceAnimation(m_instance);
        Instance_AdvanceAnimation(m_instance);
        EXPECT_FLOAT_EQ(m_instance->m_imageIndex, c.index + 2.0f * c.speed);
    }
    EXPECT_EQ(s_animationEnds, 0);
}

} // namespace

#include "runner/run/Run_Animation.h"

#include "animation/sequences/SpriteSequence.h"
#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameClock.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceImage.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"

namespace
{
// What a step adds to a plain sprite's image index: image_speed counts in
// the sprite's own frames, per game frame (speed type 1) or per second of
// the game clock (any other type; with the clock at rate 0 nothing moves).
float PlainSpriteStep(const CSprite& sprite, float imageSpeed)
{
    if (sprite.playbackSpeedType == 1)
        return imageSpeed * sprite.playbackSpeed;
    const auto rate = static_cast<float>(FrameClock_GetFPS(&g_GameClock));
    return rate != 0.0f ? sprite.playbackSpeed / rate * imageSpeed : 0.0f;
}
} // namespace

void Instance_AdvanceSpriteAnimation(CInstance* instance)
{
    const CSprite* sprite = g_fFormat2 ? Sprite_Data(instance->m_spriteIndex) : nullptr;
    // A sprite played by a sequence moves the instance's head on the
    // sequence's clock; the frame comes from the head.
    if (sprite != nullptr && sprite->sequence != nullptr)
    {
        const auto fps = static_cast<float>(FrameClock_GetFPS(&g_GameClock));
        if (SpriteSequence_Advance(sprite->sequence, &instance->m_sequenceHeadPosition, instance->m_imageSpeed,
                                   instance->m_sequenceSpeedScale, fps, instance->m_id, &instance->m_imageIndex))
            PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_ANIMATION_END);
        return;
    }
    // Games of the older format, and instances without a sprite, move
    // image_speed frames a step.
    instance->m_imageIndex += sprite != nullptr ? PlainSpriteStep(*sprite, instance->m_imageSpeed) : instance->m_imageSpeed;
    const float frames = Instance_GetImageNumber(instance);
    // Without frames there is nothing to wrap around, and no animation end.
    if (frames <= 0.0f)
        return;
    if (instance->m_imageIndex >= frames)
        instance->m_imageIndex -= frames;
    else if (instance->m_imageIndex < 0.0f)
        instance->m_imageIndex += frames;
    else
        return;
    PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_ANIMATION_END);
}

#include "runner/Run/Run_Animation.h"

#include "animation/sequences/SpriteSequence.h"
#include "base/time/FrameClock.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/Object/CInstance.h"
#include "world/Instance/InstanceImage.h"
#include "world/Object/Event.h"
#include "world/Object/Run_Event.h"

void Instance_AdvanceAnimation(CInstance* instance)
{
    // A sprite played by a sequence moves the instance's head on the
    // sequence's clock; the frame comes from the head.
    const CSprite* sprite = Sprite_Data(instance->m_spriteIndex);
    if (sprite != nullptr && sprite->sequence != nullptr)
    {
        const auto fps = static_cast<float>(FrameClock_GetFPS(&g_GameClock));
        if (SpriteSequence_Advance(sprite->sequence, &instance->m_sequenceHeadPosition, instance->m_imageSpeed,
                                   instance->m_sequenceSpeedScale, fps, instance->m_id, &instance->m_imageIndex))
            PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_ANIMATION_END);
        return;
    }
    // Per-sprite playback speeds of game-clock games arrive with the sprite
    // data; until then every plain sprite plays at image_speed frames per step.
    instance->m_imageIndex += instance->m_imageSpeed;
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

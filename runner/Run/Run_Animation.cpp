#include "runner/Run/Run_Animation.h"

#include "runner/Run/Run_Event.h"
#include "runtime/Object/CInstance.h"
#include "world/Instance/InstanceImage.h"
#include "world/Object/Event.h"

void Instance_AdvanceAnimation(CInstance* instance)
{
    // Sequence-driven sprites and per-sprite playback speeds of game-clock
    // games arrive with the sprite data; until then every sprite plays at
    // image_speed frames per step.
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

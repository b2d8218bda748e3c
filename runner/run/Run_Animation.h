// The per-step advance of an instance's image index.
#pragma once

#include "runtime/objects/CInstance.h"

// Instance_AdvanceAnimation for an instance with a sprite index.
void Instance_AdvanceSpriteAnimation(CInstance* instance);

// Moves image_index by image_speed in the sprite's own playback speed (or
// the head of the sprite's sequence) and wraps it into the sprite's frames,
// raising Animation End on a wrap. Without a sprite image_speed counts as
// frames and there are none to wrap around: in line, as the step takes it for
// every instance.
inline void Instance_AdvanceAnimation(CInstance* instance)
{
    if (instance->m_spriteIndex < 0) {
        instance->m_imageIndex += instance->m_imageSpeed;
        return;
    }
    Instance_AdvanceSpriteAnimation(instance);
}

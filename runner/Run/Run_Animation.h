// The per-step advance of an instance's image index.
#pragma once

class CInstance;

// Adds image_speed to image_index and wraps it into the sprite's frames,
// raising Animation End on a wrap.
void Instance_AdvanceAnimation(CInstance* instance);

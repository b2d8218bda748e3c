// The per-step advance of an instance's image index.
#pragma once

class CInstance;

// Moves image_index by image_speed in the sprite's own playback speed (or
// the head of the sprite's sequence) and wraps it into the sprite's frames,
// raising Animation End on a wrap.
void Instance_AdvanceAnimation(CInstance* instance);

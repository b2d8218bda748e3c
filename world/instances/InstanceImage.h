// Sprite, mask, frame and transform state of an instance. Setters that
// reshape the instance mark its box out of date and its collision entry
// dirty.
#pragma once

#include <cstdint>

class CInstance;

void Instance_SetImageAngle(CInstance* instance, float angle);
void Instance_SetImageXScale(CInstance* instance, float xscale);
void Instance_SetImageYScale(CInstance* instance, float yscale);
// Identity: scales 1, angle 0, blend 0xFFFFFF, alpha 1.
void Instance_UpdateIdentityTransformFlag(CInstance* instance);
void Instance_SetSpriteIndex(CInstance* instance, int32_t sprite);
void Instance_SetMaskIndex(CInstance* instance, int32_t mask);
// Frame count of the instance's sprite (of its current animation for a
// skeleton sprite), 0 without one.
float Instance_GetImageNumber(CInstance* instance);
// The sprite the collision tests use: mask_index, else sprite_index.
int32_t Instance_MaskSpriteIndex(const CInstance* instance);

#include "graphics/sprites/SkeletonDraw.h"

void SkeletonSprite_Draw(const CSprite*, float, float, float, float, float, float, uint32_t, float) {}

// Drawing of skeleton sprites, posed at a frame value.
#pragma once

#include <cstdint>

class CSprite;

// The skeleton kit builds no skeletons yet, so there is nothing to draw.
void SkeletonSprite_Draw(const CSprite* sprite, float frame, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha);

// Drawing of skeleton sprites: posed skeletons become textured triangles
// in the vertex batch, with per-slot blend modes (under the switch), slot
// and skeleton colours, clipping attachments and a turn about the
// skeleton's position.
#pragma once

#include <cstdint>

class CSprite;
struct SkelBounds;

// The sprite draw of a skeleton sprite, posed at a frame value.
void SkeletonSprite_Draw(const CSprite* sprite, float frame, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha);
// A line in the draw colour, also under a user shader.
void SkeletonDraw_Line(float x1, float y1, float x2, float y2);
// The box around the bounds and the edges of every polygon.
void SkeletonDraw_Bounds(const SkelBounds& bounds);
// Room in the shared world-vertex buffer for n points.
float* SkeletonDraw_ReserveWorldVertices(int32_t n);

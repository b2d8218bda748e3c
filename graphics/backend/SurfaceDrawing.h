// Drawing with surfaces: a surface's texture page handed to the quad
// emitters (angles in degrees here), and copies of one surface's pixels
// into another.
#pragma once

#include <cstdint>

struct TextureRecord;

bool GR_Surface_DrawSimple(int32_t id, float x, float y);
bool GR_Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                        float alpha);
bool GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
// Reports a missing surface itself.
bool GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, uint32_t colour, float alpha);
bool GR_Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, const uint32_t (&colours)[4], float alpha);
// Tiles over the area (left, top, width, height) in the directions asked.
bool GR_Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                          const float (&area)[4], uint32_t colour, float alpha);

// Draws the source rectangle at (x, y) of the current target, which has the
// destination's size, with a view of its own; the view and viewport come back.
void Graphics_SurfaceCopyPart(TextureRecord* destination, float x, float y, TextureRecord* source, float sourceX,
                              float sourceY, float width, float height);
// Copies the source rectangle of one surface to (x, y) of another, replacing
// the pixels there; "Trying to use non-existing surface." when either is
// missing.
bool GR_Surface_CopyPart(int32_t destination, float x, float y, int32_t source, float sourceX, float sourceY,
                         float width, float height);

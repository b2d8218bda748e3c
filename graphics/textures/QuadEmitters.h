// Textured quad emitters: a whole texture page (by page index) or a
// texture-page entry turned into batched vertices, placed, scaled, rotated
// (radians, counter-clockwise on screen about the placement point), tinted
// and cut to a part. Callers cull. Each returns false when the page cannot
// be drawn now.
#pragma once

#include <cstdint>

struct TextureRecord;
struct TexturePageEntry;

struct QuadPoint
{
    float x, y;
};

bool Texture_Draw(int page, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale, float angle,
                  uint32_t colour, float alpha);
bool TexturePageEntry_Draw(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                           float yScale, float angle, uint32_t colour, float alpha);
bool Texture_DrawPart(int page, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, float angle, uint32_t colour, float alpha);
bool TexturePageEntry_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                               float y, float xScale, float yScale, float angle, uint32_t colour, float alpha);
bool Texture_DrawGeneral(int page, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, float angle, const uint32_t (&colours)[4], float alpha);
bool TexturePageEntry_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                                  float y, float xScale, float yScale, float angle, const uint32_t (&colours)[4],
                                  float alpha);
// Corners top-left, top-right, bottom-right, bottom-left.
bool TexturePageEntry_DrawPos(TexturePageEntry* entry, const QuadPoint (&corners)[4], uint32_t colour, float alpha);
bool Texture_DrawSimple(int page, float x, float y);
bool TexturePageEntry_DrawSimple(TexturePageEntry* entry, float x, float y);
bool Texture_DrawTiled(int page, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileX, bool tileY, float viewLeft, float viewTop, float viewWidth, float viewHeight,
                       uint32_t colour, float alpha);
// Tiles the entry over the culling rectangle; the four view values are not
// read (the culling rectangle bounds the tiling).
bool TexturePageEntry_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                                float yScale, bool tileX, bool tileY, float viewLeft, float viewTop, float viewWidth,
                                float viewHeight, uint32_t colour, float alpha);
// One quad: p1..p4 clockwise from top-left, uv (uLeft, vTop) at p1 to
// (uRight, vBottom) at p3.
void Texture_EmitQuad(TextureRecord* texture, const QuadPoint (&corners)[4], float uLeft, float vTop, float uRight,
                      float vBottom, const uint32_t (&colours)[4]);

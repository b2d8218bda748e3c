// Scripts build their own primitives: begin with a kind and a texture,
// stage up to 1001 vertices, end submits them (and can submit them again).
#pragma once

#include <cstdint>

// The texture is -1 (none), a ready page or a live page entry, whose place
// on its page the texture coordinates then run over. False after "Illegal
// texture supplied." (the builder is still reset).
bool GR_Draw_Primitive_Begin(int32_t kind, int64_t texture);
void GR_Draw_Vertex(float x, float y);
void GR_Draw_Vertex_Colour(float x, float y, int32_t colour, float alpha);
void GR_Draw_Vertex_Texture(float x, float y, float u, float v);
void GR_Draw_Vertex_Texture_Colour(float x, float y, float u, float v, int32_t colour, float alpha);
void GR_Draw_Primitive_End();

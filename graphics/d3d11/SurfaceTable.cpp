/*
 * Fixed answers whatever the id: sizes are -1, reads return null and writes do nothing, so callers
 * must handle these results.
 */
#include "graphics/d3d11/SurfaceTable.h"

bool GR_Surface_Exists(int32_t) { return false; }

int32_t GR_Surface_GetWidth(int32_t) { return -1; }

int32_t GR_Surface_GetHeight(int32_t) { return -1; }

int32_t GR_Surface_GetFormat(int32_t) { return 6; }

uint8_t* GR_Surface_ReadRect(int32_t, int32_t, int32_t, int32_t, int32_t) { return nullptr; }

void GR_Texture_WriteRect(const uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t) {}

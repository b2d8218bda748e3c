// Script surfaces: render-target texture pages that scripts name by id. The
// table creates, re-creates (resize) and frees them, and keeps the
// application surface's id, its size and the resize the room drawing is to
// apply.
#pragma once

#include <cstdint>
#include <vector>

struct TextureRecord;

struct Surface
{
    int32_t id;
    int32_t texture; // texture page; -1 while it has none
    int32_t width;
    int32_t height;
};

// The application surface id before it exists and after everything is freed.
constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);

// The formats a surface can be made in (format codes 6 and 9..15).
bool GR_Surface_FormatIsSupported(int32_t format);
// The script name of a format; "surface_unknown" for any other code.
const char* GR_Surface_FormatName(int32_t format);

// id -1: a new surface with the first free id; an existing id gets a new
// texture. The id, or -1 when no texture could be made (the record goes).
int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format);
// Frees the surface's texture page (the record stays, without a texture); a
// surface that is a current target is first popped off the target stack once.
void GR_Surface_Release(int32_t id);
// The application surface goes only when forced.
void GR_Surface_Free(int32_t id, bool force);
// Frees every surface (display resets, device loss and shutdown).
void GR_Surface_FreeAll();
// Re-creates the surface's texture at the new size in rgba8unorm; false when
// the surface is a target or no texture could be made.
bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height);

// True when the id names a surface that has a texture.
bool GR_Surface_Exists(int32_t id);
Surface* GR_Surface_Get(int32_t id);
// Size in pixels (the application surface answers its stored size); -1 for
// an id that names no surface.
int32_t GR_Surface_GetWidth(int32_t id);
int32_t GR_Surface_GetHeight(int32_t id);
// The texture page id, or -1.
int32_t GR_Surface_GetTexture(int32_t id);
// The surface texture's device record, or null.
TextureRecord* GR_Surface_GetTextureRecord(int32_t id);
// The format code of the surface's texture; 0 when there is none.
int32_t GR_Surface_GetFormat(int32_t id);
int32_t GR_Surface_Count();
// The ids of the table's surfaces, in ascending order (ids are not reused
// at once, so they pass the count).
std::vector<int32_t> GR_Surface_Ids();

// The application surface: its id, stored size and pending resize. Setting
// the id of an existing surface takes that surface's size.
int32_t GR_Surface_GetApplicationSurface();
void GR_Surface_SetApplicationSurface(int32_t id);
void GR_Surface_SetPendingAppSurfaceSize(int32_t width, int32_t height);
// The pending size, once: false when none is waiting.
bool GR_Surface_TakePendingAppSurfaceSize(int32_t* width, int32_t* height);

/*
 * Keeps render-target texture pages in a table keyed by integer id, inside one global state that
 * also holds the application surface's id, size and pending resize. Creation makes the texture
 * page and its device texture together and erases the record when either fails. Release gives the
 * page back but leaves the record, which lets a resize create a new page under the same id.
 * Queries go from id to record to page to device record and answer a fallback value at the first
 * missing link.
 */
#include "graphics/backend/SurfaceTable.h"

#include "base/console/ReportError.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <unordered_map>

namespace
{
struct SurfaceState
{
    std::unordered_map<int32_t, Surface> table;
    int32_t nextId = 0;
    int32_t appId = kNoApplicationSurface;
    int32_t appWidth = -1;
    int32_t appHeight = -1;
    int32_t pendingWidth = 0;
    int32_t pendingHeight = 0;
    bool pending = false;
};

SurfaceState g_Surfaces;

// Makes the page's device texture now, so that a surface the device cannot
// hold is refused when it is made rather than drawing nothing later.
bool DeviceTextureMade(int page)
{
    // Without a device there is nothing to test against, so the page is accepted as it is.
    if (!g_GraphicsDisplay.device)
        return true;
    TexturePage* slot = Texture_GetSlot(page);
    TextureRecord* texture = slot ? slot->texture : nullptr;
    // Mip mode -1 takes an existing device part unchanged, and a null record is ignored by the
    // call, so the part pointer alone tells the outcome.
    Graphics_EnsureTexture(texture, false, -1, nullptr, 0, 0);
    return texture && texture->part;
}
} // namespace

void GR_Surface_Release(int32_t id)
{
    Surface* surface = GR_Surface_Get(id);
    if (!surface)
        return;
    // The pop comes before the free so that the page does not go while it is still bound as a
    // target.
    if (GR_Surface_IsCurrentTarget(id))
        GR_Surface_ResetTarget();
    Texture_Free(surface->texture);
    // Marks the record as empty, so that GR_Surface_Exists or a second release does not reach for
    // the page just freed.
    surface->texture = -1;
}

bool GR_Surface_FormatIsSupported(int32_t format)
{
    // Each of these codes has a device format in Graphics_TextureFormatToDXGI; the
    // block-compressed codes 1 to 5 are left out.
    return format == 6 || (format >= 9 && format <= 15);
}

const char* GR_Surface_FormatName(int32_t format)
{
    switch (format)
    {
    case 6: return "surface_rgba8unorm";
    case 9: return "surface_r16float";
    case 10: return "surface_r32float";
    case 11: return "surface_rgba4unorm";
    case 12: return "surface_r8unorm";
    case 13: return "surface_rg8unorm";
    case 14: return "surface_rgba16float";
    case 15: return "surface_rgba32float";
    default: return "surface_unknown";
    }
}

int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format)
{
    SurfaceState& s = g_Surfaces;
    if (id < 0)
    {
        // The search starts after the last id given out, so a freed id does not come back at once.
        // With nextId 3 and ids 3 and 4 taken, the new surface gets 5 and nextId becomes 6.
        id = s.nextId;
        while (s.table.contains(id))
            ++id;
        s.nextId = id + 1;
        s.table[id] = Surface{id, -1, 0, 0};
    }
    else if (!s.table.contains(id))
        return -1;
    // For an existing id the page number in the record is overwritten below, so its old page has
    // to be released beforehand, as GR_Surface_Resize does.
    Surface& surface = s.table[id];
    const int page = Texture_CreateEmpty(width, height, true, 0, format);
    if (page >= 0 && DeviceTextureMade(page))
    {
        surface.texture = page;
        surface.width = width;
        surface.height = height;
        if (id == s.appId)
        {
            s.appWidth = width;
            s.appHeight = height;
        }
        return id;
    }
    Texture_Free(page);
    // The size queries answer these stored values for the application surface even without a
    // record, so a failure must not leave the old size behind.
    if (id == s.appId)
        s.appWidth = s.appHeight = 1;
    s.table.erase(id);
    return -1;
}

void GR_Surface_Free(int32_t id, bool force)
{
    SurfaceState& s = g_Surfaces;
    if (id == s.appId && !force)
        return;
    auto found = s.table.find(id);
    if (found == s.table.end())
        return;
    // Queued vertices may still use this surface, so they are drawn before its page goes.
    Graphics::Flush();
    GR_Surface_Release(id);
    s.table.erase(id);
}

void GR_Surface_FreeAll()
{
    SurfaceState& s = g_Surfaces;
    // Every surface goes, so none may stay a target further down the stack.
    while (GR_Surface_GetStackDepth() > 0 && GR_Surface_ResetTarget())
    {
    }
    // Releasing keeps the records in the map, so the iteration stays valid; they are cleared
    // together afterwards.
    for (auto& entry : s.table)
        GR_Surface_Release(entry.first);
    s.table.clear();
    s.appId = kNoApplicationSurface;
}

bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height)
{
    Surface* surface = GR_Surface_Get(id);
    if (!surface)
        return false;
    // Saved stack entries count as well as current targets, because a later reset would bind the
    // surface's old texture again.
    if (GR_Surface_IsInUse(id))
    {
        ReportError("Surface in use via surface_set_target(). It can not be resized until it has been removed from "
                    "the surface stack.");
        return false;
    }
    Graphics::Flush();
    // The record has to survive this step, since GR_Surface_Create refuses a non-negative id that
    // is not in the table. If the creation fails it erases the record, and the surface pointer
    // must not be used after that.
    GR_Surface_Release(id);
    surface->width = surface->height = 0;
    if (id == g_Surfaces.appId)
        g_Surfaces.appWidth = g_Surfaces.appHeight = 1;
    return GR_Surface_Create(width, height, id, 6) == id;
}

// The pointer stays good until that record is erased; adding other surfaces does not move it, as
// unordered_map keeps its elements in place.
Surface* GR_Surface_Get(int32_t id)
{
    auto found = g_Surfaces.table.find(id);
    return found != g_Surfaces.table.end() ? &found->second : nullptr;
}

bool GR_Surface_Exists(int32_t id)
{
    const Surface* surface = GR_Surface_Get(id);
    return surface && Texture_GetSlot(surface->texture) != nullptr;
}

int32_t GR_Surface_GetWidth(int32_t id)
{
    if (id == g_Surfaces.appId)
        return g_Surfaces.appWidth;
    const Surface* surface = GR_Surface_Get(id);
    return surface ? surface->width : -1;
}

int32_t GR_Surface_GetHeight(int32_t id)
{
    if (id == g_Surfaces.appId)
        return g_Surfaces.appHeight;
    const Surface* surface = GR_Surface_Get(id);
    return surface ? surface->height : -1;
}

int32_t GR_Surface_GetTexture(int32_t id)
{
    const Surface* surface = GR_Surface_Get(id);
    return surface ? surface->texture : -1;
}

TextureRecord* GR_Surface_GetTextureRecord(int32_t id)
{
    const TexturePage* slot = Texture_GetSlot(GR_Surface_GetTexture(id));
    return slot ? slot->texture : nullptr;
}

int32_t GR_Surface_GetFormat(int32_t id)
{
    const TextureRecord* texture = GR_Surface_GetTextureRecord(id);
    return texture ? texture->format : 0;
}

int32_t GR_Surface_Count()
{
    return static_cast<int32_t>(g_Surfaces.table.size());
}

std::vector<int32_t> GR_Surface_Ids()
{
    std::vector<int32_t> ids;
    ids.reserve(g_Surfaces.table.size());
    for (const auto& entry : g_Surfaces.table)
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    return ids;
}

int32_t GR_Surface_GetApplicationSurface()
{
    return g_Surfaces.appId;
}

// An id without a record leaves the previously stored size in place.
void GR_Surface_SetApplicationSurface(int32_t id)
{
    g_Surfaces.appId = id;
    // A surface made before it became the application surface brings its size.
    if (const Surface* surface = GR_Surface_Get(id)) {
        g_Surfaces.appWidth = surface->width;
        g_Surfaces.appHeight = surface->height;
    }
}

// A second request made before the first is taken replaces it.
void GR_Surface_SetPendingAppSurfaceSize(int32_t width, int32_t height)
{
    g_Surfaces.pendingWidth = width;
    g_Surfaces.pendingHeight = height;
    g_Surfaces.pending = true;
}

bool GR_Surface_TakePendingAppSurfaceSize(int32_t* width, int32_t* height)
{
    if (!g_Surfaces.pending)
        return false;
    *width = g_Surfaces.pendingWidth;
    *height = g_Surfaces.pendingHeight;
    g_Surfaces.pending = false;
    return true;
}

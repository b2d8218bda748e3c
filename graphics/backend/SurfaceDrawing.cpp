/*
 * Draws surfaces by looking up their texture page and passing it to the texture drawing functions,
 * and copies pixels between surfaces by rendering. The draw functions share the Page lookup and
 * return false when it yields nothing. GR_Surface_CopyPart makes the destination the render
 * target, switches off blending and the depth test, lets Graphics_SurfaceCopyPart emit one
 * textured quad, then undoes the states and the target in reverse order.
 */
#include "graphics/backend/SurfaceDrawing.h"

#include "base/console/ReportError.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/ViewCulling.h"
#include "graphics/backend/Viewport.h"
#include "graphics/textures/QuadEmitters.h"

#include <numbers>

namespace
{
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr const char* kMissingSurface = "Trying to use non-existing surface.";

// The texture page of an existing surface, or -1.
int Page(int32_t id)
{
    // The existence test comes first, so GR_Surface_GetTexture is asked only about ids that are in
    // use. Callers need a single check for a negative page.
    return GR_Surface_Exists(id) ? GR_Surface_GetTexture(id) : -1;
}
} // namespace

bool GR_Surface_DrawSimple(int32_t id, float x, float y)
{
    const int page = Page(id);
    return page >= 0 && Texture_DrawSimple(page, x, y);
}

bool GR_Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                        float alpha)
{
    const int page = Page(id);
    return page >= 0 && Texture_Draw(page, 0.0f, 0.0f, x, y, xScale, yScale, angle * kDegToRad, colour, alpha);
}

bool GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    const int page = Page(id);
    if (page < 0)
        return false;
    // Turns the wanted size into a scale factor: a surface 128 wide drawn 64 wide gives 0.5.
    const float xScale = width / static_cast<float>(GR_Surface_GetWidth(id));
    const float yScale = height / static_cast<float>(GR_Surface_GetHeight(id));
    return Texture_Draw(page, 0.0f, 0.0f, x, y, xScale, yScale, 0.0f, colour, alpha);
}

bool GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, uint32_t colour, float alpha)
{
    const int page = Page(id);
    if (page < 0)
    {
        ReportError("%s", kMissingSurface);
        return false;
    }
    return Texture_DrawPart(page, left, top, width, height, x, y, xScale, yScale, 0.0f, colour, alpha);
}

bool GR_Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, const uint32_t (&colours)[4], float alpha)
{
    const int page = Page(id);
    return page >= 0 && Texture_DrawGeneral(page, left, top, width, height, x, y, xScale, yScale, angle * kDegToRad,
                                            colours, alpha);
}

bool GR_Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                          const float (&area)[4], uint32_t colour, float alpha)
{
    const int page = Page(id);
    return page >= 0 && Texture_DrawTiled(page, 0.0f, 0.0f, x, y, xScale, yScale, tileX, tileY, area[0], area[1],
                                          area[2], area[3], colour, alpha);
}

void Graphics_SurfaceCopyPart(TextureRecord* destination, float x, float y, TextureRecord* source, float sourceX,
                              float sourceY, float width, float height)
{
    // Quads queued earlier must be drawn under the matrices they were queued for, so the batch is
    // emptied before those are replaced.
    Graphics::Flush();
    const SavedMatrices saved = Graphics_SetIdentityMatrices();
    float region[5];
    Graphics_GetViewRegion(region);
    // The view covers the destination exactly, so one unit equals one destination pixel and x and
    // y can be used as pixel positions.
    Graphics_SetView2D(0.0f, 0.0f, static_cast<float>(destination->width), static_cast<float>(destination->height), 0.0f);
    Graphics_SetNoCull(true);
    const float w = static_cast<float>(source->width), h = static_cast<float>(source->height);
    const QuadPoint corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Source pixels become texture coordinates by dividing by the source size: sourceX 32 and
    // width 64 in a 256-wide texture give 0.125 to 0.375. White at full alpha leaves the texels
    // untinted.
    Texture_EmitQuad(source, corners, sourceX / w, sourceY / h, (sourceX + width) / w, (sourceY + height) / h, white);
    // The quad is only batched until now; restoring the view first would draw it in the wrong
    // place.
    Graphics::Flush();
    Graphics_RestoreMatrices(saved);
    Graphics_SetViewRegion(region[0], region[1], region[2], region[3], region[4]);
    int viewport[4];
    Graphics_GetViewport(viewport);
    Graphics_SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Both surfaces are checked before anything changes. If the target cannot be set, it returns
// before PushStates, so there is nothing to undo.
bool GR_Surface_CopyPart(int32_t destination, float x, float y, int32_t source, float sourceX, float sourceY,
                         float width, float height)
{
    if (!GR_Surface_Exists(destination) || !GR_Surface_Exists(source))
    {
        ReportError("%s", kMissingSurface);
        return false;
    }
    if (!GR_Surface_SetTarget(0, destination))
        return false;
    RenderStateManager::PushStates();
    // A copy replaces what the destination held, alpha included.
    RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 0);
    // Without this, depth values already in the destination could reject parts of the quad.
    RenderStateManager::SetRenderState(RS_ZTESTENABLE, 0);
    Graphics_SurfaceCopyPart(GR_Surface_GetTextureRecord(destination), x, y, GR_Surface_GetTextureRecord(source),
                             sourceX, sourceY, width, height);
    RenderStateManager::PopStates(false);
    // The result is that of putting the old target back, so true means the target was also
    // restored.
    return GR_Surface_ResetTarget();
}

// Graphics::Clear: device clears when the viewport covers the target, else a
// quad drawn over the viewport.
#include "graphics/backend/DrawObserver.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/Viewport.h"

#include <cstring>

namespace
{
// Position, then packed colour: 16 bytes, matching the size DrawClearQuad passes to AllocVerts.
struct ClearVertex
{
    float x, y, z;
    uint32_t colour;
};

void ClearWithDevice(uint32_t colour, uint32_t flags, TextureRecord* const* targets, int count, TextureRecord* depthSurface)
{
    GpuContext* context = g_GraphicsDisplay.context;
    StateManager::Save();
    StateManager::SetColourWriteMask(15);
    // The lowest byte is red and the highest alpha: 0xFF000080 gives red 128/255, about 0.5, no
    // green or blue, and alpha 1.
    const float rgba[4] = {static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                           static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f};
    if (flags & CLEAR_COLOUR)
    {
        if (count == 0)
            context->ClearRenderTargetView(g_GraphicsDisplay.backBufferView, rgba);
        for (int i = 0; i < count; ++i)
            if (targets[i]->part && targets[i]->part->targetView)
                context->ClearRenderTargetView(targets[i]->part->targetView, rgba);
    }
    if ((flags & CLEAR_DEPTH_STENCIL) && count > 0 && depthSurface && depthSurface->part && depthSurface->part->depthView)
        context->ClearDepthStencilView(depthSurface->part->depthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
    StateManager::Restore();
}

// Corners at -1 and 1 fill the viewport only under the identity matrices the caller has set. The
// flush at the end draws the quad at once, before the caller changes targets or restores state.
void DrawClearQuad(uint32_t colour, float depth)
{
    auto* v = static_cast<ClearVertex*>(Graphics::AllocVerts(PRIM_TRIANGLESTRIP, nullptr, 16, 4));
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i][0], corners[i][1], depth, colour};
    Graphics::Flush();
}

void ClearWithQuad(uint32_t colour, float depth, uint32_t flags, int count)
{
    // Draws waiting in the batch must go out under the old matrices and state before these change.
    Graphics::Flush();
    const SavedMatrices saved = Graphics_SetIdentityMatrices();
    StateManager::Save();
    StateManager::SetCull(0);
    StateManager::SetAlphaTest(false);
    StateManager::SetBlendEnable(false);
    // A depth-only clear still draws the quad, but mask 0 leaves the colours alone.
    StateManager::SetColourWriteMask((flags & CLEAR_COLOUR) ? 15 : 0);
    if (flags & CLEAR_DEPTH_STENCIL)
        StateManager::SetDepthTest(true, 8, true);
    else
        StateManager::SetDepthTest(false, 8, false);
    // Targets are pushed only for two or more; with none or one, or when the push returns false, a
    // single quad goes to what is bound.
    const bool pushed = count > 1 && Graphics_PushTargets();
    const int shader = Shader_Suspend();
    if (pushed)
    {
        const int level = Graphics_GetTargetLevel();
        // Copied before the loop, which overwrites the slots these come from.
        TextureRecord* targets[kColourTargets];
        for (int i = 0; i < kColourTargets; ++i)
            targets[i] = Graphics_GetTarget(level, i);
        for (int i = 0; i < count; ++i)
        {
            // With the other slots emptied, each quad reaches one target.
            for (int slot = 1; slot < kColourTargets; ++slot)
                Graphics_SetTarget(slot, nullptr);
            Graphics_SetTarget(0, targets[i]);
            DrawClearQuad(colour, depth);
        }
        Graphics_PopTargets();
    }
    else
        DrawClearQuad(colour, depth);
    Graphics_RestoreMatrices(saved);
    StateManager::Restore();
    Shader_Resume(shader);
}
} // namespace

void Graphics::Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t flags)
{
    if (!g_GraphicsDisplay.device || flags == 0)
        return;
    HookTable<DrawObserver>::Current().clear(colour, flags);
    const int level = Graphics_GetTargetLevel();
    TextureRecord* targets[kColourTargets];
    int count = 0;
    // Empty slots are skipped, so a count of 0 means the back buffer is drawn to.
    for (int slot = 0; slot < kColourTargets; ++slot)
        if (TextureRecord* t = Graphics_GetTarget(level, slot))
            targets[count++] = t;
    const int width = count ? targets[0]->width : g_GraphicsDisplay.backBufferWidth;
    const int height = count ? targets[0]->height : g_GraphicsDisplay.backBufferHeight;
    int viewport[4];
    Graphics_GetViewport(viewport);
    // A device clear ignores the viewport, so it needs an exact match: on a 640 by 480 target, a
    // viewport of 0, 0, 320, 480 takes the quad.
    if (viewport[0] == 0 && viewport[1] == 0 && viewport[2] == width && viewport[3] == height)
        ClearWithDevice(colour, flags, targets, count, Graphics_GetDepthSurface(level));
    else
        ClearWithQuad(colour, depth, flags, count);
}

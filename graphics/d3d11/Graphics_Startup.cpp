/*
 * Thin entry points that pass start-up, clearing and shutdown on to the drawing modules.
 */
#include "graphics/d3d11/Graphics_Startup.h"

#include "graphics/d3d11/CircleTable.h"
#include "graphics/d3d11/DrawState.h"
#include "graphics/d3d11/GraphicsDevice.h"
#include "graphics/d3d11/GraphicsQueries.h"
#include "graphics/d3d11/VertexBatch.h"

void Primitives_Init()
{
    GR_Draw_InitCircleTable();
    g_DrawSwitches.drawEvents = true;
}

void GR_Draw_Clear(uint32_t colour)
{
    // Vertices still batched must be drawn before the clear; flushed later, they would appear on
    // top of it.
    Graphics::Flush();
    Graphics::Clear(colour, 1.0f, 0, CLEAR_COLOUR | CLEAR_DEPTH_STENCIL);
}

void RenderState_FreeAll()
{
    Graphics_Shutdown();
}

bool Graphics::GetInterpolation()
{
    return Graphics_IsInterpolating();
}

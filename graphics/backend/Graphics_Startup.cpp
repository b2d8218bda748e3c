/*
 * Thin entry points that forward to the drawing, device and query code.
 */
#include "graphics/backend/Graphics_Startup.h"

#include "graphics/backend/CircleTable.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsQueries.h"
#include "graphics/backend/VertexBatch.h"

void Primitives_Init()
{
    GR_Draw_InitCircleTable();
    g_DrawSwitches.drawEvents = true;
}

void GR_Draw_Clear(uint32_t colour)
{
    // Batched vertices belong to the picture before the clear; submitted afterwards, they would
    // show on top of the cleared target.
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

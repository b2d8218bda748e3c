/*
 * Remembers the last viewport rectangle while passing it to the device context, and keeps a
 * one-shot mark for changed views.
 */
#include "graphics/backend/Viewport.h"

#include "graphics/backend/GraphicsDisplay.h"

#include <cstring>

namespace
{
int g_Viewport[4] = {0, 0, 0, 0};
bool s_viewsChanged = false;
}

// Sets viewport and scissor to the same rectangle.
void Graphics_SetViewport(int x, int y, int width, int height)
{
    const int values[4] = {x, y, width, height};
    // Stored before the context test, so Graphics_GetViewport returns the requested rectangle even
    // without a context.
    std::memcpy(g_Viewport, values, sizeof values);
    if (!g_GraphicsDisplay.context)
        return;
    g_GraphicsDisplay.context->RSSetViewport(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f});
    // The scissor takes edges, not a size: x 10 with width 100 gives a right edge of 110.
    g_GraphicsDisplay.context->RSSetScissorRect({x, y, x + width, y + height});
}

void Graphics_GetViewport(int out[4])
{
    std::memcpy(out, g_Viewport, sizeof g_Viewport);
}

void Graphics_MarkViewDirty()
{
    s_viewsChanged = true;
}

bool Graphics_TakeViewsChanged()
{
    const bool changed = s_viewsChanged;
    s_viewsChanged = false;
    return changed;
}

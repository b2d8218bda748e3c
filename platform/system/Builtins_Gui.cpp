#include "platform/system/Builtins_Gui.h"

#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/drawing/Display_Gui.h"
#include "runtime/code/ArgGetters.h"

namespace {

// One axis of the GUI size as game code sees it: the set size, else the
// back buffer's when maximised or without an application surface, else the
// surface's; divided by the axis scale (0 counts as 1) and truncated.
double GuiExtent(int32_t set, int32_t backBuffer, int32_t surface, float scale)
{
    int32_t extent = set;
    if (extent < 0)
        extent = g_Gui.maximise || !g_AppSurface.enabled ? backBuffer : surface;
    const float divisor = scale == 0.0f ? 1.0f : scale;
    return static_cast<double>(static_cast<int32_t>(static_cast<float>(extent) / divisor));
}

} // namespace

LIBRARY_BUILTIN(F_DisplaySetGuiSize)
{
    Display_SetGuiSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
    RValue_FromReal(&result, 0.0);
}

LIBRARY_BUILTIN(F_DisplayGetGuiWidth)
{
    RValue_FromReal(&result,
                    GuiExtent(g_Gui.width, g_GraphicsDisplay.backBufferWidth, g_AppSurface.width, g_Gui.scaleX));
}

LIBRARY_BUILTIN(F_DisplayGetGuiHeight)
{
    RValue_FromReal(&result,
                    GuiExtent(g_Gui.height, g_GraphicsDisplay.backBufferHeight, g_AppSurface.height, g_Gui.scaleY));
}

// Scales and offsets as far as given; (-1, -1) alone means unscaled.
LIBRARY_BUILTIN(F_DisplaySetGuiMaximise)
{
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {GUI_OFFSET_NOT_GIVEN, GUI_OFFSET_NOT_GIVEN};
    const bool unscaled = argc == 2 && Arg_GetReal(args, 0) == -1.0 && Arg_GetReal(args, 1) == -1.0;
    if (!unscaled) {
        for (int i = 0; i < argc && i < 2; ++i)
            scale[i] = Arg_GetFloat(args, i);
        for (int i = 2; i < argc && i < 4; ++i)
            offset[i - 2] = Arg_GetFloat(args, i);
    }
    Display_SetGuiMaximise(scale[0], scale[1], offset[0], offset[1]);
}

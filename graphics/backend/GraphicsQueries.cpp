/*
 * Answers small questions from state that lives elsewhere: the display settings, the device
 * record, the render-state cache and the host's mouse. Nothing is cached here, so an answer is as
 * fresh as its source. The pixel read is the one with real work: it copies a 1 x 1 block back from
 * the current target and converts it to a number.
 */
#include "graphics/backend/GraphicsQueries.h"

#include "base/memory/MemoryManager.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/Textures.h"
#include "graphics/drawing/ValueBuilders.h"
#include "host/window/HostWindowShape.h"
#include "runtime/code/RValue.h"

#include <cmath>

void Graphics_SetVSync(bool vsync)
{
    g_DisplaySettings.vsync = vsync ? 1 : 0;
}

bool Graphics_ReadPixel(int x, int y, RValue* value)
{
    // The result is made a valid 0 before any check, so the early returns need not touch it.
    RValue_FromReal(value, 0.0);
    if (!g_GraphicsDisplay.device)
        return false;
    TextureRecord* target = Graphics_GetTarget(Graphics_GetTargetLevel(), 0);
    if (target == nullptr || target->width <= 0 || target->height <= 0 || x < 0 || y < 0 || x >= target->width ||
        y >= target->height)
        return false;
    // The returned block belongs to this function, and it is freed before the number test so that
    // both outcomes release it.
    uint8_t* pixel = GR_Surface_Read(target, x, y, 1, 1);
    if (pixel == nullptr)
        return false;
    // Converted into a temporary, so a pixel that does not become a real number leaves the
    // caller's 0 in place.
    RValue read;
    RValue_FromReal(&read, 0.0);
    const bool number = RValue_FromPixel(&read, pixel, target->format) == 1 && RValue_GetKind(&read) == VALUE_REAL;
    MemoryManager::Free(pixel);
    if (!number)
    {
        RValue_Destroy(&read);
        return false;
    }
    // The fraction is dropped towards zero: a pixel read as 0.75 gives 0.
    RValue_FromReal(value, std::trunc(read.real));
    return true;
}

bool Graphics_IsInterpolating()
{
    // Stage 0's magnification filter alone decides; other stages and the minification filter are
    // not consulted.
    return RenderStateManager::GetSamplerState(0, SS_MAGFILTER) == 1;
}

int Graphics_GetCursorX()
{
    int x = 0, y = 0;
    HostMouse_GetDesktopPosition(&x, &y);
    return x;
}

int Graphics_GetCursorY()
{
    int x = 0, y = 0;
    HostMouse_GetDesktopPosition(&x, &y);
    return y;
}

void Graphics_SetCursorPos(int x, int y)
{
    if (g_MainWindow.focus)
        HostMouse_SetDesktopPosition(x, y);
}

int Graphics_GetDesktopWidth() { return g_GraphicsDisplay.desktopWidth; }
int Graphics_GetDesktopHeight() { return g_GraphicsDisplay.desktopHeight; }
int Graphics_GetWindowWidth() { return g_GraphicsDisplay.windowWidth; }
int Graphics_GetWindowHeight() { return g_GraphicsDisplay.windowHeight; }

void Graphics_NoOp() {}

/*
 * Turns the settings in g_Gui into a view matrix, an inverse and a culling rectangle for GUI
 * drawing. The setters only store values unless the GUI events are drawing, when they also apply
 * the transform at once. GUI_BuildTransform computes from the settings, the back buffer and the
 * application surface without changing anything; GUI_ApplyTransform sends the result to the device
 * and keeps the inverse. Display_WindowToGui reads that kept inverse, so it follows the last
 * applied transform, not the latest settings.
 */
#include "graphics/drawing/Display_Gui.h"

#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"

#include <cmath>
#include <cstring>

GuiSettings g_Gui;

namespace
{
// The GUI size on one axis: as set, else the application surface's, else
// the back buffer's when no application surface is in use.
float GuiExtent(int32_t set, int32_t surface, int32_t backBuffer)
{
    // Any negative size counts as unset, not just -1.
    if (set >= 0)
        return static_cast<float>(set);
    return static_cast<float>(g_AppSurface.enabled ? surface : backBuffer);
}

void ApplyIfDrawing()
{
    if (g_Gui.drawing)
        GUI_ApplyTransform();
}

// Goes through int32, so the value must fit one; callers floor or ceil first to choose the
// rounding direction.
float Truncated(double value)
{
    return static_cast<float>(static_cast<int32_t>(value));
}
} // namespace

void GUI_ResetSettings()
{
    // This also clears the drawing flag and makes the inverse the identity, so window points map
    // to themselves until the next apply.
    g_Gui = GuiSettings{};
}

void Display_SetGuiSize(int32_t width, int32_t height)
{
    g_Gui.width = width;
    g_Gui.height = height;
    g_Gui.maximise = false;
    g_Gui.offsetX = g_Gui.offsetY = GUI_OFFSET_NOT_GIVEN;
    g_Gui.scaleX = g_Gui.scaleY = 1.0f;
    ApplyIfDrawing();
}

void Display_SetGuiMaximise(float scaleX, float scaleY, float offsetX, float offsetY)
{
    g_Gui.maximise = true;
    g_Gui.width = g_Gui.height = -1;
    g_Gui.scaleX = scaleX;
    g_Gui.scaleY = scaleY;
    g_Gui.offsetX = offsetX;
    g_Gui.offsetY = offsetY;
    ApplyIfDrawing();
}

GuiTransform GUI_BuildTransform()
{
    const GraphicsDisplay& d = g_GraphicsDisplay;
    const auto bw = static_cast<float>(d.backBufferWidth);
    const auto bh = static_cast<float>(d.backBufferHeight);
    GuiTransform t{};
    if (g_Gui.maximise) {
        // View coordinates start at the middle of the window, so the GUI corner moves back by half
        // the back buffer, floored to whole pixels: a width of 1365 gives -682.
        t.tx = -std::floor(bw * 0.5f) + (g_Gui.offsetX != GUI_OFFSET_NOT_GIVEN ? g_Gui.offsetX : 0.0f);
        t.ty = -std::floor(bh * 0.5f) + (g_Gui.offsetY != GUI_OFFSET_NOT_GIVEN ? g_Gui.offsetY : 0.0f);
        t.sx = g_Gui.scaleX;
        t.sy = g_Gui.scaleY;
    } else {
        const AppSurfaceRect r = AppSurface_GetPosition();
        const auto W = static_cast<float>(r.x2 - r.x1);
        const auto H = static_cast<float>(r.y2 - r.y1);
        // Stretches the GUI over the application surface's rectangle: W = 960 and a GUI width of
        // 480 give sx = 2 and tx = -480, so GUI x 0 to 480 lands on -480 to 480.
        t.sx = W / GuiExtent(g_Gui.width, g_AppSurface.width, d.backBufferWidth);
        t.sy = H / GuiExtent(g_Gui.height, g_AppSurface.height, d.backBufferHeight);
        t.tx = -W * 0.5f;
        t.ty = -H * 0.5f;
    }
    Matrix_Identity(t.view);
    t.view[0] = t.sx;
    t.view[5] = t.sy;
    t.view[12] = t.tx;
    t.view[13] = t.ty;
    t.view[14] = 16000.0f;
    Matrix_Identity(t.inverse);
    t.inverse[0] = 1.0f / t.sx;
    t.inverse[5] = 1.0f / t.sy;
    // Not the plain inverse of view: it starts from window pixels counted from the corner, hence
    // the extra half back buffer. With a 1280 wide window, sx = 2 and tx = -480 this is -80, so
    // window x 160 gives GUI x 0.
    t.inverse[12] = -(bw * 0.5f + t.tx) / t.sx;
    t.inverse[13] = -(bh * 0.5f + t.ty) / t.sy;
    t.inverse[14] = -1.0f;
    return t;
}

void GUI_ApplyTransform()
{
    const GuiTransform t = GUI_BuildTransform();
    std::memcpy(g_Gui.inverse, t.inverse, sizeof g_Gui.inverse);
    Graphics::SetMatrix(MATRIX_VIEW, t.view);
    const double bw = g_GraphicsDisplay.backBufferWidth;
    const double bh = g_GraphicsDisplay.backBufferHeight;
    // The window edges in GUI units, rounded outward so that partly visible items stay inside:
    // width 1280, sx = 2 and tx = -480 give -80 to 560.
    const CullingRect rect{Truncated(std::floor((-bw / 2 - t.tx) / t.sx)), Truncated(std::floor((-bh / 2 - t.ty) / t.sy)),
                           Truncated(std::ceil((bw / 2 - t.tx) / t.sx)), Truncated(std::ceil((bh / 2 - t.ty) / t.sy))};
    Graphics_SetCullingRect(rect);
}

void GUI_RestoreTransform()
{
    const int32_t bw = g_GraphicsDisplay.backBufferWidth;
    const int32_t bh = g_GraphicsDisplay.backBufferHeight;
    Graphics::SetViewport(0, 0, bw, bh);
    float projection[16];
    // The negative height flips the y axis, to match a view whose top is at negative y.
    Matrix_BuildOrtho(projection, static_cast<float>(bw), static_cast<float>(-bh), 1.0f, 32000.0f);
    Graphics::SetMatrix(MATRIX_PROJECTION, projection);
    GUI_ApplyTransform();
}

void Display_WindowToGui(double x, double y, double* guiX, double* guiY)
{
    const float* m = g_Gui.inverse;
    *guiX = x * m[0] + y * m[4] + m[12];
    *guiY = x * m[1] + y * m[5] + m[13];
}

// The GUI layer's coordinate space: its size (following the application
// surface unless set), the maximise mode that ties it to the window, the
// transform that the GUI draw events use, and its inverse, which maps window
// points to GUI points for the input side.
#pragma once

#include <cstdint>

constexpr float GUI_OFFSET_NOT_GIVEN = 2147483648.0f;

struct GuiSettings
{
    int32_t width = -1; // -1: follow the application surface
    int32_t height = -1;
    bool maximise = false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = GUI_OFFSET_NOT_GIVEN;
    float offsetY = GUI_OFFSET_NOT_GIVEN;
    bool drawing = false; // the GUI draw events are running
    float inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

extern GuiSettings g_Gui;

struct GuiTransform
{
    float view[16];
    float inverse[16];
    float sx;
    float sy;
    float tx;
    float ty;
};

// Back to the start values (a new game).
void GUI_ResetSettings();
// A fixed GUI size; maximise mode off.
void Display_SetGuiSize(int32_t width, int32_t height);
// Maximise mode with scales and optional offsets (GUI_OFFSET_NOT_GIVEN).
void Display_SetGuiMaximise(float scaleX, float scaleY, float offsetX, float offsetY);
GuiTransform GUI_BuildTransform();
// Sets the GUI view matrix and culling rectangle and keeps the inverse.
void GUI_ApplyTransform();
// The whole GUI set-up: viewport, projection, then GUI_ApplyTransform.
void GUI_RestoreTransform();
// A window point in GUI coordinates.
void Display_WindowToGui(double x, double y, double* guiX, double* guiY);

// The game's operations on the main window: size, position, frame, caption,
// colour, cursor, full-screen flag, size limits and the mouse in window
// coordinates. Size and mode changes that need the display rebuilt set the
// display-reset countdown that the frame serves.
#pragma once

#include <cstdint>
#include <string>

struct WindowState
{
    std::string caption;
    uint32_t colour = 0xFF000000u; // stored with the alpha byte set
    int32_t cursor = 0;            // last cursor code given
    bool fullscreen = false;
    int32_t preFullscreenWidth = 0;
    int32_t preFullscreenHeight = 0;
    bool borderChosen = false; // the game chose the frame; else the window's own
    bool bordered = true;
    int32_t minWidth = 0; // size limits; 0 for none
    int32_t maxWidth = 0;
    int32_t minHeight = 0;
    int32_t maxHeight = 0;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    // The window size that room coordinates are scaled for.
    int32_t windowedWidth = 640;
    int32_t windowedHeight = 480;
};

extern WindowState g_WindowState;

// Back to the start values (runner initialisation).
void WindowState_Reset();

// Client size; 0 without a window.
int32_t Window_GetWidth();
int32_t Window_GetHeight();
// Client-area origin on the desktop.
int32_t Window_GetX();
int32_t Window_GetY();
int32_t Window_GetWindowedWidth();
int32_t Window_GetWindowedHeight();
// Ignored in full screen and wallpaper mode.
void Window_SetPosition(int32_t x, int32_t y);
// Ignored unless both are positive; see the source for the display reset.
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
void Window_Center();
bool Window_GetFullscreen();
void Window_SetFullscreen(bool on);
bool Window_GetShowBorder();
void Window_SetShowBorder(bool show);
void Window_SetMinWidth(int32_t width);
void Window_SetMaxWidth(int32_t width);
void Window_SetMinHeight(int32_t height);
void Window_SetMaxHeight(int32_t height);
const char* Window_GetCaption();
// force: set even when the game's window kind shows no caption.
void Window_SetCaption(const char* text, bool force);
uint32_t Window_GetColour();
void Window_SetColour(uint32_t colour);
int32_t Window_GetCursor();
void Window_SetCursor(int32_t code);
// Device 0 in client coordinates.
int32_t Window_GetMouseX();
int32_t Window_GetMouseY();
// Moves the pointer to a client point, only while the window has the focus.
void Window_SetMousePosition(int32_t x, int32_t y);
// Device 0 through view record n; unmapped when the record cannot map it.
int32_t Window_ViewMouseX(int32_t n);
int32_t Window_ViewMouseY(int32_t n);
bool Window_HasFocus();

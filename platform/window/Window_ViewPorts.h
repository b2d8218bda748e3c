// Window (client) coordinates and room coordinates: the view port records
// that the room's view update publishes each step, the application
// surface's place in the window, and the mappings between the two spaces
// that the mouse position, gestures and pixel reads use.
#pragma once

#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/WindowQueries.h"

#include <cstdint>

constexpr int kViewPortCount = 32;

struct ViewPortRecord
{
    bool active = false;
    float viewX = 0.0f;
    float viewY = 0.0f;
    float viewW = 0.0f;
    float viewH = 0.0f;
    float portX = 0.0f;
    float portY = 0.0f;
    float portW = 0.0f;
    float portH = 0.0f;
    float angle = 0.0f; // degrees
    int32_t extra = 0;
    int32_t camera = -1;
};

extern ViewPortRecord g_ViewPorts[kViewPortCount];
extern int32_t g_ViewPortActiveCount;

// Clears every record and marks the application surface in use.
void Window_InitViewPorts();
// Fills record n (0 .. 31) and marks it active; other n are ignored.
void ViewPort_Register(int32_t n, float portX, float portY, float portW, float portH, float viewX, float viewY,
                       float viewW, float viewH, float angle, int32_t extra, int32_t camera);
void ViewPort_Unregister(int32_t n);

// A client point through view record n; false (and no result) when n is
// outside 0 .. 31, the record is not active or its port has no size.
bool Window_ScreenToRoomInView(int32_t n, int32_t x, int32_t y, WindowPoint* out);
// A client point in the room: through the views that draw to the
// application surface, else scaled over the whole room.
WindowPoint Window_ScreenToRoom(int32_t x, int32_t y);
// A room point through view record n to the client area; the rounded
// point itself when the record cannot map it.
WindowPoint Window_RoomToScreenInView(int32_t n, float x, float y);
// The topmost view (31 .. 0) whose port holds the client point, or -1.
int32_t Window_ViewAtPoint(int32_t x, int32_t y);

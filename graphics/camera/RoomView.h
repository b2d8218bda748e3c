// One of a room's view slots as the game data and the view variables set
// it: the region of the room shown, the port it is drawn to, the following
// rules, and the surface and camera it uses. Cameras are made from it.
#pragma once

#include <cstdint>

struct RoomView
{
    uint8_t visible = 0;
    float xview = 0.0f;
    float yview = 0.0f;
    float wview = 640.0f;
    float hview = 480.0f;
    int32_t xport = 0;
    int32_t yport = 0;
    int32_t wport = 640;
    int32_t hport = 480;
    float angle = 0.0f;
    int32_t hborder = 32;
    int32_t vborder = 32;
    int32_t hspeed = -1;
    int32_t vspeed = -1;
    int32_t object = -1;
    int32_t surfaceId = -1;
    int32_t cameraId = -1;
};

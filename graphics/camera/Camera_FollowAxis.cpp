/*
 * Plain arithmetic on one axis, with no state kept between calls.
 */
#include "graphics/camera/Camera_FollowAxis.h"

#include <algorithm>

float Camera_FollowAxis(float position, float view, float size, float border)
{
    if (2.0f * border >= size)
        return position - size / 2.0f;
    if (position - border < view)
        return position - border;
    // With view 0, size 640, border 32 and position 620, the edge at 652 passes 640, so the view
    // moves to 620 + 32 - 640 = 12.
    if (position + border > view + size)
        return position + border - size;
    return view;
}

float Camera_ClampToRoom(float value, float size, float roomSize, bool haveRoom)
{
    value = std::max(0.0f, value);
    if (haveRoom && value + size > roomSize)
        value = roomSize - size;
    return value;
}

float Camera_LimitSpeed(float from, float to, float speed)
{
    if (speed < 0.0f)
        return to;
    if (from > to && from - to > speed)
        return from - speed;
    if (to > from && to - from > speed)
        return from + speed;
    return to;
}

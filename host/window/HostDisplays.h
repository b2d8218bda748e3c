// The displays attached to the desktop.
#pragma once

#include <cstdint>

struct HostRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

constexpr int kHostDisplayMax = 16;

// Fills rects with the desktop rectangle of each display, in the system's
// order, up to capacity; returns how many there are (0 without video).
int HostDisplays_List(HostRect* rects, int capacity);
// The first display's horizontal and vertical dots per inch; false when
// the display cannot tell.
bool HostDisplays_GetDpi(float* horizontal, float* vertical);

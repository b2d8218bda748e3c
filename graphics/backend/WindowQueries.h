// What graphics reads of the main window: its client size and the mapping
// of a room point through a view record to the client area. The platform
// installs its own at start-up; the defaults answer as if there were no
// window and no view records.
#pragma once

#include "base/support/HookTable.h"
#include "runtime/code/ValueConversion.h"

#include <cmath>
#include <cstdint>

struct WindowPoint
{
    int32_t x;
    int32_t y;
};

// Installed by LayerHooks_Views() (runner/layerhooks/LayerHooks_Views.cpp).
struct WindowQueries
{
    // Client size; 0 without a window.
    int32_t (*width)() = [] { return 0; };
    int32_t (*height)() = [] { return 0; };
    // A room point through view record n to the client area; the rounded
    // point itself when the record cannot map it.
    WindowPoint (*roomToScreenInView)(int32_t n, float x, float y) = [](int32_t, float x, float y) {
        return WindowPoint{Real_TruncToInt32(std::floor(x + 0.5)), Real_TruncToInt32(std::floor(y + 0.5))};
    };
};

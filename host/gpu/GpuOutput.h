// The display that shows a swap chain's window, as frame pacing sees it: its
// desktop rectangle, its refresh rate and a wait for its vertical blank.
#pragma once

#include "host/gpu/GpuTypes.h"

#include <cstdint>

// The refresh rate assumed when a display does not tell its own.
constexpr float kGpuDefaultRefreshRate = 60.0f;

struct GpuOutputDesc
{
    int32_t desktopLeft;
    int32_t desktopTop;
    int32_t desktopRight;
    int32_t desktopBottom;
};

class GpuOutput
{
public:
    GpuOutput() = default;
    // swapWaits: buffer swaps of this window wait for the vertical blank.
    GpuOutput(int display, bool swapWaits);

    // Blocks until the next vertical blank. When swaps wait for the blank
    // themselves, the wait is left to the swap and this returns at once;
    // otherwise (offscreen, or no vsync) it sleeps to the next refresh
    // boundary of the display's rate.
    GpuResult WaitForVBlank() const;
    // Microseconds between two blanks of the display.
    int64_t RefreshPeriod() const;
    GpuResult GetDesc(GpuOutputDesc* out) const;
    int Display() const { return m_display; }

private:
    int m_display = -1;
    bool m_swapWaits = false;
};

// The first refresh boundary after now (microseconds on a clock whose
// boundaries fall on whole multiples of the period since its origin).
int64_t GpuOutput_NextBoundary(int64_t nowUs, int64_t periodUs);

/*
 * Describes a display and paces frames to it, computing refresh boundaries from the host clock and
 * the display's rate.
 */
#include "host/gpu/GpuOutput.h"

#include "host/time/HostTime.h"
#include "host/window/HostWindow.h"

namespace
{
constexpr int64_t kNanosecondsPerMicrosecond = 1000;
}

GpuOutput::GpuOutput(int display, bool swapWaits) : m_display(display), m_swapWaits(swapWaits) {}

GpuResult GpuOutput::WaitForVBlank() const
{
    if (m_swapWaits)
        return GPU_OK;
    const int64_t now = HostTime_Counter() / kNanosecondsPerMicrosecond;
    HostTime_SleepUntil(GpuOutput_NextBoundary(now, RefreshPeriod()) * kNanosecondsPerMicrosecond);
    return GPU_OK;
}

int64_t GpuOutput::RefreshPeriod() const
{
    float rate = HostDisplay_GetCurrentRefresh(m_display);
    if (rate <= 0.0f)
        rate = kGpuDefaultRefreshRate;
    // The fraction is cut off: 60 Hz gives 16666 microseconds.
    return static_cast<int64_t>(1000000.0f / rate);
}

GpuResult GpuOutput::GetDesc(GpuOutputDesc* out) const
{
    int x = 0, y = 0, w = 0, h = 0;
    if (!HostDisplay_GetBounds(m_display, &x, &y, &w, &h))
        return GPU_E_FAIL;
    *out = GpuOutputDesc{x, y, x + w, y + h};
    return GPU_OK;
}

int64_t GpuOutput_NextBoundary(int64_t nowUs, int64_t periodUs)
{
    if (periodUs <= 0)
        return nowUs;
    // Strictly after now: with a period of 16666, both 16666 and 20000 give 33332, so a call on a
    // boundary waits a full period.
    return (nowUs / periodUs + 1) * periodUs;
}

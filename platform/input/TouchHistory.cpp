/*
 * Turns the button and position state of each input device into touch histories, one update at a
 * time. An update first samples or releases the histories it has, then opens new ones for held
 * devices without one, so a finger lifted and put down again gets a new id. Time stamps are in
 * microseconds, which the velocities in inches per second rely on.
 */
#include "platform/input/TouchHistory.h"

#include "platform/input/IO_FrameState.h"
#include "platform/system/Os_Queries.h"

#include <algorithm>
#include <cmath>

namespace {

// Histories are held by pointer, so their addresses survive growth of the vector; one is valid
// until the update that drops it or a clear.
std::vector<std::unique_ptr<TouchHistory>> s_histories;
int32_t s_nextTouchId = 0;

bool ButtonOneDown(int32_t device)
{
    return IO_Button_Down(1, device);
}

bool HasHistory(int32_t device)
{
    return std::any_of(s_histories.begin(), s_histories.end(),
                       [device](const auto& h) { return h->device == device; });
}

} // namespace

const TouchSample* TouchHistory::Newest() const
{
    // head is the next write slot, so the newest sample is one behind it: head 0 gives (0 + 63) %
    // 64 = 63.
    return Empty() ? nullptr : &samples[(head + kTouchSamples - 1) % kTouchSamples];
}

int32_t TouchHistory::Before(int32_t index) const
{
    return index == tail ? -1 : (index + kTouchSamples - 1) % kTouchSamples;
}

std::vector<std::unique_ptr<TouchHistory>>& TouchHistories()
{
    return s_histories;
}

void TouchHistory_AddSample(TouchHistory& history, int64_t now, int32_t x, int32_t y)
{
    const int32_t k = history.head;
    TouchSample& s = history.samples[k];
    s.time = now;
    s.x = x;
    s.y = y;
    s.xInches = static_cast<float>(x / Os_GetDpiX());
    s.yInches = static_cast<float>(y / Os_GetDpiY());
    history.head = (k + 1) % kTouchSamples;
    // A full ring gives up its oldest sample, as head equal to tail would read as empty; at most
    // 63 samples are valid.
    if (history.head == history.tail)
        history.tail = (history.tail + 1) % kTouchSamples;
    s.vx = 0.0f;
    s.vy = 0.0f;
    const int32_t p = history.Before(k);
    if (p < 0)
        return;
    const TouchSample& previous = history.samples[p];
    const double dt = static_cast<double>(now - previous.time) / 1000000.0;
    // Two samples with the same time stamp keep velocity 0 instead of dividing by zero; moving 0.1
    // inch in 16000 microseconds gives 6.25 inches per second.
    if (dt == 0.0)
        return;
    s.vx = static_cast<float>((s.xInches - previous.xInches) / dt);
    s.vy = static_cast<float>((s.yInches - previous.yInches) / dt);
}

void TouchHistory_Update(int64_t now)
{
    // A released history stays for exactly one step after its release.
    std::erase_if(s_histories, [now](const std::unique_ptr<TouchHistory>& h) {
        if (h->released)
            return true;
        if (ButtonOneDown(h->device)) {
            TouchHistory_AddSample(*h, now, g_InputFrame.deviceX[h->device], g_InputFrame.deviceY[h->device]);
        } else {
            h->released = true;
            h->releaseTime = now;
        }
        return false;
    });
    for (int32_t d = 0; d < kInputDeviceCount; ++d) {
        if (!ButtonOneDown(d) || HasHistory(d))
            continue;
        auto h = std::make_unique<TouchHistory>();
        h->device = d;
        h->id = s_nextTouchId++;
        TouchHistory_AddSample(*h, now, g_InputFrame.deviceX[d], g_InputFrame.deviceY[d]);
        const TouchSample& first = *h->Newest();
        h->startTime = first.time;
        h->startX = first.x;
        h->startY = first.y;
        h->startXInches = first.xInches;
        h->startYInches = first.yInches;
        // The first sample has no predecessor, so both start velocities are 0.
        h->startVX = first.vx;
        h->startVY = first.vy;
        s_histories.push_back(std::move(h));
    }
}

TouchHistory* TouchHistory_Find(int32_t id)
{
    for (const auto& h : s_histories)
        if (h->id == id)
            return h.get();
    return nullptr;
}

float Gesture_Distance(float dx, float dy)
{
    const double x = dx / Os_GetDpiX();
    const double y = dy / Os_GetDpiY();
    return static_cast<float>(std::sqrt(x * x + y * y));
}

void TouchHistory_Clear()
{
    s_histories.clear();
    s_nextTouchId = 0;
}

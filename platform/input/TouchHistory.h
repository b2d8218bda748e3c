// One history per finger (or the mouse) whose button 1 is down: a ring of its
// recent positions and velocities, which the two-finger gestures read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

constexpr int32_t kTouchSamples = 64;

struct TouchSample
{
    int64_t time = 0;
    int32_t x = 0;
    int32_t y = 0;
    float xInches = 0.0f;
    float yInches = 0.0f;
    float vx = 0.0f; // inches per second
    float vy = 0.0f;
};

struct TouchHistory
{
    int32_t device = 0;
    int32_t id = 0;
    int64_t startTime = 0;
    int32_t startX = 0;
    int32_t startY = 0;
    float startXInches = 0.0f;
    float startYInches = 0.0f;
    float startVX = 0.0f;
    float startVY = 0.0f;
    TouchSample samples[kTouchSamples];
    int32_t head = 0; // next write
    int32_t tail = 0; // oldest valid; empty when head == tail
    bool released = false;
    int64_t releaseTime = -1;

    bool Empty() const { return head == tail; }
    // The newest sample, or null when there is none.
    const TouchSample* Newest() const;
    // The ring index before index, or -1 when index is the oldest.
    int32_t Before(int32_t index) const;
};

// In creation order.
std::vector<std::unique_ptr<TouchHistory>>& TouchHistories();
// Samples held buttons, marks releases, drops what was released a step ago
// and starts histories for new presses.
void TouchHistory_Update(int64_t now);
void TouchHistory_AddSample(TouchHistory& history, int64_t now, int32_t x, int32_t y);
TouchHistory* TouchHistory_Find(int32_t id);
// A window-pixel difference in inches, by the display's dots per inch.
float Gesture_Distance(float dx, float dy);
// Forgets every history and restarts the touch ids.
void TouchHistory_Clear();

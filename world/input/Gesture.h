// The gestures being recognised and the events they queue: one-finger
// gestures (undecided, tap, double tap, drag) follow a device's button 1;
// pinches and rotations follow two touch histories.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

enum GestureEventKind : int32_t
{
    GESTURE_TAP = 0,
    GESTURE_DOUBLE_TAP = 1,
    GESTURE_DRAG_START = 2,
    GESTURE_DRAGGING = 3,
    GESTURE_DRAG_END = 4,
    GESTURE_FLICK = 5,
    GESTURE_PINCH_START = 6,
    GESTURE_PINCH_IN = 7,
    GESTURE_PINCH_OUT = 8,
    GESTURE_PINCH_END = 9,
    GESTURE_ROTATE_START = 10,
    GESTURE_ROTATING = 11,
    GESTURE_ROTATE_END = 12,
};

constexpr int32_t kGestureGlobalSubtypes = 64;

// The Gesture event subtype of a kind: the kind itself, or 64 + kind for the
// global event; -1 outside 0 .. 12.
int32_t Gesture_EventSubtype(int32_t kind, bool global);

enum GestureState : int32_t
{
    GESTURE_FINISHED = -1,
    GESTURE_CONSTRUCTED = -2,
    GESTURE_NEW = 0,
    GESTURE_RUNNING = 1,
    GESTURE_SECOND_PRESS = 2,
};

struct QueuedGestureEvent
{
    int32_t kind = 0;
    int32_t map = -1;
    std::vector<int32_t> targets;
};

class CGesture
{
public:
    virtual ~CGesture() = default;
    virtual void Update(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTouch(int32_t touchId) const = 0;
    virtual int32_t FingerCount() const = 0;

    int32_t id = 0;
    int32_t kind = -1; // 0 undecided, 1 tap, 2 double tap, 3 drag, 4 pinch, 5 rotate
    std::vector<int32_t> targets;
    int32_t state = GESTURE_CONSTRUCTED;
    int64_t startTime = 0;
    int64_t lastUpdate = 0;

protected:
    CGesture();
    void Start(int64_t now);
    // The event with a copy of the gesture's targets as they are now.
    void Queue(int32_t eventKind, int32_t map);
};

class CSingleFingerGesture : public CGesture
{
public:
    bool UsesDevice(int32_t d) const override { return d == device; }
    bool UsesTouch(int32_t) const override { return false; }
    int32_t FingerCount() const override { return 1; }

    int32_t device = 0;
    int32_t view = -1;
    int32_t x = 0, y = 0;
    int32_t prevX = 0, prevY = 0;
    int32_t startX = 0, startY = 0;
    int32_t dx = 0, dy = 0; // this step's movement
    float speed = 0.0f;
    int32_t tapCount = 0;

protected:
    CSingleFingerGesture(int32_t device, int32_t x, int32_t y, int32_t startX, int32_t startY, int64_t now);
    bool Down() const;
    void UpdatePosition(int64_t now);
    int32_t CreateEventMap(int32_t atX, int32_t atY, int32_t fromX, int32_t fromY, int64_t now) const;
    bool MovedTooFarOrHeldTooLong(int64_t now) const;
    // Queues the event at (atX, atY), its targets collected there; the map.
    int32_t QueueAt(int32_t eventKind, int32_t atX, int32_t atY, int32_t fromX, int32_t fromY, int64_t now);
    void QueueTap(int32_t atX, int32_t atY, int32_t fromX, int32_t fromY, int32_t count, int64_t now);
};

class CGestureUnknown final : public CSingleFingerGesture
{
public:
    CGestureUnknown(int32_t device, int32_t x, int32_t y, int64_t now);
    void Update(int64_t now) override;
};

class CGestureTap : public CSingleFingerGesture
{
public:
    CGestureTap(int32_t device, int32_t x, int32_t y, int32_t startX, int32_t startY, int64_t now);
    void Update(int64_t now) override;

private:
    void UpdateCounting(int64_t now);
    void UpdateSingle(int64_t now);
};

class CGestureDoubleTap final : public CGestureTap
{
public:
    CGestureDoubleTap(int32_t device, int32_t x, int32_t y, int64_t now);
    void Update(int64_t now) override;
};

class CGestureDrag final : public CSingleFingerGesture
{
public:
    CGestureDrag(int32_t device, int32_t x, int32_t y, int64_t now);
    void Update(int64_t now) override;
};

// Pinches and rotations: two touch histories by id, the point fixed at the
// start (midpoint or pivot) and the two measures each keeps.
class CTwoFingerGesture : public CGesture
{
public:
    void Update(int64_t now) final;
    bool UsesDevice(int32_t device) const override;
    bool UsesTouch(int32_t t) const override { return t == touchA || t == touchB; }
    int32_t FingerCount() const override { return 2; }

    int32_t touchA = 0;
    int32_t touchB = 0;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float first = 0.0f; // pinch: start distance; rotate: start angle
    float last = 0.0f;  // pinch: last distance; rotate: last angle
    int32_t view = -1;

protected:
    CTwoFingerGesture(int32_t a, int32_t b, int64_t now);
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual void Follow() = 0;
    // Reads both fingers' newest positions; false when either is gone or up.
    bool Track();
    // Whether either finger's newest sample moved from the one before.
    bool FingersMoved() const;
    void BeginAtCentre(const int32_t (&kinds)[4], int32_t count);
    int32_t CreateEventMap(const char* centreName, const char* firstKey, double firstValue, const char* secondKey,
                           double secondValue) const;

    int32_t m_deviceA = -1, m_deviceB = -1;
    int32_t m_ax = 0, m_ay = 0, m_bx = 0, m_by = 0;
    float m_axIn = 0, m_ayIn = 0, m_bxIn = 0, m_byIn = 0;
};

class CGesturePinch final : public CTwoFingerGesture
{
public:
    CGesturePinch(int32_t a, int32_t b, int64_t now);

private:
    void Begin() override;
    void End() override;
    void Follow() override;
    void QueueScale(int32_t eventKind, double relative, double absolute);
};

class CGestureRotate final : public CTwoFingerGesture
{
public:
    CGestureRotate(int32_t a, int32_t b, int64_t now);

    float total = 0.0f; // radians

private:
    void Begin() override;
    void End() override;
    void Follow() override;
    void QueueAngle(int32_t eventKind, double relative, double absolute);
};

// The angle of the vector (dx, dy): 0 downward, pi/2 rightward, up to 2 pi;
// false when it has no length.
bool Gesture_Angle(float dx, float dy, float* angle);
// An angle difference brought into (-pi, pi].
float Gesture_WrapAngle(float delta);

std::vector<std::unique_ptr<CGesture>>& Gesture_Active();
std::vector<QueuedGestureEvent>& Gesture_Queue();
// Appends the ids of the live instances under the window point that have the
// local Gesture event of the kind (without repeats when appending).
void Gesture_CollectTargets(int32_t kind, int32_t x, int32_t y, std::vector<int32_t>& list, bool append);
// Restarts the gesture ids.
void Gesture_ResetIds();

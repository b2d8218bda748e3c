/*
 * Recognises taps, drags, pinches and rotations and queues an event for each step of them. Every
 * gesture is a small state machine advanced by Update with a time in microseconds; it finds its
 * target instances, fills a map with positions and puts both in the queue. One-finger gestures
 * hand over by appending a new gesture to the active list: an undecided touch becomes a tap or a
 * drag, and a tap can lead to a double tap or a drag. Two-finger gestures share one Update that
 * reads the touch history and calls Begin, Follow and End.
 */
#include "world/input/Gesture.h"

#include "graphics/drawing/Display_Gui.h"
#include "platform/input/GestureSettings.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/TouchHistory.h"
#include "platform/window/Window_ViewPorts.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "world/objects/Event.h"
#include "world/objects/InstanceCollision.h"
#include "world/objects/Run_EventWalk.h"

#include <algorithm>
#include <cmath>
#include <string>

GestureSettings g_GestureSettings;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.295776;
constexpr int32_t kMapBuckets = 32;

// An Update can append here and make the vector reallocate, so iterators and references into it do
// not survive the call. The gestures themselves stay in place, being held by pointer.
std::vector<std::unique_ptr<CGesture>> s_active;
std::vector<QueuedGestureEvent> s_queue;
// Each constructed gesture takes the next id, so a hand-over changes it: a drag has another id
// than the undecided touch it grew from.
int32_t s_nextGestureId = 0;

enum GestureKind : int32_t
{
    KIND_UNDECIDED = 0,
    KIND_TAP = 1,
    KIND_DOUBLE_TAP = 2,
    KIND_DRAG = 3,
    KIND_PINCH = 4,
    KIND_ROTATE = 5,
};

WindowPoint RoomOf(int32_t view, int32_t x, int32_t y)
{
    WindowPoint p{};
    // A view that cannot map the point is treated like no view at all (-1): both fall through to
    // the general mapping.
    if (view != -1 && Window_ScreenToRoomInView(view, x, y, &p))
        return p;
    return Window_ScreenToRoom(x, y);
}

struct GuiPoint
{
    double x;
    double y;
};

GuiPoint GuiOf(double x, double y)
{
    GuiPoint g{};
    Display_WindowToGui(x, y, &g.x, &g.y);
    return g;
}

void Add(int32_t map, const std::string& key, double value)
{
    DsMap_AddReal(map, key.c_str(), value);
}

// posX, rawposX and guiposX (with the suffix) of a window point.
void AddPosition(int32_t map, int32_t view, double x, double y, const char* suffix)
{
    // The room mapping takes whole pixels, so the point is truncated for it; the raw and GUI
    // positions keep their fraction.
    const auto ix = static_cast<int32_t>(x);
    const auto iy = static_cast<int32_t>(y);
    const WindowPoint room = RoomOf(view, ix, iy);
    const GuiPoint gui = GuiOf(x, y);
    const std::string s = suffix;
    Add(map, "posX" + s, room.x);
    Add(map, "posY" + s, room.y);
    Add(map, "rawposX" + s, x);
    Add(map, "rawposY" + s, y);
    Add(map, "guiposX" + s, gui.x);
    Add(map, "guiposY" + s, gui.y);
}

bool NearStart(int32_t x, int32_t y, int32_t startX, int32_t startY)
{
    // Strict comparison: a press exactly at the set distance is no longer near.
    return Gesture_Distance(static_cast<float>(x - startX), static_cast<float>(y - startY)) <
           g_GestureSettings.doubleTapDistance;
}

template <typename Gesture, typename... Args>
void Append(Args... args)
{
    s_active.push_back(std::make_unique<Gesture>(args...));
}

} // namespace

int32_t Gesture_EventSubtype(int32_t kind, bool global)
{
    // The range test relies on the gesture kinds being numbered without gaps from GESTURE_TAP to
    // GESTURE_ROTATE_END. Global subtypes are the same numbers shifted by a fixed offset.
    if (kind < GESTURE_TAP || kind > GESTURE_ROTATE_END)
        return -1;
    return global ? kGestureGlobalSubtypes + kind : kind;
}

// Measures in radians from the positive y axis towards positive x, from 0 up to 2 pi: (0, 1) gives
// 0, (1, 0) gives pi/2 and (-1, 0) gives 3 pi/2. acos alone covers half a turn, so a negative dx
// is mirrored into the other half. A zero vector has no direction; the result is then false and
// angle is left untouched.
bool Gesture_Angle(float dx, float dy, float* angle)
{
    const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (len == 0.0)
        return false;
    double a = std::acos(dy / len);
    if (dx / len < 0.0)
        a = 2.0 * kPi - a;
    *angle = static_cast<float>(a);
    return true;
}

// Brings a difference of angles into the range above -pi up to pi, so that passing through 0
// counts as the short way round: from 6.2 to 0.1 the difference is -6.1, which becomes about 0.18.
float Gesture_WrapAngle(float delta)
{
    double d = delta;
    while (d <= -kPi)
        d += 2.0 * kPi;
    while (d > kPi)
        d -= 2.0 * kPi;
    return static_cast<float>(d);
}

std::vector<std::unique_ptr<CGesture>>& Gesture_Active()
{
    return s_active;
}

std::vector<QueuedGestureEvent>& Gesture_Queue()
{
    return s_queue;
}

void Gesture_ResetIds()
{
    // Gestures already made keep their ids, so ids can repeat if any are still alive at this
    // point.
    s_nextGestureId = 0;
}

void Gesture_CollectTargets(int32_t kind, int32_t x, int32_t y, std::vector<int32_t>& list, bool append)
{
    if (!append)
        list.clear();
    // The hit test maps the point without a view, whereas positions in the event maps go through
    // the gesture's own view when it has one.
    const WindowPoint room = Window_ScreenToRoom(x, y);
    Run_ForEachEventInstance(EVENT_GESTURE, kind, Run_TakeEventPass(), [&](CInstance* instance) {
        if (!Instance_CollisionPoint(instance, static_cast<float>(room.x), static_cast<float>(room.y), true))
            return;
        // An instance may handle several of the kinds collected into one list; it must appear
        // there once, or it would be a target twice.
        if (append && std::find(list.begin(), list.end(), instance->m_id) != list.end())
            return;
        list.push_back(instance->m_id);
    });
}

// ---- CGesture ----

CGesture::CGesture() : id(s_nextGestureId++)
{
}

// Holding and waiting times count from startTime, which some gestures set again later; lastUpdate
// is the base for speeds.
void CGesture::Start(int64_t now)
{
    state = GESTURE_NEW;
    startTime = now;
    lastUpdate = now;
}

void CGesture::Queue(int32_t eventKind, int32_t map)
{
    // Queued even when no instance was hit, so the map always goes along with an event.
    s_queue.push_back({eventKind, map, targets});
}

// ---- One finger ----

CSingleFingerGesture::CSingleFingerGesture(int32_t device, int32_t x, int32_t y, int32_t startX, int32_t startY,
                                           int64_t now)
    : device(device), x(x), y(y), prevX(x), prevY(y), startX(startX), startY(startY)
{
    Start(now);
}

bool CSingleFingerGesture::Down() const
{
    return IO_Button_Down(1, device);
}

void CSingleFingerGesture::UpdatePosition(int64_t now)
{
    // Once the finger is up, x, y and the previous point stay as they were at the last update with
    // it down. Taps are reported there, and a drag works out its release speed from that last
    // step.
    if (!Down())
        return;
    prevX = x;
    prevY = y;
    x = g_InputFrame.deviceX[device];
    y = g_InputFrame.deviceY[device];
    dx = x - prevX;
    dy = y - prevY;
    // Speed is per second: a distance of 12 in 20000 microseconds gives 600. Without elapsed time
    // the old speed stays, which avoids a division by zero.
    if (now - lastUpdate > 0)
        speed = Gesture_Distance(static_cast<float>(dx), static_cast<float>(dy)) /
                static_cast<float>(static_cast<double>(now - lastUpdate) / 1000000.0);
    // The first view found is kept for the rest of the gesture, so later points map through the
    // same view even after the finger leaves it.
    if (view == -1)
        view = Window_ViewAtPoint(x, y);
}

// dx and dy are the step of the latest update, not the way from the start, so a slow slide becomes
// a drag through the time limit instead.
bool CSingleFingerGesture::MovedTooFarOrHeldTooLong(int64_t now) const
{
    return now - startTime > g_GestureSettings.dragTime ||
           Gesture_Distance(static_cast<float>(dx), static_cast<float>(dy)) > g_GestureSettings.dragDistance;
}

int32_t CSingleFingerGesture::CreateEventMap(int32_t atX, int32_t atY, int32_t fromX, int32_t fromY, int64_t) const
{
    const int32_t map = DsMap_CreateIndex(kMapBuckets);
    const WindowPoint room = RoomOf(view, atX, atY);
    const WindowPoint roomFrom = RoomOf(view, fromX, fromY);
    const WindowPoint roomStart = RoomOf(view, startX, startY);
    const GuiPoint gui = GuiOf(atX, atY);
    const GuiPoint guiFrom = GuiOf(fromX, fromY);
    const GuiPoint guiStart = GuiOf(startX, startY);
    Add(map, "gesture", id);
    Add(map, "touch", device);
    Add(map, "posX", room.x);
    Add(map, "posY", room.y);
    Add(map, "rawposX", atX);
    Add(map, "rawposY", atY);
    Add(map, "guiposX", gui.x);
    Add(map, "guiposY", gui.y);
    // Differences are taken after mapping, so each is in the units of its own space: room, window
    // or GUI.
    Add(map, "diffX", room.x - roomFrom.x);
    Add(map, "diffY", room.y - roomFrom.y);
    Add(map, "rawdiffX", atX - fromX);
    Add(map, "rawdiffY", atY - fromY);
    Add(map, "guidiffX", gui.x - guiFrom.x);
    Add(map, "guidiffY", gui.y - guiFrom.y);
    Add(map, "rawstartposX", startX);
    Add(map, "rawstartposY", startY);
    Add(map, "guistartposX", guiStart.x);
    Add(map, "guistartposY", guiStart.y);
    Add(map, "viewstartposX", roomStart.x);
    Add(map, "viewstartposY", roomStart.y);
    return map;
}

// Replaces the targets with the instances under the given point. The map index is returned because
// the map can still be filled after queueing; QueueTap adds tapcount that way.
int32_t CSingleFingerGesture::QueueAt(int32_t eventKind, int32_t atX, int32_t atY, int32_t fromX, int32_t fromY,
                                      int64_t now)
{
    const int32_t map = CreateEventMap(atX, atY, fromX, fromY, now);
    Gesture_CollectTargets(eventKind, atX, atY, targets, false);
    Queue(eventKind, map);
    return map;
}

void CSingleFingerGesture::QueueTap(int32_t atX, int32_t atY, int32_t fromX, int32_t fromY, int32_t count,
                                    int64_t now)
{
    Add(QueueAt(GESTURE_TAP, atX, atY, fromX, fromY, now), "tapcount", count);
}

CGestureUnknown::CGestureUnknown(int32_t device, int32_t x, int32_t y, int64_t now)
    : CSingleFingerGesture(device, x, y, x, y, now)
{
    kind = KIND_UNDECIDED;
}

// Held long or moved far it is a drag; let go first, a tap.
void CGestureUnknown::Update(int64_t now)
{
    UpdatePosition(now);
    if (Down()) {
        if (!MovedTooFarOrHeldTooLong(now))
            return;
        // The drag is built from the point where the finger landed, not where it is now, so its
        // start event and targets belong to that first point.
        Append<CGestureDrag>(device, startX, startY, now);
    } else {
        Append<CGestureTap>(device, x, y, startX, startY, now);
    }
    state = GESTURE_FINISHED;
}

CGestureTap::CGestureTap(int32_t device, int32_t x, int32_t y, int32_t startX, int32_t startY, int64_t now)
    : CSingleFingerGesture(device, x, y, startX, startY, now)
{
    kind = KIND_TAP;
}

void CGestureTap::Update(int64_t now)
{
    // When a finger comes down again, this moves x and y to the new press while startX and startY
    // stay at the first one; NearStart compares the two.
    UpdatePosition(now);
    if (g_GestureSettings.tapCount)
        UpdateCounting(now);
    else
        UpdateSingle(now);
}

// Every tap is reported at once with its running count; the second press of
// a pair also starts a double tap.
void CGestureTap::UpdateCounting(int64_t now)
{
    switch (state) {
    case GESTURE_NEW:
        tapCount = 1;
        QueueTap(x, y, prevX, prevY, tapCount, now);
        startTime = now;
        state = GESTURE_RUNNING;
        return;
    case GESTURE_RUNNING:
        if (now - startTime <= g_GestureSettings.doubleTapTime) {
            if (!Down())
                return;
            if (NearStart(x, y, startX, startY)) {
                state = GESTURE_SECOND_PRESS;
                startTime = now;
                // The count is still 1 only at the second press, so a run of taps starts a single
                // double tap; a third press finds it at 2. Both gestures then watch the same
                // press.
                if (tapCount == 1)
                    Append<CGestureDoubleTap>(device, x, y, now);
                return;
            }
        }
        // Reached when the wait has run out or the new press landed too far from the first.
        state = GESTURE_FINISHED;
        return;
    case GESTURE_SECOND_PRESS:
        if (Down()) {
            if (MovedTooFarOrHeldTooLong(now)) {
                // In this mode the drag must start here, since CGestureDoubleTap gives up on a
                // held press without starting one.
                Append<CGestureDrag>(device, startX, startY, now);
                state = GESTURE_FINISHED;
            }
            return;
        }
        // Let go in time, the press is another tap. Restarting the clock lets the run go on, with
        // counts 1, 2, 3 and so forth.
        ++tapCount;
        QueueTap(x, y, prevX, prevY, tapCount, now);
        startTime = now;
        state = GESTURE_RUNNING;
        return;
    default:
        return;
    }
}

// The tap waits out the double tap time: a second press near it becomes a
// double tap instead.
void CGestureTap::UpdateSingle(int64_t now)
{
    // startTime is when the undecided touch was found lifted, because the tap is created then; the
    // wait runs from there.
    if (now - startTime > g_GestureSettings.doubleTapTime) {
        QueueTap(x, y, prevX, prevY, 1, now);
        state = GESTURE_FINISHED;
        return;
    }
    if (!Down())
        return;
    // Nothing is queued for a near press: the tap is left to the double tap, which reports one or
    // the other. A press elsewhere ends the wait early.
    if (NearStart(x, y, startX, startY))
        Append<CGestureDoubleTap>(device, x, y, now);
    else
        QueueTap(x, y, prevX, prevY, 1, now);
    state = GESTURE_FINISHED;
}

CGestureDoubleTap::CGestureDoubleTap(int32_t device, int32_t x, int32_t y, int64_t now)
    : CGestureTap(device, x, y, x, y, now)
{
    kind = KIND_DOUBLE_TAP;
}

void CGestureDoubleTap::Update(int64_t now)
{
    UpdatePosition(now);
    if (Down()) {
        if (!MovedTooFarOrHeldTooLong(now))
            return;
        // Held or moved, the second press is no double tap. Without counting, the first tap has
        // been held back until now and must still be reported, and the press goes on as a drag.
        // With counting, CGestureTap has already reported that tap and starts the drag itself.
        if (!g_GestureSettings.tapCount) {
            Append<CGestureDrag>(device, startX, startY, now);
            QueueTap(startX, startY, prevX, prevY, 1, now);
        }
    } else {
        QueueAt(GESTURE_DOUBLE_TAP, x, y, prevX, prevY, now);
    }
    state = GESTURE_FINISHED;
}

CGestureDrag::CGestureDrag(int32_t device, int32_t x, int32_t y, int64_t now)
    : CSingleFingerGesture(device, x, y, x, y, now)
{
    kind = KIND_DRAG;
}

// The targets are found once, where the drag starts; a flick adds those under
// the point of release.
void CGestureDrag::Update(int64_t now)
{
    UpdatePosition(now);
    if (state == GESTURE_NEW) {
        // The start point serves as both current and previous point, so all differences in this
        // event are 0.
        const int32_t map = CreateEventMap(startX, startY, startX, startY, now);
        Gesture_CollectTargets(GESTURE_DRAG_START, startX, startY, targets, false);
        // An instance that handles just the dragging or end event must be found now too, since
        // those events are queued without another search.
        for (const int32_t k : {GESTURE_DRAGGING, GESTURE_DRAG_END, GESTURE_FLICK})
            Gesture_CollectTargets(k, startX, startY, targets, true);
        Queue(GESTURE_DRAG_START, map);
        state = GESTURE_RUNNING;
        return;
    }
    if (Down()) {
        if (x != prevX || y != prevY)
            Queue(GESTURE_DRAGGING, CreateEventMap(x, y, prevX, prevY, now));
        return;
    }
    // The finger is up, so x - prevX is still its last step while down. A step of 30 pixels with
    // 20000 microseconds since lastUpdate gives 1500 per second. If no time has passed the speed
    // stays 0, which also avoids dividing by zero.
    const double dt = static_cast<double>(now - lastUpdate) / 1000000.0;
    float releaseSpeed = 0.0f;
    if (dt != 0.0)
        releaseSpeed = Gesture_Distance(static_cast<float>(static_cast<int32_t>((x - prevX) / dt)),
                                        static_cast<float>(static_cast<int32_t>((y - prevY) / dt)));
    const bool flick = releaseSpeed > g_GestureSettings.flickSpeed;
    const int32_t map = CreateEventMap(x, y, prevX, prevY, now);
    Add(map, "isflick", flick ? 1 : 0);
    Queue(GESTURE_DRAG_END, map);
    // The drag end goes out before the flick, and its isflick entry tells a handler that one
    // follows.
    if (flick) {
        Gesture_CollectTargets(GESTURE_FLICK, x, y, targets, true);
        Queue(GESTURE_FLICK, CreateEventMap(x, y, prevX, prevY, now));
    }
    state = GESTURE_FINISHED;
}

// ---- Two fingers ----

CTwoFingerGesture::CTwoFingerGesture(int32_t a, int32_t b, int64_t now) : touchA(a), touchB(b)
{
    Start(now);
}

// touchA and touchB identify touches, not devices, so the device is looked up in the history; a
// touch without history matches none.
bool CTwoFingerGesture::UsesDevice(int32_t device) const
{
    for (const int32_t t : {touchA, touchB}) {
        const TouchHistory* h = TouchHistory_Find(t);
        if (h != nullptr && h->device == device)
            return true;
    }
    return false;
}

// Starts at the fingers' centre, ends when either finger is lifted, and in
// between follows how they move.
void CTwoFingerGesture::Update(int64_t)
{
    // Track must come first, as Begin, Follow and End work on the positions it stores. A gesture
    // whose finger is already lifted on its first update still begins and ends on the next one, so
    // an end event always has a start before it.
    const bool down = Track();
    if (state == GESTURE_NEW) {
        Begin();
        state = GESTURE_RUNNING;
    } else if (!down) {
        End();
        state = GESTURE_FINISHED;
    } else {
        Follow();
    }
}

// A finger whose history or samples are missing keeps its last known position, so the end event
// can still report one, while a missing history sets its device to -1. The result is true only
// while both touches exist and neither is released.
bool CTwoFingerGesture::Track()
{
    const TouchHistory* a = TouchHistory_Find(touchA);
    const TouchHistory* b = TouchHistory_Find(touchB);
    m_deviceA = a != nullptr ? a->device : -1;
    m_deviceB = b != nullptr ? b->device : -1;
    if (const TouchSample* s = a != nullptr ? a->Newest() : nullptr) {
        m_ax = s->x;
        m_ay = s->y;
        m_axIn = s->xInches;
        m_ayIn = s->yInches;
    }
    if (const TouchSample* s = b != nullptr ? b->Newest() : nullptr) {
        m_bx = s->x;
        m_by = s->y;
        m_bxIn = s->xInches;
        m_byIn = s->yInches;
    }
    return a != nullptr && b != nullptr && !a->released && !b->released;
}

bool CTwoFingerGesture::FingersMoved() const
{
    for (const int32_t t : {touchA, touchB}) {
        const TouchHistory* h = TouchHistory_Find(t);
        const TouchSample* newest = h != nullptr ? h->Newest() : nullptr;
        if (newest == nullptr)
            continue;
        // The samples form a ring and the newest sits just behind head; adding kTouchSamples
        // before the remainder keeps the index from going negative when head is 0. A negative
        // result from Before means there is no earlier sample to compare.
        const int32_t before = h->Before((h->head + kTouchSamples - 1) % kTouchSamples);
        if (before >= 0 && (h->samples[before].x != newest->x || h->samples[before].y != newest->y))
            return true;
    }
    return false;
}

// The centre is fixed where both fingers are now; the targets are found
// there once, for the first kind and then the others.
void CTwoFingerGesture::BeginAtCentre(const int32_t (&kinds)[4], int32_t count)
{
    centreX = static_cast<float>(m_ax + m_bx) / 2.0f;
    centreY = static_cast<float>(m_ay + m_by) / 2.0f;
    const auto cx = static_cast<int32_t>(centreX);
    const auto cy = static_cast<int32_t>(centreY);
    for (int32_t i = 0; i < count; ++i)
        Gesture_CollectTargets(kinds[i], cx, cy, targets, i > 0);
    // Must be set before the start event's map is built, because CreateEventMap maps all its room
    // positions through this view.
    view = Window_ViewAtPoint(cx, cy);
}

int32_t CTwoFingerGesture::CreateEventMap(const char* centreName, const char* firstKey, double firstValue,
                                          const char* secondKey, double secondValue) const
{
    const int32_t map = DsMap_CreateIndex(kMapBuckets);
    Add(map, "gesture", id);
    Add(map, "touch1", m_deviceA);
    Add(map, "touch2", m_deviceB);
    AddPosition(map, view, m_ax, m_ay, "1");
    AddPosition(map, view, m_bx, m_by, "2");
    // The name becomes part of the keys: "midpoint" gives midpointX, rawmidpointX and
    // guimidpointX, and likewise for Y.
    const std::string c = centreName;
    const WindowPoint room = RoomOf(view, static_cast<int32_t>(centreX), static_cast<int32_t>(centreY));
    const GuiPoint gui = GuiOf(centreX, centreY);
    Add(map, c + "X", room.x);
    Add(map, c + "Y", room.y);
    Add(map, "raw" + c + "X", centreX);
    Add(map, "raw" + c + "Y", centreY);
    Add(map, "gui" + c + "X", gui.x);
    Add(map, "gui" + c + "Y", gui.y);
    Add(map, firstKey, firstValue);
    Add(map, secondKey, secondValue);
    return map;
}

CGesturePinch::CGesturePinch(int32_t a, int32_t b, int64_t now) : CTwoFingerGesture(a, b, now)
{
    kind = KIND_PINCH;
}

void CGesturePinch::QueueScale(int32_t eventKind, double relative, double absolute)
{
    Queue(eventKind, CreateEventMap("midpoint", "relativescale", relative, "absolutescale", absolute));
}

void CGesturePinch::Begin()
{
    BeginAtCentre({GESTURE_PINCH_IN, GESTURE_PINCH_OUT, GESTURE_PINCH_START, GESTURE_PINCH_END}, 4);
    // first stays fixed as the base of the absolute scale, while last moves along with each
    // reported step.
    first = last = Gesture_Distance(static_cast<float>(m_bx - m_ax), static_cast<float>(m_by - m_ay));
    QueueScale(GESTURE_PINCH_START, 1.0, 1.0);
}

void CGesturePinch::End()
{
    QueueScale(GESTURE_PINCH_END, 1.0, 1.0);
}

void CGesturePinch::Follow()
{
    if (!FingersMoved())
        return;
    const float d = Gesture_Distance(static_cast<float>(m_bx - m_ax), static_cast<float>(m_by - m_ay));
    if (!(last > 0.0f))
        return;
    // With first 100, last 120 and a distance of 150 now, relative is 1.25 and absolute 1.5, so a
    // pinch out is queued. Fingers moving in parallel keep the ratio at 1 and queue nothing.
    const double relative = d / last;
    const double absolute = first > 0.0f ? d / first : 1.0;
    last = d;
    if (relative > 1.0)
        QueueScale(GESTURE_PINCH_OUT, relative, absolute);
    else if (relative < 1.0)
        QueueScale(GESTURE_PINCH_IN, relative, absolute);
}

CGestureRotate::CGestureRotate(int32_t a, int32_t b, int64_t now) : CTwoFingerGesture(a, b, now)
{
    kind = KIND_ROTATE;
}

void CGestureRotate::QueueAngle(int32_t eventKind, double relative, double absolute)
{
    Queue(eventKind, CreateEventMap("pivot", "relativeangle", relative, "absoluteangle", absolute));
}

void CGestureRotate::Begin()
{
    // The trailing 0 only fills the four-entry array; the count of 3 keeps it from being searched.
    BeginAtCentre({GESTURE_ROTATING, GESTURE_ROTATE_START, GESTURE_ROTATE_END, 0}, 3);
    float angle = 0.0f;
    // Angles use inches, so they hold even where horizontal and vertical pixel densities differ.
    // If both fingers share one spot, angle stays 0.
    Gesture_Angle(m_bxIn - m_axIn, m_byIn - m_ayIn, &angle);
    first = last = angle;
    QueueAngle(GESTURE_ROTATE_START, 0.0, 0.0);
}

void CGestureRotate::End()
{
    QueueAngle(GESTURE_ROTATE_END, 0.0, total * kDegreesPerRadian);
}

void CGestureRotate::Follow()
{
    float angle = 0.0f;
    if (!Gesture_Angle(m_bxIn - m_axIn, m_byIn - m_ayIn, &angle) || angle == last)
        return;
    // Summing wrapped steps, rather than comparing with the first angle, lets total pass a full
    // turn: five steps of 90 degrees give 450. A single step beyond half a turn is read as the
    // shorter turn the other way. Angles stay in radians until they are queued.
    const float delta = Gesture_WrapAngle(angle - last);
    total += delta;
    last = angle;
    QueueAngle(GESTURE_ROTATING, delta * kDegreesPerRadian, total * kDegreesPerRadian);
}

/*
 * Advances gesture recognition by one step and delivers its results to instances as events. Active
 * gestures are updated, what they queued is dispatched, finished ones are dropped, and only then
 * are new gestures started from devices with button 1 down and from pairs of touches. The active
 * list and the queue are shared with the gesture classes. An event's map outlives its dispatch and
 * is destroyed when the next step empties the queue.
 */
#include "world/input/Gesture_Process.h"

#include "base/gamedata/GameData_Header.h"
#include "base/time/Timing.h"
#include "platform/input/GestureSettings.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/TouchHistory.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "world/input/Gesture.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/Run_Event.h"
#include "world/objects/Run_EventWalk.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kMovingInches = 0.001f;

// -1 until counted: games without Gesture events never build any state.
int32_t s_handlerCount = -1;

// Adds up the lists of the 13 kinds, each in its local and its global form: subtypes 0 to 12 and
// 64 to 76.
int32_t CountHandlers()
{
    int32_t count = 0;
    for (int32_t kind = GESTURE_TAP; kind <= GESTURE_ROTATE_END; ++kind)
        for (const bool global : {false, true})
            count += ObjectLists_Get(EVENT_GESTURE, Gesture_EventSubtype(kind, global)).count;
    return count;
}

void DestroyQueuedEvents()
{
    for (QueuedGestureEvent& e : Gesture_Queue())
        if (e.map >= 0)
            DsMap_DestroyIndex(e.map);
    Gesture_Queue().clear();
}

bool DeviceInUse(int32_t device)
{
    const auto& active = Gesture_Active();
    return std::any_of(active.begin(), active.end(), [device](const auto& g) { return g->UsesDevice(device); });
}

// Pairs of touches still down that no gesture of the detector's kind holds
// and that no other two-finger gesture holds one of.
template <typename Kind, typename Visit>
void ForEachCandidatePair(Visit visit)
{
    auto& histories = TouchHistories();
    for (size_t i = 0; i < histories.size(); ++i) {
        TouchHistory& a = *histories[i];
        if (a.released)
            continue;
        for (size_t j = i + 1; j < histories.size(); ++j) {
            TouchHistory& b = *histories[j];
            if (b.released)
                continue;
            // A single-finger gesture answers false for both touches and so never blocks a pair.
            // With a pinch on touches 1 and 2, the pair (1, 2) is still open to a rotation but not
            // to a second pinch, and (1, 3) is closed to both. The test runs afresh for each pair
            // because visit may just have added a gesture.
            const bool taken = std::any_of(Gesture_Active().begin(), Gesture_Active().end(), [&](const auto& g) {
                const bool usesA = g->UsesTouch(a.id);
                const bool usesB = g->UsesTouch(b.id);
                const bool sameKind = dynamic_cast<const Kind*>(g.get()) != nullptr;
                return (sameKind && usesA && usesB) || (g->FingerCount() >= 2 && usesA != usesB);
            });
            if (!taken)
                visit(a, b);
        }
    }
}

struct Vec
{
    float x = 0.0f;
    float y = 0.0f;
};

float Dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}

float Length(Vec v)
{
    return std::sqrt(Dot(v, v));
}

Vec Scaled(Vec v, float by)
{
    return {v.x * by, v.y * by};
}

// How far the finger moved from where it went down, in inches.
Vec Travel(const TouchHistory& h)
{
    const TouchSample* s = h.Newest();
    return s == nullptr ? Vec{} : Vec{s->xInches - h.startXInches, s->yInches - h.startYInches};
}

Vec NewestInches(const TouchHistory& h)
{
    const TouchSample* s = h.Newest();
    return s == nullptr ? Vec{} : Vec{s->xInches, s->yInches};
}

bool PinchStarts(const TouchHistory& a, const TouchHistory& b)
{
    const GestureSettings& g = g_GestureSettings;
    const Vec dA = Travel(a);
    const Vec dB = Travel(b);
    const float limit = g.pinchDistance * g.pinchDistance;
    if (!(Dot(dA, dA) > limit || Dot(dB, dB) > limit))
        return false;
    const float lenA = Length(dA);
    const float lenB = Length(dB);
    const Vec nA = lenA > 0.0f ? Scaled(dA, 1.0f / lenA) : Vec{};
    const Vec nB = lenB > 0.0f ? Scaled(dB, 1.0f / lenB) : Vec{};
    const Vec pa = NewestInches(a);
    const Vec pb = NewestInches(b);
    const Vec ab{pb.x - pa.x, pb.y - pa.y};
    const float lenAB = Length(ab);
    const Vec u = lenAB > 0.0f ? Scaled(ab, 1.0f / lenAB) : Vec{};
    const float cT = std::cos(g.pinchAngleTowards * kRadiansPerDegree);
    const float cA = std::cos(g.pinchAngleAway * kRadiansPerDegree);
    const float cO = std::cos(g.pinchOppositionAngle * kRadiansPerDegree);
    const float towardsA = Dot(nA, u);
    const float towardsB = Dot(nB, Scaled(u, -1.0f));
    // Along means within the towards angle of heading for the other finger, or within the away
    // angle of heading straight from it. With a at (0, 0) and b at (2, 0), a moving right has
    // towardsA 1, moving left -1 and moving straight up 0; for angles between 0 and 90 degrees
    // only the first two pass.
    const bool alongA = towardsA > cT || towardsA < -cA;
    const bool alongB = towardsB > cT || towardsB < -cA;
    const bool movingA = lenA >= kMovingInches;
    const bool movingB = lenB >= kMovingInches;
    // With both moving, their directions must also be nearly opposite, so two fingers sliding the
    // same way (dot product 1) are no pinch. One of them on the line between the fingers is
    // enough.
    if (movingA && movingB)
        return Dot(nA, nB) < -cO && (alongA || alongB);
    if (movingB && !movingA)
        return alongB;
    return movingA && alongA;
}

// Walks both rings back over the rotate time, adding up how the line between
// the fingers turned while it kept turning one way.
bool RotationStarts(const TouchHistory& a, const TouchHistory& b, int64_t now)
{
    if (a.Empty() || b.Empty())
        return false;
    const int64_t limit = now - g_GestureSettings.rotateTime;
    int32_t ia = (a.head + kTouchSamples - 1) % kTouchSamples;
    int32_t ib = (b.head + kTouchSamples - 1) % kTouchSamples;
    int64_t earliest = 0;
    float total = 0.0f;
    float previous = 0.0f;
    bool first = true;
    for (;;) {
        const TouchSample& sa = a.samples[ia];
        const TouchSample& sb = b.samples[ib];
        earliest = std::min(sa.time, sb.time);
        if (sa.time < limit && sb.time < limit)
            break;
        float angle = 0.0f;
        if (Gesture_Angle(sb.xInches - sa.xInches, sb.yInches - sa.yInches, &angle)) {
            if (first) {
                total = 0.0f;
                first = false;
            } else {
                // Wrapped so that crossing from 2 pi to 0 counts as a small turn: 6.2 to 0.1 is
                // about +0.18, not -6.1.
                const float delta = Gesture_WrapAngle(angle - previous);
                // Ends the walk only when the sum would change sign; a smaller turn back is just
                // subtracted. At a total of 0.3, a delta of -0.1 leaves 0.2 and the walk goes on,
                // while -0.4 would give -0.1 and stops it.
                if (total * (total + delta) < 0.0f)
                    break;
                total += delta;
            }
            previous = angle;
        }
        // Steps back the finger whose sample is newer, or both on a tie, so that the samples
        // compared stay close in time.
        const bool stepA = sa.time >= sb.time;
        const bool stepB = sb.time >= sa.time;
        const int32_t na = stepA ? a.Before(ia) : ia;
        const int32_t nb = stepB ? b.Before(ib) : ib;
        if (na < 0 || nb < 0)
            break;
        ia = na;
        ib = nb;
    }
    // The walk must have reached back to the limit; one cut short by a change of sign or the end
    // of a ring gives no rotation. With now 1000 and a rotate time of 200, a walk that ended at
    // 850 fails however large its total.
    return earliest <= limit && std::fabs(total) > g_GestureSettings.rotateAngle * kRadiansPerDegree;
}

bool Live(const CInstance* instance, uint64_t pass)
{
    return (instance->m_instanceFlags & kEventWalkSkipped) == 0 && instance->m_creationPass <= pass;
}

} // namespace

void Gesture_Process()
{
    if (!g_fFormat2)
        return;
    if (s_handlerCount == -1)
        s_handlerCount = CountHandlers();
    if (s_handlerCount <= 0)
        return;
    DestroyQueuedEvents();
    const int64_t now = Timing_GetTime();
    TouchHistory_Update(now);
    auto& active = Gesture_Active();
    // By index: an update may append gestures, which this walk reaches too.
    for (size_t i = 0; i < active.size(); ++i) {
        // Update still sees the previous step's time in lastUpdate, which is written only
        // afterwards. Gestures are held by pointer, so one that appends to the list stays in place
        // when the vector grows.
        active[i]->Update(now);
        active[i]->lastUpdate = now;
    }
    Gesture_DispatchEvents();
    // Erased after dispatch but before the scan below, so a device whose gesture has just finished
    // can start a new one in the same step.
    std::erase_if(active, [](const auto& g) { return g->state == GESTURE_FINISHED; });
    for (int32_t d = 0; d < kInputDeviceCount; ++d) {
        if (IO_Button_Down(1, d) && !DeviceInUse(d))
            active.push_back(
                std::make_unique<CGestureUnknown>(d, g_InputFrame.deviceX[d], g_InputFrame.deviceY[d], now));
    }
    Gesture_DetectPinches(now);
    Gesture_DetectRotations(now);
}

void Gesture_DetectPinches(int64_t now)
{
    ForEachCandidatePair<CGesturePinch>([now](const TouchHistory& a, const TouchHistory& b) {
        if (PinchStarts(a, b))
            Gesture_Active().push_back(std::make_unique<CGesturePinch>(a.id, b.id, now));
    });
}

void Gesture_DetectRotations(int64_t now)
{
    ForEachCandidatePair<CGestureRotate>([now](const TouchHistory& a, const TouchHistory& b) {
        if (RotationStarts(a, b, now))
            Gesture_Active().push_back(std::make_unique<CGestureRotate>(a.id, b.id, now));
    });
}

void Gesture_DispatchEvents()
{
    // Handlers must not cause the queue to change, since a range loop is walking it.
    for (const QueuedGestureEvent& event : Gesture_Queue()) {
        const int32_t kind = event.kind;
        const uint64_t pass = Run_TakeEventPass();
        g_EventDataMapId = event.map;
        // Targets are ids taken when the event was queued, so each is looked up again: the
        // instance may be gone by now.
        for (const int32_t id : event.targets) {
            CInstance* instance = Instance_FindById(id);
            if (instance != nullptr && Live(instance, pass) && instance->m_pObject != nullptr &&
                instance->m_pObject->HasEvent(EVENT_GESTURE, kind))
                PerformInstanceEvent(instance, instance, EVENT_GESTURE, kind);
        }
        const int32_t global = Gesture_EventSubtype(kind, true);
        Run_ForEachEventInstance(EVENT_GESTURE, global, pass, [global](CInstance* instance) {
            PerformInstanceEvent(instance, instance, EVENT_GESTURE, global);
        });
        g_EventDataMapId = -1;
    }
}

void Gesture_Clear()
{
    Gesture_Active().clear();
    DestroyQueuedEvents();
    TouchHistory_Clear();
    Gesture_ResetIds();
    s_handlerCount = -1;
}

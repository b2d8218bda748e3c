/*
 * Turns joystick positions and buttons into the legacy mouse events. The first dispatch decides
 * once whether the game has such events; if not, later calls return at once. Otherwise presence is
 * detected on that first dispatch and again on device changes, and each present joystick is read
 * and its events raised on every dispatch.
 */
#include "base/options/RunnerSettings.h"
#include "base/test/TestHooks.h"
#include "host/joystick/HostJoystick.h"
#include "runner/run/Run_Dispatch.h"
#include "world/input/Input_Dispatch.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectLists.h"

namespace
{
// Lies clear of the two presence bits, so all three share one word.
constexpr uint32_t kRedetect = 0x10000;
constexpr int32_t kJoystickCount = 2;
constexpr int32_t kButtonCount = 8;
// An axis from 20000 to 44000 inclusive raises nothing.
constexpr uint32_t kAxisLow = 20000;
constexpr uint32_t kAxisHigh = 44000;

// Presence bits (bit 0 joystick 1, bit 1 joystick 2) and the re-detect bit.
uint32_t s_joystickState = kRedetect;
// -1 until decided on the first dispatch.
int8_t s_joystickWanted = -1;

// Mouse subtypes of a joystick: left, right, up, down, then buttons 1 .. 8
// from button1.
struct JoystickSubtypes
{
    int32_t left, right, up, down, button1;
};
constexpr JoystickSubtypes kSubtypes[kJoystickCount] = {{16, 17, 18, 19, 21}, {31, 32, 33, 34, 36}};

bool JoystickEventsWanted()
{
    int32_t total = 0;
    for (const JoystickSubtypes& s : kSubtypes)
    {
        for (int32_t subtype = s.left; subtype <= s.down; ++subtype)
            total += ObjectLists_Get(EVENT_MOUSE, subtype).count;
        // With the directions above, this covers 16 to 19 and 21 to 28 for joystick 1, 31 to 34
        // and 36 to 43 for joystick 2.
        for (int32_t b = 0; b < kButtonCount; ++b)
            total += ObjectLists_Get(EVENT_MOUSE, s.button1 + b).count;
    }
    return total > 0;
}

void DetectPresence()
{
    // Clears only the presence bits, so an unplugged joystick is forgotten and the re-detect bit
    // is left alone.
    s_joystickState &= ~3u;
    for (int32_t j = 0; j < kJoystickCount; ++j)
        if (HostJoystick_IsPresent(j + 1))
            s_joystickState |= 1u << j;
}

// The tests are independent: a diagonal raises two directions, and a held button raises its event
// at each call. Button bit 7 on joystick 1 gives subtype 28.
void RaiseFrom(const HostJoystickPosition& p, const JoystickSubtypes& s)
{
    if (p.x < kAxisLow)
        Event_DispatchMouseSubtype(s.left);
    if (p.x > kAxisHigh)
        Event_DispatchMouseSubtype(s.right);
    if (p.y < kAxisLow)
        Event_DispatchMouseSubtype(s.up);
    if (p.y > kAxisHigh)
        Event_DispatchMouseSubtype(s.down);
    for (int32_t b = 0; b < kButtonCount; ++b)
        if ((p.buttons & (1u << b)) != 0)
            Event_DispatchMouseSubtype(s.button1 + b);
}
} // namespace

void Event_DispatchJoystick()
{
    if (g_RunnerSettings.noDirectInput)
        return;
    if (s_joystickWanted < 0)
        s_joystickWanted = JoystickEventsWanted() ? 1 : 0;
    if (s_joystickWanted == 0)
        return;
    if ((s_joystickState & kRedetect) != 0)
    {
        s_joystickState &= ~kRedetect;
        DetectPresence();
    }
    for (int32_t j = 0; j < kJoystickCount; ++j)
    {
        HostJoystickPosition position;
        // The host counts joysticks from 1, the bits and tables here from 0. A failed read raises
        // nothing for that joystick.
        if ((s_joystickState & (1u << j)) != 0 && HostJoystick_ReadPosition(j + 1, &position))
            RaiseFrom(position, kSubtypes[j]);
    }
}

void Joystick_DetectPresence()
{
    // Before the first dispatch this does nothing; that dispatch detects presence itself through
    // the re-detect bit.
    if (s_joystickWanted == 1)
        DetectPresence();
}

void TestHooks_ResetJoystickEvents()
{
    s_joystickState = kRedetect;
    s_joystickWanted = -1;
}

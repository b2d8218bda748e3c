/*
 * Turns the frame's keyboard and mouse state into events on instances. Each dispatch takes an
 * event pass and walks the instances listed for one subtype; local mouse events also need the
 * instance to lie under the mouse. That test reads one stored room position, so
 * Event_DispatchMouse must set it before any local event goes out. Enter and leave depend instead
 * on bits kept in each instance from one step to the next.
 */
#include "world/input/Input_Dispatch.h"

#include "base/gamedata/GameData_Header.h"
#include "platform/input/IO_FrameState.h"
#include "platform/window/Window_Visible.h"
#include "world/input/Gesture_Process.h"
#include "world/objects/Event.h"
#include "world/objects/InstanceCollision.h"
#include "world/objects/Run_Event.h"
#include "world/objects/Run_EventWalk.h"

#include <initializer_list>

namespace {

// The key loop starts here; subtypes 0 and 1 of the key events stand for no key and any key.
constexpr int32_t kFirstKey = 8;
constexpr int32_t kMouseButtons = 3;

enum MouseSubtype : int32_t
{
    MOUSE_NO_BUTTON = 3,
    MOUSE_ENTER = 10,
    MOUSE_LEAVE = 11,
    MOUSE_ANY_PRESSED = 12,
    MOUSE_ANY_RELEASED = 13,
    MOUSE_WHEEL_UP = 60,
    MOUSE_WHEEL_DOWN = 61,
};

// Device 0 in room coordinates, taken once per mouse stage.
float s_mouseX = 0.0f;
float s_mouseY = 0.0f;

bool UnderMouse(CInstance* instance)
{
    return Instance_CollisionPoint(instance, s_mouseX, s_mouseY, true);
}

// A press counts as held, so a button reported as pressed but no longer down still gets its held
// event.
bool ButtonHeld(int32_t button)
{
    return IO_Button_Down(button, 0) || IO_Button_Pressed(button, 0);
}

void HeldBlock()
{
    bool anyDown = false;
    for (int32_t b = 1; b <= kMouseButtons; ++b)
    {
        if (!ButtonHeld(b))
            continue;
        Event_DispatchMouseLocal(b - 1);
        Event_DispatchMouseSubtype(49 + b);
        anyDown = true;
    }
    if (!anyDown)
        Event_DispatchMouseLocal(MOUSE_NO_BUTTON);
}

// A button that went down (or up) this step: its local event (base + b), the
// any-button event and its global event (globalBase + b).
void ButtonEdgeBlock(bool (*edge)(int32_t, int32_t), int32_t localBase, int32_t anySubtype, int32_t globalBase)
{
    // The any-button event goes out once per button, so two buttons in one step send it twice. For
    // a press, button 2 sends local 5, then 12, then global 54; for a release 8, 13 and 57.
    for (int32_t b = 1; b <= kMouseButtons; ++b)
    {
        if (!edge(b, 0))
            continue;
        Event_DispatchMouseLocal(localBase + b);
        Event_DispatchMouseSubtype(anySubtype);
        Event_DispatchMouseSubtype(globalBase + b);
    }
}

void PressedBlock()
{
    ButtonEdgeBlock(IO_Button_Pressed, 3, MOUSE_ANY_PRESSED, 52);
}

// Walks the live instances of the list's objects whose stamp is below limit.
template <typename Visit>
void ForEachStampedBelow(int32_t subtype, uint64_t limit, Visit visit)
{
    Run_ForEachEventInstance(EVENT_MOUSE, subtype, limit,
                             [limit, &visit](CInstance* instance)
                             {
                                 // Strictly below, so an instance already stamped with the limit
                                 // itself is not visited again.
                                 if (instance->m_creationPass < limit)
                                     visit(instance);
                             });
}

void EvaluateHover(CInstance* instance, uint64_t eval)
{
    // Stamped so that an object with both events is evaluated once.
    instance->m_creationPass = eval;
    const int32_t now = UnderMouse(instance) ? 1 : 2;
    const int32_t old = instance->m_mouseHover & 3;
    // The low two bits hold the position (1 inside, 2 outside), the next two the bits that
    // changed. Outside to inside is ((2 ^ 1) << 2) + 1 = 13, inside to outside is 14, and staying
    // inside is just 1. From 0, with no position recorded, the results are 5 inside and 10
    // outside, which pass the enter and leave tests.
    instance->m_mouseHover = static_cast<int16_t>(((old ^ now) << 2) + now);
}

} // namespace

void Event_DispatchSubtype(int32_t type, int32_t subtype)
{
    Run_ForEachEventInstance(type, subtype, Run_TakeEventPass(),
                             [type, subtype](CInstance* instance)
                             { PerformInstanceEvent(instance, instance, type, subtype); });
}

void Event_DispatchMouseSubtype(int32_t subtype)
{
    Event_DispatchSubtype(EVENT_MOUSE, subtype);
}

void Event_DispatchMouseLocal(int32_t subtype)
{
    Run_ForEachEventInstance(EVENT_MOUSE, subtype, Run_TakeEventPass(),
                             [subtype](CInstance* instance)
                             {
                                 // Tested as the walk reaches each instance, so one moved by an
                                 // earlier handler is judged where it is now.
                                 if (UnderMouse(instance))
                                     PerformInstanceEvent(instance, instance, EVENT_MOUSE, subtype);
                             });
}

void Event_DispatchMouseEnterLeave()
{
    // Hover is settled for the instances with either event before any handler runs, so a handler
    // that moves instances cannot change the result for this step. The enter walk is finished
    // before the leave walk begins.
    const uint64_t eval = Run_TakeEventPass();
    for (int32_t subtype : {MOUSE_ENTER, MOUSE_LEAVE})
        ForEachStampedBelow(subtype, eval, [eval](CInstance* instance) { EvaluateHover(instance, eval); });

    Run_ForEachEventInstance(EVENT_MOUSE, MOUSE_ENTER, Run_TakeEventPass(),
                             [](CInstance* instance)
                             {
                                 if ((instance->m_mouseHover & 0x4) != 0 && (instance->m_mouseHover & 0x1) != 0)
                                     PerformInstanceEvent(instance, instance, EVENT_MOUSE, MOUSE_ENTER);
                             });
    Run_ForEachEventInstance(EVENT_MOUSE, MOUSE_LEAVE, Run_TakeEventPass(),
                             [](CInstance* instance)
                             {
                                 if ((instance->m_mouseHover & 0x8) != 0 && (instance->m_mouseHover & 0x2) != 0)
                                     PerformInstanceEvent(instance, instance, EVENT_MOUSE, MOUSE_LEAVE);
                             });
}

void Event_DispatchKeyboard()
{
    bool anyHeld = g_InputFrame.anyKeyHeld != 0 || g_InputFrame.anyKeyPressed != 0;
    bool anyPressed = g_InputFrame.anyKeyPressed != 0;
    bool anyReleased = g_InputFrame.anyKeyReleased != 0;
    // The events of one key come together, before any of the next key's.
    for (int32_t key = kFirstKey; key < kInputKeyCount; ++key)
    {
        const bool pressed = IO_Key_Pressed(key);
        if (IO_Key_Down(key) || pressed)
        {
            Event_DispatchSubtype(EVENT_KEYBOARD, key);
            if (pressed)
            {
                Event_DispatchSubtype(EVENT_KEYPRESS, key);
                anyPressed = true;
            }
            anyHeld = true;
        }
        // Independent of the branch above: a key both pressed and released in one step gets all
        // three events.
        if (IO_Key_Released(key))
        {
            Event_DispatchSubtype(EVENT_KEYRELEASE, key);
            anyReleased = true;
        }
    }
    // Each type ends with one summary event, 1 for any key or 0 for none, even in a step without
    // input.
    Event_DispatchSubtype(EVENT_KEYBOARD, anyHeld ? 1 : 0);
    Event_DispatchSubtype(EVENT_KEYPRESS, anyPressed ? 1 : 0);
    Event_DispatchSubtype(EVENT_KEYRELEASE, anyReleased ? 1 : 0);
}

void Event_DispatchMouse()
{
    if (g_WindowVisible == 0)
        return;
    Gesture_Process();
    s_mouseX = static_cast<float>(IO_DeviceMouseX(0));
    s_mouseY = static_cast<float>(IO_DeviceMouseY(0));
    // Newer games see the pressed events before the held ones.
    if (g_fFormat2)
    {
        PressedBlock();
        HeldBlock();
    }
    else
    {
        HeldBlock();
        PressedBlock();
    }
    ButtonEdgeBlock(IO_Button_Released, 6, MOUSE_ANY_RELEASED, 55);
    // Comes after the buttons, so hover is tested with instances where the button handlers left
    // them.
    Event_DispatchMouseEnterLeave();
    if (IO_Wheel_Up(0))
        Event_DispatchMouseSubtype(MOUSE_WHEEL_UP);
    if (IO_Wheel_Down(0))
        Event_DispatchMouseSubtype(MOUSE_WHEEL_DOWN);
}

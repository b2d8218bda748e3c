/*
 * Builds the step's input in g_InputFrame. IO_Update first drops the last step's presses, releases
 * and wheel flags, then takes a whole frame from playback or collects live input through
 * IO_ReadWindowState, and records the result either way. IO_ReadWindowState moves one-time events
 * out of the window-side record by clearing them after the copy, while held keys and buttons stay
 * there for later steps.
 */
#include "platform/input/IO_Update.h"

#include "host/window/HostKeyboard.h"
#include "host/window/HostKeys.h"
#include "host/window/HostWindowShape.h"
#include "platform/input/Gamepad_Devices.h"
#include "platform/input/IO_Main.h"
#include "platform/input/IO_WindowState.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"
#include "platform/input/VirtualKeys.h"

#include <cstring>
#include <initializer_list>

namespace {

template <typename T, size_t N>
void Copy(T (&to)[N], const T (&from)[N])
{
    std::memcpy(to, from, sizeof to);
}

template <size_t N>
void OrInto(uint8_t* to, const uint8_t (&from)[N])
{
    // OR keeps an event already in the target, which matters when IO_ReadWindowState runs without
    // ForgetStepEdges before it.
    for (size_t i = 0; i < N; ++i)
        to[i] |= from[i];
}

// The first update hands the frame record's keyboard and device 0 state to
// the window side, so that both start alike.
void SyncWindowFromFrame()
{
    const InputFrameState& f = g_InputFrame;
    InputWindowState& w = g_InputWindow;
    w.lastchar = f.lastchar;
    Copy(w.keyboardString, f.keyboardString);
    w.lastkey = f.lastkey;
    w.key = f.key;
    Copy(w.keyDown, f.keyDown);
    Copy(w.keyReleased, f.keyReleased);
    Copy(w.keyPressed, f.keyPressed);
    w.lastButton = f.lastButton[0];
    w.button = f.button[0];
    // The frame array covers ten devices and the window array one, so only the first five entries,
    // those of device 0, are copied.
    std::memcpy(w.buttonDown, f.buttonDown, kInputButtonsPerDevice);
    std::memcpy(w.buttonReleased, f.buttonReleased, kInputButtonsPerDevice);
    std::memcpy(w.buttonPressed, f.buttonPressed, kInputButtonsPerDevice);
    w.wheelUp = f.wheelUp[0];
    w.wheelDown = f.wheelDown[0];
}

// Shift is reported as one code; its sides are read from the keyboard.
void ReadShiftSides()
{
    InputWindowState& w = g_InputWindow;
    for (int side : {HostVk::LeftShift, HostVk::RightShift}) {
        const bool now = HostKeyboard_IsDown(side);
        // Compares with the previous step, so this must run before keyDown is copied into the
        // frame record. A side held last step and up now gives keyDown 0 and keyReleased 1.
        const bool changed = now != (g_InputFrame.keyDown[side] != 0);
        // The side counts as held only while the window record also has Shift down; after
        // IO_ClearKeyboard a polled side alone does not bring it back.
        if (now && w.keyDown[HostVk::Shift] != 0) {
            w.keyDown[side] = 1;
            w.keyReleased[side] = 0;
            w.keyPressed[side] = changed ? 1 : 0;
        } else {
            w.keyDown[side] = 0;
            w.keyPressed[side] = 0;
            w.keyReleased[side] = changed ? 1 : 0;
        }
    }
}

// Touch points 1 .. 9 become the buttons of their devices.
void ReadTouchDevices()
{
    InputWindowState& w = g_InputWindow;
    InputFrameState& f = g_InputFrame;
    for (int d = 1; d < kInputDeviceCount; ++d) {
        // XOR leaves the bits that differ from the last update: flags going from 0 to 1 give a
        // press, 1 to 0 a release, and 1 to 1 only a held button.
        const int32_t changed = w.touchFlags[d] ^ w.previousTouchFlags[d];
        for (int bit = 0; bit < 2; ++bit) {
            // Bit 0 is button 1 and bit 1 is button 2; for device 3 they are entries 15 and 16.
            const int index = d * kInputButtonsPerDevice + bit;
            const int32_t mask = 1 << bit;
            if ((w.touchFlags[d] & mask) != 0) {
                f.buttonDown[index] = 1;
                if ((changed & mask) != 0)
                    f.buttonPressed[index] = 1;
            } else {
                f.buttonDown[index] = 0;
                if ((changed & mask) != 0)
                    f.buttonReleased[index] = 1;
            }
        }
        w.previousTouchFlags[d] = w.touchFlags[d];
    }
}

void ForgetStepEdges()
{
    InputFrameState& f = g_InputFrame;
    std::memset(f.keyPressed, 0, sizeof f.keyPressed);
    std::memset(f.keyReleased, 0, sizeof f.keyReleased);
    std::memset(f.buttonPressed, 0, sizeof f.buttonPressed);
    std::memset(f.buttonReleased, 0, sizeof f.buttonReleased);
    std::memset(f.wheelUp, 0, sizeof f.wheelUp);
    std::memset(f.wheelDown, 0, sizeof f.wheelDown);
}

} // namespace

void IO_ReadWindowState()
{
    InputFrameState& f = g_InputFrame;
    InputWindowState& w = g_InputWindow;
    // Must come before the copies below, or the window-side record would overwrite what the frame
    // record held before the first update.
    if (g_InputSyncPending) {
        g_InputSyncPending = false;
        SyncWindowFromFrame();
    }
    HostMouse_GetDesktopPosition(&f.cursorX, &f.cursorY);
    // Mouse moves reach live pointer slot 0 only here, as IO_OnMouseMove does not write it.
    f.mouseX = f.deviceX[0] = g_LivePointerSlots[0].x = w.mouseX;
    f.mouseY = f.deviceY[0] = g_LivePointerSlots[0].y = w.mouseY;
    ReadShiftSides();

    f.lastchar = w.lastchar;
    Copy(f.keyboardString, w.keyboardString);
    f.lastkey = w.lastkey;
    f.key = w.key;
    Copy(f.keyDown, w.keyDown);
    OrInto(f.keyPressed, w.keyPressed);
    OrInto(f.keyReleased, w.keyReleased);

    f.lastButton[0] = w.lastButton;
    f.button[0] = w.button;
    std::memcpy(f.buttonDown, w.buttonDown, kInputButtonsPerDevice);
    OrInto(f.buttonPressed, w.buttonPressed);
    OrInto(f.buttonReleased, w.buttonReleased);
    f.wheelUp[0] = w.wheelUp;
    f.wheelDown[0] = w.wheelDown;
    ReadTouchDevices();

    // What happened is now the step's; what is held stays.
    std::memset(w.keyPressed, 0, sizeof w.keyPressed);
    std::memset(w.keyReleased, 0, sizeof w.keyReleased);
    std::memset(w.buttonPressed, 0, sizeof w.buttonPressed);
    std::memset(w.buttonReleased, 0, sizeof w.buttonReleased);
    w.wheelUp = w.wheelDown = 0;
}

void IO_Update()
{
    ++g_InputFrameCounter;
    // Needed before new events are ORed in, or a press would last for more than one step.
    ForgetStepEdges();
    // A played-back frame replaces live input entirely: the window record, controllers, virtual
    // keys and replay are not read in that step.
    if (!InputPlayback_ReadFrame(g_InputFrame)) {
        IO_ReadWindowState();
        Gamepad_Update();
        VirtualKeys_Update();
        InputReplay_Update(g_InputFrame);
    }
    InputRecording_WriteFrame(g_InputFrame);
}

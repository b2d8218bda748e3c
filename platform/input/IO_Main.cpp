/*
 * Turns window messages into state that the next input update collects. Key codes pass through
 * MappedKey, and the handlers then set held flags, which last until release, and pressed or
 * released flags, which last until IO_ReadWindowState takes them. The left button also fills live
 * pointer slot 0. IO_Init must run before the first key message, because it makes the key map
 * usable.
 */
#include "platform/input/IO_Main.h"

#include "platform/input/Gamepad_Devices.h"
#include "platform/input/IO_WindowState.h"
#include "platform/input/InputClearListeners.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"
#include "platform/input/VirtualKeys.h"

#include <cstring>

PointerSlot g_LivePointerSlots[kPointerSlotCount];
PointerSlot g_FramePointerSlots[kPointerSlotCount];

namespace {

// The mapped code of a message's key, or -1 when the message is dropped.
int32_t MappedKey(int vk)
{
    if (vk < 0 || vk >= kInputKeyCount)
        return -1;
    // IO_SetKeyMap stores values unchecked, so the result is tested too: a key mapped to 300 is
    // dropped before it can index the key arrays.
    const int32_t k = g_InputKeyMap[vk];
    return k >= 0 && k < kInputKeyCount ? k : -1;
}

bool ButtonValid(int button)
{
    return button >= 1 && button <= kInputButtonsPerDevice;
}

// The left button drives pointer slot 0 as pointer id 0.
void SetMousePointer(int32_t flags, int x, int y)
{
    g_LivePointerSlots[0] = PointerSlot{flags, x, y, 0, 0};
}

} // namespace

void IO_Init()
{
    std::memset(g_FramePointerSlots, 0, sizeof g_FramePointerSlots);
    g_InputFrame = InputFrameState{};
    g_InputWindow = InputWindowState{};
    g_KeyboardStringLength = 0;
    // The map starts as all zeros; without this every key would arrive as code 0.
    IO_ResetKeyMap();
    InputRecording_Open();
    VirtualKeys_Init();
}

void IO_Shutdown()
{
    InputClear_Notify();
    Gamepad_Shutdown();
    InputRecording_Close();
    InputReplay_Reset();
    VirtualKeys_Free();
}

void IO_OnKeyDown(int vk, bool repeat)
{
    const int32_t k = MappedKey(vk);
    if (k < 0)
        return;
    InputWindowState& w = g_InputWindow;
    w.previousKey = w.key;
    w.key = k;
    w.lastkey = k;
    // Auto-repeat gives no new press, even when a clear has reset keyDown while the key was held.
    if (w.keyDown[k] != 1 && !repeat)
        w.keyPressed[k] = 1;
    w.keyDown[k] = 1;
}

void IO_OnKeyUp(int vk)
{
    const int32_t k = MappedKey(vk);
    if (k < 0)
        return;
    InputWindowState& w = g_InputWindow;
    if (k == w.key) {
        // Back to the key held before this one, while it is still held.
        const int32_t previous = w.previousKey;
        // With 65 held, pressing and releasing 66 makes 65 current again. keyDown[k] is still set
        // here and a repeat makes previousKey equal k, hence the test against k.
        const bool previousHeld = previous >= 0 && previous < kInputKeyCount && w.keyDown[previous] != 0;
        w.key = previousHeld && previous != k ? previous : 0;
    }
    w.keyDown[k] = 0;
    // keyPressed stays, so a tap between two updates gives the step both a press and a release.
    w.keyReleased[k] = 1;
}

void IO_OnChar(uint32_t code)
{
    InputWindowState& w = g_InputWindow;
    int32_t& length = g_KeyboardStringLength;
    w.lastchar = code;
    // The limit is 1023: the unit at index 1022 moves to 0 and a new character goes to 1. The
    // setter can leave a length of 1024, so the test is >=.
    if (length >= kKeyboardStringCapacity - 2) {
        // A full text keeps only its last code unit.
        w.keyboardString[0] = w.keyboardString[length - 1];
        length = 1;
    }
    // Control codes other than 8 change only lastchar.
    if (code == 8) {
        if (length > 0)
            --length;
    } else if (code >= 32) {
        w.keyboardString[length++] = code;
    }
    w.keyboardString[length] = 0;
}

void IO_OnMouseDown(int button, int x, int y)
{
    if (!ButtonValid(button))
        return;
    InputWindowState& w = g_InputWindow;
    w.lastButton = button;
    w.button = button;
    if (w.buttonDown[button - 1] == 0)
        w.buttonPressed[button - 1] = 1;
    w.buttonDown[button - 1] = 1;
    if (button == 1)
        SetMousePointer(kPointerWentDown, x, y);
}

void IO_OnMouseUp(int button, int x, int y)
{
    if (!ButtonValid(button))
        return;
    InputWindowState& w = g_InputWindow;
    w.button = 0;
    w.buttonDown[button - 1] = 0;
    // A click between two updates reaches the step as a release only.
    w.buttonPressed[button - 1] = 0;
    w.buttonReleased[button - 1] = 1;
    if (button == 1)
        SetMousePointer(0, x, y);
}

void IO_OnMouseMove(int x, int y)
{
    g_InputWindow.mouseX = x;
    g_InputWindow.mouseY = y;
}

void IO_OnWheelUp()
{
    g_InputWindow.wheelUp = 1;
}

void IO_OnWheelDown()
{
    g_InputWindow.wheelDown = 1;
}

void IO_OnTouchDevice(int device, int x, int y, bool down)
{
    if (device < 0 || device >= kInputDeviceCount)
        return;
    // Positions go straight to the frame record; the touch bit waits for ReadTouchDevices.
    g_InputFrame.deviceX[device] = x;
    g_InputFrame.deviceY[device] = y;
    if (down)
        g_InputWindow.touchFlags[device] |= 1;
    else
        g_InputWindow.touchFlags[device] &= ~1;
}

/*
 * Zeroes input state in the frame record and the window-side record together. IO_Clear drops the
 * typed text and then calls the keyboard and device 0 clears, which can also be used alone. The
 * down, released and pressed arrays are cleared through ClearButtons, which does no range check,
 * so the calls that take a key, button or device test it first.
 */
#include "platform/input/IO_Clear.h"

#include "platform/input/IO_WindowState.h"

#include <cstring>

namespace {

void ClearButtons(uint8_t* down, uint8_t* released, uint8_t* pressed, int first, int count)
{
    std::memset(down + first, 0, static_cast<size_t>(count));
    std::memset(released + first, 0, static_cast<size_t>(count));
    std::memset(pressed + first, 0, static_cast<size_t>(count));
}

} // namespace

void IO_Clear()
{
    // A zero in the first entry empties the text, since readers stop there. The shared length must
    // become 0 too, or IO_OnChar would append behind that zero.
    g_KeyboardStringLength = 0;
    g_InputFrame.keyboardString[0] = 0;
    g_InputWindow.keyboardString[0] = 0;
    IO_ClearKeyboard();
    IO_ClearMouseDevice(0);
}

void IO_ClearKeyboard()
{
    g_InputFrame.lastchar = g_InputWindow.lastchar = 0;
    g_InputFrame.lastkey = g_InputFrame.key = 0;
    // previousKey may stay: IO_OnKeyUp falls back to it only while its keyDown entry is set.
    g_InputWindow.lastkey = g_InputWindow.key = 0;
    g_InputFrame.anyKeyHeld = g_InputFrame.anyKeyPressed = g_InputFrame.anyKeyReleased = 0;
    ClearButtons(g_InputFrame.keyDown, g_InputFrame.keyReleased, g_InputFrame.keyPressed, 0, kInputKeyCount);
    ClearButtons(g_InputWindow.keyDown, g_InputWindow.keyReleased, g_InputWindow.keyPressed, 0, kInputKeyCount);
}

void IO_ClearMouseDevice(int device)
{
    if (device < 0 || device >= kInputDeviceCount)
        return;
    InputFrameState& f = g_InputFrame;
    f.lastButton[device] = f.button[device] = 0;
    ClearButtons(f.buttonDown, f.buttonReleased, f.buttonPressed, device * kInputButtonsPerDevice,
                 kInputButtonsPerDevice);
    f.wheelUp[device] = f.wheelDown[device] = 0;
    // Only device 0 has button and wheel fields on the window side.
    if (device != 0)
        return;
    InputWindowState& w = g_InputWindow;
    w.lastButton = w.button = 0;
    ClearButtons(w.buttonDown, w.buttonReleased, w.buttonPressed, 0, kInputButtonsPerDevice);
    w.wheelUp = w.wheelDown = 0;
}

void IO_Clear_Key(int32_t key)
{
    if (key < 0 || key >= kInputKeyCount)
        return;
    ClearButtons(g_InputFrame.keyDown, g_InputFrame.keyReleased, g_InputFrame.keyPressed, key, 1);
    ClearButtons(g_InputWindow.keyDown, g_InputWindow.keyReleased, g_InputWindow.keyPressed, key, 1);
}

void IO_Clear_MouseButton(int32_t button, int32_t device)
{
    if (button < 1 || button > kInputButtonsPerDevice || device < 0 || device >= kInputDeviceCount)
        return;
    // Buttons count from 1: button 2 of device 3 is entry 3 * 5 + 2 - 1 = 16.
    ClearButtons(g_InputFrame.buttonDown, g_InputFrame.buttonReleased, g_InputFrame.buttonPressed,
                 device * kInputButtonsPerDevice + button - 1, 1);
    if (device == 0)
        ClearButtons(g_InputWindow.buttonDown, g_InputWindow.buttonReleased, g_InputWindow.buttonPressed,
                     button - 1, 1);
}

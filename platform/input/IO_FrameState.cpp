/*
 * Answers questions about the step's input from g_InputFrame without changing it. Key and button
 * queries go through KeyEntry and ButtonEntry, wheel, current-button and position queries through
 * DeviceValid, so an index out of range is turned away before it reaches an array. Answers hold
 * until the record is next written.
 */
#include "platform/input/IO_FrameState.h"

#include "platform/window/Window_ViewPorts.h"

InputFrameState g_InputFrame;

namespace {

bool KeyEntry(const uint8_t* keys, int32_t key)
{
    return key >= 0 && key < kInputKeyCount && keys[key] != 0;
}

bool ButtonEntry(const uint8_t* buttons, int32_t button, int32_t device)
{
    if (button < 1 || button > kInputButtonsPerDevice || device < 0 || device >= kInputDeviceCount)
        return false;
    // Five entries per device, with buttons counted from 1: button 3 of device 2 is entry 2 * 5 +
    // 3 - 1 = 12.
    return buttons[device * kInputButtonsPerDevice + button - 1] != 0;
}

bool DeviceValid(int32_t device)
{
    return device >= 0 && device < kInputDeviceCount;
}

} // namespace

bool IO_Key_Down(int32_t key)
{
    return KeyEntry(g_InputFrame.keyDown, key);
}

bool IO_Key_Pressed(int32_t key)
{
    return KeyEntry(g_InputFrame.keyPressed, key);
}

bool IO_Key_Released(int32_t key)
{
    return KeyEntry(g_InputFrame.keyReleased, key);
}

bool IO_Button_Down(int32_t button, int32_t device)
{
    return ButtonEntry(g_InputFrame.buttonDown, button, device);
}

bool IO_Button_Pressed(int32_t button, int32_t device)
{
    return ButtonEntry(g_InputFrame.buttonPressed, button, device);
}

bool IO_Button_Released(int32_t button, int32_t device)
{
    return ButtonEntry(g_InputFrame.buttonReleased, button, device);
}

bool IO_Wheel_Up(int32_t device)
{
    // The range test must come first: && then skips the array read for a bad device.
    return DeviceValid(device) && g_InputFrame.wheelUp[device] != 0;
}

bool IO_Wheel_Down(int32_t device)
{
    return DeviceValid(device) && g_InputFrame.wheelDown[device] != 0;
}

int32_t IO_GetMouseButton(int32_t device)
{
    return DeviceValid(device) ? g_InputFrame.button[device] : 0;
}

int32_t IO_GetMouseLastButton(int32_t device)
{
    return DeviceValid(device) ? g_InputFrame.lastButton[device] : 0;
}

int32_t IO_DeviceMouseX(int32_t device)
{
    if (!DeviceValid(device))
        return 0;
    // Converted from the stored client position at each query; no room position is kept.
    return Window_ScreenToRoom(g_InputFrame.deviceX[device], g_InputFrame.deviceY[device]).x;
}

int32_t IO_DeviceMouseY(int32_t device)
{
    if (!DeviceValid(device))
        return 0;
    return Window_ScreenToRoom(g_InputFrame.deviceX[device], g_InputFrame.deviceY[device]).y;
}

// The input snapshot of the step: what every input query, builtin and input
// event of a step reads. The input update fills it once per step from the
// window-side record that the window procedure writes (IO_WindowState.h).
#pragma once

#include <cstdint>

constexpr int kInputKeyCount = 256;
constexpr int kInputDeviceCount = 10;
constexpr int kInputButtonsPerDevice = 5;
constexpr int kInputButtonCount = kInputDeviceCount * kInputButtonsPerDevice;
// Typed text: 1024 code units and the terminator.
constexpr int kKeyboardStringCapacity = 1025;

// The fields up to mouseY are the per-frame unit of an input recording, in
// this order.
struct InputFrameState
{
    uint32_t lastchar = 0;
    uint32_t keyboardString[kKeyboardStringCapacity] = {};
    int32_t lastkey = 0;
    int32_t key = 0; // held key, 0 when none
    uint8_t keyDown[kInputKeyCount] = {};
    uint8_t keyReleased[kInputKeyCount] = {};
    uint8_t keyPressed[kInputKeyCount] = {};
    int32_t lastButton[kInputDeviceCount] = {};
    int32_t button[kInputDeviceCount] = {};
    // By device * 5 + (button - 1); buttons 1 left, 2 right, 3 middle, 4 and
    // 5 the extra buttons.
    uint8_t buttonDown[kInputButtonCount] = {};
    uint8_t buttonReleased[kInputButtonCount] = {};
    uint8_t buttonPressed[kInputButtonCount] = {};
    uint8_t wheelUp[kInputDeviceCount] = {};
    uint8_t wheelDown[kInputDeviceCount] = {};
    int32_t cursorX = 0; // desktop coordinates
    int32_t cursorY = 0;
    int32_t mouseX = 0; // device 0 in client coordinates
    int32_t mouseY = 0;

    // Not recorded. Device positions in client coordinates: 0 the mouse,
    // 1 .. 9 the touch points.
    int32_t deviceX[kInputDeviceCount] = {};
    int32_t deviceY[kInputDeviceCount] = {};
    // Any-key flags: only a replay restores them.
    uint8_t anyKeyHeld = 0;
    uint8_t anyKeyPressed = 0;
    uint8_t anyKeyReleased = 0;
};

extern InputFrameState g_InputFrame;

// All answer false (or 0) for keys outside 0 .. 255, buttons outside 1 .. 5
// and devices outside 0 .. 9.
bool IO_Key_Down(int32_t key);
bool IO_Key_Pressed(int32_t key);
bool IO_Key_Released(int32_t key);
bool IO_Button_Down(int32_t button, int32_t device);
bool IO_Button_Pressed(int32_t button, int32_t device);
bool IO_Button_Released(int32_t button, int32_t device);
bool IO_Wheel_Up(int32_t device);
bool IO_Wheel_Down(int32_t device);
int32_t IO_GetMouseButton(int32_t device);
int32_t IO_GetMouseLastButton(int32_t device);
// The device's position in room coordinates (through the views when a room
// exists); 0 for devices outside 0 .. 9.
int32_t IO_DeviceMouseX(int32_t device);
int32_t IO_DeviceMouseY(int32_t device);

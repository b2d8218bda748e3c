// The input snapshot of the step: what every input query, builtin and input
// event of a step reads. The input update fills it from what the window
// procedure wrote; until that feed is kept, it stays as cleared: nothing
// held, pressed or released.
#pragma once

#include <cstdint>

constexpr int kInputKeyCount = 256;
constexpr int kInputDeviceCount = 10;
constexpr int kInputButtonsPerDevice = 5;

struct InputFrameState
{
    uint8_t keyDown[kInputKeyCount] = {};
    uint8_t keyReleased[kInputKeyCount] = {};
    uint8_t keyPressed[kInputKeyCount] = {};
    // By device * 5 + (button - 1); buttons 1 left, 2 right, 3 middle.
    uint8_t buttonDown[kInputDeviceCount * kInputButtonsPerDevice] = {};
    uint8_t buttonReleased[kInputDeviceCount * kInputButtonsPerDevice] = {};
    uint8_t buttonPressed[kInputDeviceCount * kInputButtonsPerDevice] = {};
    uint8_t wheelUp[kInputDeviceCount] = {};
    uint8_t wheelDown[kInputDeviceCount] = {};
    // Device positions in room coordinates.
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
int32_t IO_DeviceMouseX(int32_t device);
int32_t IO_DeviceMouseY(int32_t device);

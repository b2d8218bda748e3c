// The window-side input record: what the window procedure has seen since the
// last input update. Messages write only this record; the update copies it
// into the frame record (IO_FrameState.h).
#pragma once

#include "platform/input/IO_FrameState.h"

#include <cstdint>

struct InputWindowState
{
    uint32_t lastchar = 0;
    uint32_t keyboardString[kKeyboardStringCapacity] = {};
    int32_t previousKey = 0; // the key that was current before the last key-down
    int32_t lastkey = 0;
    int32_t key = 0;
    uint8_t keyDown[kInputKeyCount] = {};
    uint8_t keyReleased[kInputKeyCount] = {};
    uint8_t keyPressed[kInputKeyCount] = {};
    // Device 0 (the mouse) only.
    int32_t lastButton = 0;
    int32_t button = 0;
    uint8_t buttonDown[kInputButtonsPerDevice] = {};
    uint8_t buttonReleased[kInputButtonsPerDevice] = {};
    uint8_t buttonPressed[kInputButtonsPerDevice] = {};
    uint8_t wheelUp = 0;
    uint8_t wheelDown = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // Bit 0: touch point d is down (devices 0 .. 9).
    int32_t touchFlags[kInputDeviceCount] = {};
    int32_t previousTouchFlags[kInputDeviceCount] = {};
};

extern InputWindowState g_InputWindow;
// Length of the typed text: one variable for both records.
extern int32_t g_KeyboardStringLength;
// Key codes are replaced through this map as their messages arrive
// (identity from IO_Init on); a mapped code above 255 drops the message.
extern int32_t g_InputKeyMap[kInputKeyCount];
// Set by device_mouse_dbclick_enable. The window layer reports every click
// as its own press, double or not, so no message changes with it here.
extern bool IO_DoubleClickEnabled;
// Set until the first input update, which then first copies the frame
// record into the window-side record.
extern bool g_InputSyncPending;
// Counts input updates.
extern int32_t g_InputFrameCounter;

// The map entry for 0 .. 255; any other code unchanged.
int32_t IO_GetKeyMap(int32_t code);
// Ignored for keys outside 0 .. 255.
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();

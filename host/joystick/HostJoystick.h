// The legacy two-joystick interface: presence and the extended position of
// joysticks 1 and 2, the first and second attached devices in system order
// (standard controllers included), read through the game controller service.
#pragma once

#include <cstdint>

struct HostJoystickPosition
{
    uint32_t x = 32768; // 0 .. 65535, centre 32768
    uint32_t y = 32768;
    uint32_t buttons = 0; // bit n - 1 for button n
};

// joystick: 1 or 2. Opens the device now at that place (starting the
// service when needed) and keeps it open for the reads that follow.
bool HostJoystick_IsPresent(int32_t joystick);
// Reads the device that the last presence check opened: x and y from its
// first two axes, the buttons from its first 32. False when none was opened
// or it has gone since.
bool HostJoystick_ReadPosition(int32_t joystick, HostJoystickPosition* position);

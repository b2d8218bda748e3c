// The legacy two-joystick interface: presence and the extended position of
// joysticks 1 and 2. No joystick is reported on this platform.
#pragma once

#include <cstdint>

struct HostJoystickPosition
{
    uint32_t x = 32768; // 0 .. 65535, centre 32768
    uint32_t y = 32768;
    uint32_t buttons = 0; // bit n - 1 for button n
};

// joystick: 1 or 2.
bool HostJoystick_IsPresent(int32_t joystick);
// False when the joystick cannot be read.
bool HostJoystick_ReadPosition(int32_t joystick, HostJoystickPosition* position);

#include "host/joystick/HostJoystick.h"

bool HostJoystick_IsPresent(int32_t)
{
    return false;
}

bool HostJoystick_ReadPosition(int32_t, HostJoystickPosition*)
{
    return false;
}

// Joysticks made up by the program itself and attached to the game
// controller service as if plugged in: their device arrival, state and
// removal reach the program through the same events and reads as a real
// device's. Tests and the runner's test interface drive pads through them.
#pragma once

#include <cstdint>

struct HostVirtualJoystick;

struct HostVirtualJoystickDesc
{
    // A standard controller (the service then reads it with the standard
    // layout, see HostVirtualController_Press), else a raw joystick.
    bool standardController = true;
    int32_t axes = 6;
    int32_t buttons = 15;
    int32_t hats = 0;
    // Called with the motor speeds the program sends; null: none kept.
    int (*rumble)(void* user, uint16_t low, uint16_t high) = nullptr;
    void* user = nullptr;
};

// Attaches a new device; null (the reason in HostVideo_LastError) when the
// service does not run or refuses it.
HostVirtualJoystick* HostVirtualJoystick_Attach(const HostVirtualJoystickDesc& desc);
// Removes the device and frees the record; null is ignored.
void HostVirtualJoystick_Detach(HostVirtualJoystick* joystick);

void HostVirtualJoystick_SetButton(HostVirtualJoystick* joystick, int32_t button, bool down);
void HostVirtualJoystick_SetAxis(HostVirtualJoystick* joystick, int32_t axis, int16_t value);
void HostVirtualJoystick_SetHat(HostVirtualJoystick* joystick, int32_t hat, uint8_t bits);

// On a standard controller: holds or lets go the button of a
// HostControllerState button bit (HostControllers.h), or a trigger fully
// for the two trigger codes below.
constexpr uint32_t kHostVirtualLeftTrigger = 0x10000;
constexpr uint32_t kHostVirtualRightTrigger = 0x20000;
void HostVirtualController_Press(HostVirtualJoystick* joystick, uint32_t button, bool down);

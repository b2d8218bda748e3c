// Joysticks other than the standard controllers: found by enumeration, opened
// by their instance id, read as raw axes, buttons and hats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostJoystickInfo
{
    int32_t instanceId = -1; // unique while the device stays attached
    // The identifier that mapping lists use for this kind of device: bus,
    // vendor, product and version, without the name checksum.
    uint8_t guid[16] = {};
    std::string name;
};

struct HostJoystick;

struct HostJoystickCounts
{
    int32_t axes = 0;
    int32_t buttons = 0;
    int32_t hats = 0;
};

// The attached joysticks that are not standard controllers, in system order.
void HostJoysticks_Enumerate(std::vector<HostJoystickInfo>& out);
// The instance id of the attached device at this place in system order,
// standard controllers included; -1 when there is none.
int32_t HostJoysticks_InstanceIdAt(int32_t index);
// Null when the device is gone or cannot be opened.
HostJoystick* HostJoystick_Open(int32_t instanceId);
void HostJoystick_Close(HostJoystick* joystick);
bool HostJoystick_IsAttached(HostJoystick* joystick);
HostJoystickCounts HostJoystick_GetCounts(HostJoystick* joystick);
// -32768 .. 32767.
int16_t HostJoystick_GetAxis(HostJoystick* joystick, int32_t axis);
bool HostJoystick_GetButton(HostJoystick* joystick, int32_t button);
// Direction bits: 1 up, 2 right, 4 down, 8 left (0 centred).
uint8_t HostJoystick_GetHat(HostJoystick* joystick, int32_t hat);

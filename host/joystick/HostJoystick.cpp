/*
 * Reads up to two joysticks, numbered from 1, through devices kept open in static slots.
 * HostJoystick_IsPresent opens or replaces a slot's device, and HostJoystick_ReadPosition only
 * reads what is already open, so a presence check must come first.
 */
#include "host/joystick/HostJoystick.h"

#include "host/gamepad/HostGamepads.h"
#include "host/gamepad/HostJoysticks.h"

#include <algorithm>

namespace {

constexpr int32_t kJoystickCount = 2;
constexpr int32_t kButtonBits = 32;
// Moves an axis from -32768 .. 32767 to 0 .. 65535.
constexpr int32_t kAxisOffset = 32768;
constexpr int32_t kAxisX = 0;
constexpr int32_t kAxisY = 1;

struct Slot
{
    int32_t instanceId = -1;
    HostJoystick* device = nullptr;
};

Slot s_slots[kJoystickCount];

Slot* SlotOf(int32_t joystick)
{
    return joystick >= 1 && joystick <= kJoystickCount ? &s_slots[joystick - 1] : nullptr;
}

uint32_t AxisPosition(HostJoystick* device, int32_t axis, int32_t axes)
{
    // A missing axis reads as 0 and so reports the centre, 32768.
    const int32_t value = axis < axes ? HostJoystick_GetAxis(device, axis) : 0;
    return static_cast<uint32_t>(value + kAxisOffset);
}

} // namespace

bool HostJoystick_IsPresent(int32_t joystick)
{
    Slot* slot = SlotOf(joystick);
    if (slot == nullptr || !HostGamepads_Load())
        return false;
    const int32_t id = HostJoysticks_InstanceIdAt(joystick - 1);
    // A different instance id at this index means another device has taken the place, so the old
    // one is closed and the new one opened.
    if (slot->device != nullptr && slot->instanceId == id)
        return true;
    HostJoystick_Close(slot->device);
    slot->device = id >= 0 ? HostJoystick_Open(id) : nullptr;
    slot->instanceId = slot->device != nullptr ? id : -1;
    return slot->device != nullptr;
}

bool HostJoystick_ReadPosition(int32_t joystick, HostJoystickPosition* position)
{
    const Slot* slot = SlotOf(joystick);
    if (slot == nullptr || slot->device == nullptr || !HostJoystick_IsAttached(slot->device))
        return false;
    HostJoystick* device = slot->device;
    const HostJoystickCounts counts = HostJoystick_GetCounts(device);
    position->x = AxisPosition(device, kAxisX, counts.axes);
    position->y = AxisPosition(device, kAxisY, counts.axes);
    position->buttons = 0;
    // Capped at the 32 bits of the mask, as shifting 1u by 32 or more is undefined. Buttons 0 and
    // 3 held give 0x9.
    const int32_t buttons = std::min(counts.buttons, kButtonBits);
    for (int32_t b = 0; b < buttons; ++b)
        if (HostJoystick_GetButton(device, b))
            position->buttons |= 1u << b;
    return true;
}

// The pad slot table: slots 0-3 hold the standard controllers, slots 4-11
// (when other joysticks are in use) the joysticks. The table points at
// records that the back ends own.
#pragma once

#include <cstdint>

class CGamepad;

constexpr int32_t kGamepadControllerSlots = 4;

int32_t Gamepad_Count();
// Null outside the table or for an empty slot.
CGamepad* Gamepad_Get(int32_t slot);
// -1 when the record is in no slot.
int32_t Gamepad_SlotOf(const CGamepad* pad);
// Grows the table to count slots (new slots empty); never shrinks it.
void Gamepad_SetPadCount(int32_t count);
void Gamepad_SetSlot(int32_t slot, CGamepad* pad);
// Count 0.
void Gamepad_ClearSlots();

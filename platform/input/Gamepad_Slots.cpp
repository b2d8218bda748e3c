/*
 * Holds the slot table as a vector of pointers it does not own; a slot number outside it reads as
 * null and is ignored on writing, so callers need no range check.
 */
#include "platform/input/Gamepad_Slots.h"

#include "base/console/Console.h"

#include <vector>

namespace {

std::vector<CGamepad*> s_slots;

} // namespace

int32_t Gamepad_Count()
{
    return static_cast<int32_t>(s_slots.size());
}

CGamepad* Gamepad_Get(int32_t slot)
{
    return slot >= 0 && slot < Gamepad_Count() ? s_slots[slot] : nullptr;
}

int32_t Gamepad_SlotOf(const CGamepad* pad)
{
    for (int32_t i = 0; i < Gamepad_Count(); ++i) {
        // A null pad matches the first empty slot.
        if (s_slots[i] == pad)
            return i;
    }
    return -1;
}

void Gamepad_SetPadCount(int32_t count)
{
    g_pDebugConsole->Output("Attempting to set gamepadcount to %d\n", count);
    if (count > Gamepad_Count())
        s_slots.resize(count, nullptr);
}

void Gamepad_SetSlot(int32_t slot, CGamepad* pad)
{
    if (slot >= 0 && slot < Gamepad_Count())
        s_slots[slot] = pad;
}

void Gamepad_ClearSlots()
{
    s_slots.clear();
}

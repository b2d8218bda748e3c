#include "platform/input/Gamepad_Codes.h"

#include "platform/input/CGamepad.h"
#include "platform/input/Gamepad_Slots.h"

namespace {

constexpr int32_t kStandardCodeBase = 0x8000;
constexpr int32_t kFirstButtonCode = 0x8001; // a
constexpr int32_t kLastButtonCode = 0x8010;  // dpright
constexpr int32_t kFirstAxisCode = 0x8011;   // leftx
constexpr int32_t kLastAxisCode = 0x8014;    // righty

// a, b, x, y, the shoulders, the triggers, guide (read as back), start, the
// stick clicks, d-pad up, down, left, right.
constexpr int32_t kControllerButtons[] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
constexpr int32_t kControllerAxes[] = {0, 1 | kGamepadCodeInverted, 2, 3 | kGamepadCodeInverted};

int32_t Translate(int32_t slot, int32_t code, int32_t first, int32_t last, const int32_t* controllerCodes)
{
    if (code < kStandardCodeBase)
        return code;
    const bool controller = slot < kGamepadControllerSlots;
    if (code >= first && code <= last)
        return controller ? controllerCodes[code - first] : code - first;
    return controller ? 0 : code;
}

} // namespace

int32_t Gamepad_MapButton(int32_t slot, int32_t code)
{
    return Translate(slot, code, kFirstButtonCode, kLastButtonCode, kControllerButtons);
}

int32_t Gamepad_MapAxis(int32_t slot, int32_t code)
{
    return Translate(slot, code, kFirstAxisCode, kLastAxisCode, kControllerAxes);
}

// The standard button and axis codes (0x8001 and above) as each kind of slot
// reads them. Controller slots: the buttons by their bit in the controller's
// button word, the y axes inverted so that down reads positive, any other
// standard code 0. Joystick slots: buttons 0-15 and axes 0-3 of the mapped
// layout, any other code unchanged. Codes below 0x8000 pass unchanged.
#pragma once

#include <cstdint>

int32_t Gamepad_MapButton(int32_t slot, int32_t code);
int32_t Gamepad_MapAxis(int32_t slot, int32_t code);

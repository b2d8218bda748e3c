#include "platform/input/Gamepad_Devices.h"

void Gamepad_Update() {}

void Gamepad_Shutdown() {}

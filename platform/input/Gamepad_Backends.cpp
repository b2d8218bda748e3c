/*
 * Satisfies callers of the four back-end hooks with empty bodies.
 */
#include "platform/input/Gamepad_Backends.h"

void DInput_CreatePadPool() {}
void DInput_Init() {}
void XInput_Rescan() {}
void DInput_Rescan() {}

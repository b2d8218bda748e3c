/*
 * Keeps the call valid while registering nothing: the body is empty.
 */
#include "platform/input/Gesture_Builtins.h"

void Gesture_RegisterBuiltins() {}

// The camera and view builtins and their registration.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Registers the 48 builtins in their fixed order; runner initialisation
// calls it before the game data is read.
void Camera_RegisterBuiltins();

// The camera of a view (view_camera and view_get_camera); 0 without a room.
bool BuiltIn_GetViewCamera(ZqObjectBase* self, int32_t arrayIndex, RValue* out);

// The camera and view builtins and their registration.
#pragma once

// Registers the 48 builtins in their fixed order; runner initialisation
// calls it before the game data is read.
void Camera_RegisterBuiltins();

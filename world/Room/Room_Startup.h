// Entry points of rooms, backgrounds and cameras that the runner's start-up
// and shutdown call.
#pragma once

// Creates the GPU textures of the loaded backgrounds; false on failure.
// Backgrounds from the game data draw through their texture page entries
// and need none of their own.
bool Background_InitTextures();
// Registers the camera and view builtins (not built yet: does nothing).
void Camera_RegisterBuiltins();
void Room_FreeAllAtShutdown();
void Background_FreeAllAtShutdown();

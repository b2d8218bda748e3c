// Entry points of rooms and backgrounds that the runner's start-up
// and shutdown call.
#pragma once

// Creates the GPU textures of the loaded backgrounds; false on failure.
// Backgrounds from the game data draw through their texture page entries
// and need none of their own.
bool Background_InitTextures();
void Room_FreeAllAtShutdown();
void Background_FreeAllAtShutdown();

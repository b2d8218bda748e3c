// The game controllers as the input update reads them. Controllers are not
// read yet: these do nothing.
#pragma once

// Polls every controller slot (once per input update).
void Gamepad_Update();
void Gamepad_Shutdown();

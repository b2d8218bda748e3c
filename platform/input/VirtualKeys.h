// The on-screen virtual keys.
#pragma once

// Sets up the key table (input start-up).
void VirtualKeys_Init();
// Turns the keys touched this step into key states (input update).
void VirtualKeys_Update();
// Draws the keys after the step.
void VirtualKeys_Draw();
// Clears their states at room end.
void VirtualKeys_Reset();
void VirtualKeys_Free();

// The gamepad module: builds the slot table, polls the back ends once per
// input update and tells the game of pads that come and go.
#pragma once

#include <cstdint>

// The slot table: four controller slots, then count joystick slots.
void Gamepad_Init(int32_t count);
// Polls the joysticks, then the controllers, while the main window is in the
// foreground; otherwise every pad keeps its values.
void Gamepad_Update();
// Destroys every record; the table is empty afterwards.
void Gamepad_Shutdown();
// An asynchronous system event: "gamepad discovered" or "gamepad lost" with
// the slot.
void Gamepad_PostConnectionEvent(int32_t slot, bool connected);
// "gamepad discovered" for every connected slot, in slot order (the game
// restarted).
void Gamepad_ReportAllConnected();
// The controller service runs.
bool Gamepad_IsSupported();

// The standard controllers in pad slots 0-3: 16 buttons (the d-pad, start,
// back, the stick clicks, the shoulders, A, B, X, Y by their bit in the
// controller's button word, with the trigger values at 10 and 11) and 4
// axes (left x, left y, right x, right y, y pointing up).
#pragma once

// Starts the controller service at builtin registration; without it the
// slots exist and never connect.
void XInput_Load();
bool StandardPads_IsLoaded();
// Loaded, and the game allows standard controllers (game header feature
// bit 2).
bool StandardPads_IsUsable();
// Connects slots whose controller answers and disconnects the others (at
// start-up and when a device arrives or leaves).
void XInput_Rescan();
// Reads each connected slot and sends its vibration levels.
void StandardPads_Poll();

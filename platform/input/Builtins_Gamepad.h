// The gamepad builtins ("gamepad_..."). A pad is a slot index; a pad outside
// the table gives the builtin's default (0, false, an empty text or a message
// text). Pads have no colour light and no options here: the colour builtins
// do nothing, the option builtins report and fail.
#pragma once

// Loads the mapping database and the controller service, then registers the
// builtins in their fixed order.
void Gamepad_RegisterBuiltins();

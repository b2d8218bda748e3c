// Forgetting input state: all of it (room start, dialogs, errors), the
// keyboard or one device (when the application loses or regains the focus),
// one key or one button. Each clears both records, so nothing comes back at
// the next input update.
#pragma once

#include <cstdint>

// The typed text, the keyboard and device 0.
void IO_Clear();
// Last character, last and current key, the any-key flags and every key.
void IO_ClearKeyboard();
// Device d (0 .. 9): its buttons, last and current button and wheel.
void IO_ClearMouseDevice(int device);
// Key k (0 .. 255): held, pressed and released.
void IO_Clear_Key(int32_t key);
// Button b (1 .. 5) of device d (0 .. 9): held, pressed and released.
void IO_Clear_MouseButton(int32_t button, int32_t device);

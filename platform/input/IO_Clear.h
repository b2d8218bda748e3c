// Forgetting the whole input state at once (first room, a shown error).
#pragma once

// Clears the keyboard, mouse and button state.
void IO_Clear();

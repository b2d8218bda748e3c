#include "platform/input/IO_Update.h"

// Input state arrives through the window procedure; the per-step latching of
// pressed and released keys comes with the input module's step work.
void IO_Update() {}

void PauseEvent_Update() {}

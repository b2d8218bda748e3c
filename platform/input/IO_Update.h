// The step's input work: the per-step input update and the pause event's
// registration.
#pragma once

void IO_Update();
// Handles the pause event registered during the last frame, with its two
// log lines.
void PauseEvent_Update();

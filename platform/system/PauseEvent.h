// The pause event: the step after the window lost activation to another
// application reads as paused, for exactly one step.
#pragma once

// The window lost activation to another application.
void PauseEvent_SetPending();
// Once per step, right after the input update: a pending pause becomes the
// step's pause, and the pause of the last step ends.
void PauseEvent_Update();
// True during the step that follows the loss of activation.
bool PauseEvent_IsPaused();

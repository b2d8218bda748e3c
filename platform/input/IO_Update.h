// The step's input update.
#pragma once

// Once per step, first: the pressed and released entries of the last step
// are forgotten and the window-side record is copied into the frame record
// (or a frame is read from a playback file), then controllers and virtual
// keys are read and the frame is recorded.
void IO_Update();
// Copies the window-side record into the frame record.
void IO_ReadWindowState();

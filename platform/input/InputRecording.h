// Input recording and playback around the input update: the "-record" and
// "-playback" files and the script-driven replay buffer. Not built yet: no
// recording or playback is ever active.
#pragma once

struct InputFrameState;

// Opens the file named on the command line, if any.
void InputRecording_Open();
void InputRecording_Close();
// While a playback file is active: reads the next frame over the record
// (nothing at its end) and returns true; false when no playback runs.
bool InputPlayback_ReadFrame(InputFrameState& frame);
// Records the frame into the replay buffer, or plays one frame from it.
void InputReplay_Update(InputFrameState& frame);
// While a recording file is active: writes the frame and flushes it.
void InputRecording_WriteFrame(const InputFrameState& frame);

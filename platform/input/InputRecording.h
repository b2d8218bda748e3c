// The input file of a run: "-record" writes the step's keyboard and mouse
// record once per step, "-playback" reads it back in place of the live
// keyboard and mouse. The file has no header: one fixed-size record per step.
#pragma once

#include <cstdint>

struct InputFrameState;

// Bytes of one step in the input file.
constexpr int32_t kInputFileRecordSize = 5146;

// Opens the file named on the command line, if any, as the name is given
// (relative to the working folder); playback wins over recording. A file that
// cannot be opened is reported on standard error and the run goes on without
// it: live input, or no recording.
void InputRecording_Open();
void InputRecording_Close();
// While a playback file is active: reads the next frame over the record
// (nothing at its end) and returns true; false when no playback runs.
bool InputPlayback_ReadFrame(InputFrameState& frame);
// While a recording file is active: writes the frame and flushes it.
void InputRecording_WriteFrame(const InputFrameState& frame);

// The recorded fields of the frame as the file's little-endian record, and
// back.
void InputFileRecord_Pack(const InputFrameState& frame, uint8_t (&out)[kInputFileRecordSize]);
void InputFileRecord_Unpack(const uint8_t (&in)[kInputFileRecordSize], InputFrameState& frame);

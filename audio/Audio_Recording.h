// Recording from capture devices: the device list, the recorders, and the
// per-frame hand-over of captured samples to game code as byte buffers in
// events. Always 16000 Hz, signed 16-bit, mono.
#pragma once

#include <cstdint>

// Rebuilds the device list from the mixer's capture device names.
int32_t Audio_GetRecorderCount();
// A new map describing the device, or -1 after a message.
int32_t Audio_GetRecorderInfo(int32_t device);
// The recorder number, or -1 after a message.
int32_t Audio_StartRecording(int32_t device);
// 0, or -1 after a message when the recorder is not recording.
int32_t Audio_StopRecording(int32_t recorder);
// Posts an event for each recorder with more than a tenth of a second
// waiting.
void Audio_PollRecorders();
// Stops every recorder and forgets the device list.
void Audio_FreeRecorders();

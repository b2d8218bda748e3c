// Builtins of buffer sounds, play queues and recording.
#pragma once

#include "audio/Builtins_SoundEmitter.h"

SoundBuiltinBody F_CreateBufferSound, F_FreeBufferSound, F_CreatePlayQueue, F_FreePlayQueue, F_QueueSound;
SoundBuiltinBody F_StartRecording, F_StopRecording, F_GetRecorderCount, F_GetRecorderInfo;

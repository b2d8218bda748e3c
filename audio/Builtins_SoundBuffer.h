// Builtins of buffer sounds and play queues.
#pragma once

#include "audio/Builtins_SoundEmitter.h"

SoundBuiltinBody F_CreateBufferSound, F_FreeBufferSound, F_CreatePlayQueue, F_FreePlayQueue, F_QueueSound;

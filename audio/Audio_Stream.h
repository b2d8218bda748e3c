// Streams: sound records made at run time for Ogg files on disk, ids
// 300000 + slot, played through the Ogg layer like any streamed sound.
#pragma once

#include "base/containers/cArray.h"

#include <cstdint>

class cAudio_Sound;

extern cOwningArrayDelete<cAudio_Sound*> g_AudioStreams;

// The record of a stream id that is not destroyed, or null.
cAudio_Sound* Audio_GetStream(int32_t id);
// A stream for the file (the save area first, then the game's folder);
// its id, or -1 when the file is in neither.
int32_t Audio_CreateStream(const char* fileName);
// Stops its voices and marks it destroyed; 1, or -1 for an invalid id.
int32_t Audio_DestroyStream(int32_t id);
// The full path of a file in the game's folder when it exists, else null
// (a new memory-manager text otherwise).
char* Audio_ResolveProgramFile(const char* name);

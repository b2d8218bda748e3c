// Decode on load: a whole Ogg Vorbis sound becomes one 16-bit mixer buffer.
#pragma once

#include <cstdint>

class cAudio_Sound;
struct OggMemoryReader;

// The whole stream as 16-bit samples (mono, or stereo frames for anything
// else) in a memory-manager block the caller owns.
struct OggDecodedSound
{
    uint8_t* samples = nullptr;
    int32_t size = 0;     // bytes decoded
    int32_t expected = 0; // bytes the stream's frame count promises
    int32_t channels = 0;
    int32_t rate = 0;
};

// Decodes the reader's bytes; false (with the messages printed) when the
// stream cannot be opened or its size cannot be held. The block never grows
// past what the stream really yields, so a damaged frame count cannot ask
// for more memory than the data decodes to.
bool Ogg_DecodeWhole(OggMemoryReader* reader, const char* name, OggDecodedSound& out);
// Decodes the sound's audio data into a new mixer buffer that owns its
// samples; 0 when it cannot.
uint32_t DecompressOgg(cAudio_Sound* sound, const char* name);

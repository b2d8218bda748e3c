// Reading Ogg Vorbis through the integer decoder: a reader over bytes in
// memory, the texts of the decoder's return codes, and the stream facts the
// engine keeps for a sound.
#pragma once

#include <tremor/ivorbisfile.h>

#include <cstddef>
#include <cstdint>

// A read position over Ogg bytes that stay owned by the caller.
struct OggMemoryReader
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// Opens the decoder over the reader's bytes from the start; the decoder's
// return code (0 on success).
int Ogg_OpenMemory(OggVorbis_File* file, OggMemoryReader* reader);
// The text of a decoder return code.
const char* Ogg_ErrorText(int code);
// Reads 16-bit signed little-endian interleaved samples; the decoder's
// result (bytes, 0 at the end, negative on damage).
long Ogg_Read(OggVorbis_File* file, uint8_t* out, int32_t bytes);
// Bytes per frame of the 16-bit buffers the engine makes: 2 for a mono
// stream, 4 for anything else.
int32_t Ogg_FrameBytes(const vorbis_info* info);

// Buffer operations of the mixer layer. Buffers reference the caller's
// sample memory; nothing is copied.
#pragma once

#include <cstdint>

struct ALmixer_buffer;

void alGenBuffers(int32_t count, uint32_t* ids);
void alDeleteBuffers(int32_t count, const uint32_t* ids);
void alBufferData(uint32_t id, uint32_t format, const void* data, int32_t size, int32_t frequency);
void alGetBufferi(uint32_t id, uint32_t param, int32_t* value);
bool alIsBuffer(uint32_t id);
void alBufferSetName(uint32_t id, const char* name);
// The buffer frees its data (through the memory manager) when deleted.
void alBufferSetOwnsData(uint32_t id);
// One buffer over 8- or 16-bit PCM; returns its id, or 0.
uint32_t alBufferFromPcm(const void* data, int32_t size, int32_t channels, int32_t bits, float frequency);

// Frees a buffer record with its name and, when it owns it, its data.
void Mixer_FreeBufferRecord(ALmixer_buffer* buffer);

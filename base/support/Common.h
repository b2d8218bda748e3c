// Small shared routines of the runner: CRC-32, MurmurHash3, powers of two,
// text and path helpers, and the test for pointers into the game data image.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 with the reflected polynomial 0xEDB88320, started at 0xFFFFFFFF and
// returned without the final inversion.
void Crc32_InitTable();
uint32_t Crc32_Buffer(const void* data, int length);
uint32_t Crc32_String(const char* text);

// MurmurHash3, x86 32-bit variant.
uint32_t MurmurHash3_32(const void* data, int length, uint32_t seed);
// Its final mix: a bijection on 32 bits in which every input bit reaches
// every output bit.
inline uint32_t MurmurHash3_Finalize(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Smallest power of two not below x; 0 gives 0.
uint32_t NextPowerOfTwo(uint32_t x);

// The results below are new memory-managed texts (MemoryManager::Free them).

// Keeps the low byte of each UTF-16 character; null gives null.
char* WideToNarrow(const char16_t* text);
// The variable's value, or null when it is not set.
char* GetEnvironmentVariableUTF8(const char* name);
// The part of path up to its last '\' or '/', with that separator when
// keepSeparator is set; an empty text when there is none or nothing is left.
char* GetFilePath(const char* path, bool keepSeparator);

// The loaded game data image [image, image + size]; the loader sets it and
// clears it with (nullptr, 0) on unload.
void SetWADRange(const void* image, size_t size);
// True for pointers into the game data image, its end address included:
// memory there is never freed.
bool IsInWAD(const void* p);

// The checksum of a saved game state: a Fletcher-32 over little-endian
// 16-bit words read as signed values, an odd last byte added unsigned.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Checksum_Fletcher32(const uint8_t* bytes, size_t size);

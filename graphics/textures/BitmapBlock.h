// The pixel block shared by TBitmap and BitmapLoader: a 52-byte header (a BMP
// file image without its "BM" signature) followed by the pixel rows.
#pragma once

#include <cstdint>

constexpr uint32_t kBitmapHeaderSize = 52;

struct BitmapBlockHeader
{
    uint32_t pixelOffset;
    int32_t width;
    int32_t height;
    uint16_t bitCount;
};

// A new block of kBitmapHeaderSize + pixelBytes bytes (memory manager) with
// the header filled for an image of width x height at bitCount bits per
// pixel; null on failure.
uint8_t* BitmapBlock_Create(int32_t width, int32_t height, uint16_t bitCount, uint64_t pixelBytes);

// The header fields of a block of `size` bytes; false when the block is too
// short to hold a header.
bool BitmapBlock_ReadHeader(const uint8_t* block, uint64_t size, BitmapBlockHeader* header);

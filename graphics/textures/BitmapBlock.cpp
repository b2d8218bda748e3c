/*
 * Writes and reads the header in front of a pixel block. Each field sits two bytes earlier than in
 * a BMP file, so the width is at 16 instead of 18. Fields are copied with memcpy, which works at
 * any alignment.
 */
#include "graphics/textures/BitmapBlock.h"

#include "base/memory/MemoryManager.h"

#include <cstring>

namespace
{

void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

} // namespace

uint8_t* BitmapBlock_Create(int32_t width, int32_t height, uint16_t bitCount, uint64_t pixelBytes)
{
    auto* block =
        static_cast<uint8_t*>(MemoryManager::Alloc(kBitmapHeaderSize + pixelBytes, __FILE__, __LINE__, false));
    if (block == nullptr)
        return nullptr;
    // Only the header is cleared; the pixel bytes stay undefined until the caller fills them.
    std::memset(block, 0, kBitmapHeaderSize);
    Put32(block + 8, kBitmapHeaderSize);
    Put32(block + 12, 40);
    Put32(block + 16, static_cast<uint32_t>(width));
    Put32(block + 20, static_cast<uint32_t>(height));
    Put16(block + 24, 1);
    Put16(block + 26, bitCount);
    return block;
}

bool BitmapBlock_ReadHeader(const uint8_t* block, uint64_t size, BitmapBlockHeader* header)
{
    // On false the caller's header struct is left untouched.
    if (block == nullptr || size < kBitmapHeaderSize)
        return false;
    std::memcpy(&header->pixelOffset, block + 8, 4);
    std::memcpy(&header->width, block + 16, 4);
    std::memcpy(&header->height, block + 20, 4);
    std::memcpy(&header->bitCount, block + 26, 2);
    return true;
}

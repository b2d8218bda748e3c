/*
 * Keeps one master block, header and pixels together, and gives out a fresh duplicate of it per
 * request. Changes to one bitmap therefore never reach the master or another bitmap.
 */
#include "graphics/textures/BitmapLoader.h"

#include "base/memory/MemoryManager.h"
#include "graphics/textures/BitmapBlock.h"
#include "graphics/textures/ImageLimits.h"
#include "graphics/textures/TBitmap.h"

#include <cstring>

BitmapLoader::BitmapLoader(const uint8_t* pixels, int width, int height)
{
    // Each early return leaves the count at 0, so GetBitmap then gives null for any index.
    if (pixels == nullptr || !Image_SizeAllowed(width, height))
        return;
    // Widened before multiplying, so the product is not computed in 32 bits.
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    m_pBlock = BitmapBlock_Create(width, height, 32, bytes);
    if (m_pBlock == nullptr)
        return;
    std::memcpy(m_pBlock + kBitmapHeaderSize, pixels, bytes);
    m_blockSize = static_cast<uint32_t>(kBitmapHeaderSize + bytes);
    m_count = 1;
}

BitmapLoader::~BitmapLoader()
{
    MemoryManager::Free(m_pBlock);
}

IBitmap* BitmapLoader::GetBitmap(int index)
{
    if (index < 0 || index >= m_count)
        return nullptr;
    auto* copy = static_cast<uint8_t*>(MemoryManager::Alloc(m_blockSize, __FILE__, __LINE__, false));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, m_pBlock, m_blockSize);
    auto* bitmap = new TBitmap;
    bitmap->Attach(copy, m_blockSize);
    return bitmap;
}

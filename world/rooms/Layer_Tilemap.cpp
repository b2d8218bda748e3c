/*
 * Gives a tilemap element a cell block of its own, at a new size or as a plain copy. The ownsTiles
 * flag decides whether the old block may be freed.
 */
#include "base/memory/MemoryManager.h"
#include "world/rooms/CLayer.h"

#include <algorithm>
#include <cstring>

void CLayerTilemapElement::Resize(int32_t newWidth, int32_t newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    const size_t cells = static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight);
    auto* block = static_cast<uint32_t*>(MemoryManager::Alloc(cells * 4, __FILE__, __LINE__, true));
    if (tiles != nullptr) {
        const int32_t rows = std::min(height, newHeight);
        const size_t rowCells = static_cast<size_t>(std::min(width, newWidth));
        // Rows are copied singly because their spacing changes: from 4x3 to 6x2, two rows of four
        // cells survive and the second moves from index 4 to index 6.
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(block + static_cast<size_t>(y) * static_cast<size_t>(newWidth),
                        tiles + static_cast<size_t>(y) * static_cast<size_t>(width), rowCells * 4);
    }
    // Template rooms' tile data lies in the game data image and is not ours.
    if (ownsTiles)
        MemoryManager::Free(tiles);
    tiles = block;
    ownsTiles = true;
    width = newWidth;
    height = newHeight;
}

void CLayerTilemapElement::OwnCells()
{
    // Repeated calls cost nothing, since the first copy sets ownsTiles; an element without cells
    // stays without.
    if (ownsTiles || tiles == nullptr)
        return;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    auto* block = static_cast<uint32_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
    std::memcpy(block, tiles, bytes);
    tiles = block;
    ownsTiles = true;
}

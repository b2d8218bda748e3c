// Pixels between a buffer and a render surface, as tightly packed rows.
#include "base/memory/MemoryManager.h"
#include "runtime/buffers/Buffer_Surface.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SurfaceAccess.h"

#include <climits>

// The format numbers not listed, among them the 0 that the default hook gives, count as one byte
// per pixel.
int32_t Surface_BytesPerPixel(int32_t format)
{
    switch (format)
    {
    case 6:
    case 10:
        return 4;
    case 9:
    case 11:
    case 13:
        return 2;
    case 14:
        return 8;
    case 15:
        return 16;
    default:
        return 1;
    }
}

void IBuffer::GetSurface(int32_t surface)
{
    const SurfaceAccess& surfaces = HookTable<SurfaceAccess>::Current();
    if (!surfaces.exists(surface))
        return;
    const int32_t width = surfaces.width(surface);
    const int32_t height = surfaces.height(surface);
    // Widened before multiplying, so that the INT32_MAX check below sees the true row length.
    const int64_t row = int64_t{width} * Surface_BytesPerPixel(surfaces.format(surface));
    if (width <= 0 || height <= 0 || row > INT32_MAX)
        return;
    uint8_t* pixels = surfaces.read(surfaces.textureRecord(surface), 0, 0, width, height);
    if (pixels == nullptr)
        return;
    // Written row by row because a byte count is an int32: each row was checked to fit, the whole
    // image was not.
    for (int32_t y = 0; y < height; ++y)
        WriteBytes(BUFFER_U8, pixels + y * row, static_cast<int32_t>(row));
    // The block from read belongs to this function, and no path leaves between the read's null
    // check and here.
    MemoryManager::Free(pixels);
}

void IBuffer::SetSurface(int32_t surface, int32_t offset)
{
    const SurfaceAccess& surfaces = HookTable<SurfaceAccess>::Current();
    if (!surfaces.exists(surface) || offset < 0)
        return;
    const int32_t width = surfaces.width(surface);
    const int32_t height = surfaces.height(surface);
    const int64_t bytes = int64_t{width} * height * Surface_BytesPerPixel(surfaces.format(surface));
    // The signs are tested first, since a width and height of -1 multiply to a positive byte
    // count. A 64 by 64 surface of format 6 needs 16384 bytes after offset.
    if (width <= 0 || height <= 0 || int64_t{m_size} < offset + bytes)
        return;
    surfaces.writeRect(m_pData + offset, surfaces.textureRecord(surface), 0, 0, width, height);
}

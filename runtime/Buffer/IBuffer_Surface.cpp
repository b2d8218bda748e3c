// Pixels between a buffer and a render surface, as tightly packed rows.
#include "base/memory/MemoryManager.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "runtime/Buffer/Buffer_Surface.h"
#include "runtime/Buffer/IBuffer.h"

#include <climits>

// Gives the factor for the size of a packed row: 100 pixels of format 6 take 400 bytes. Formats
// not listed count as one byte per pixel.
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
    if (!GR_Surface_Exists(surface))
        return;
    const int32_t width = GR_Surface_GetWidth(surface);
    const int32_t height = GR_Surface_GetHeight(surface);
    const int64_t row = int64_t{width} * Surface_BytesPerPixel(GR_Surface_GetFormat(surface));
    // The row length is worked out in 64 bits and must fit the int32 count passed for each row
    // below.
    if (width <= 0 || height <= 0 || row > INT32_MAX)
        return;
    uint8_t* pixels = GR_Surface_Read(GR_Surface_GetTextureRecord(surface), 0, 0, width, height);
    if (pixels == nullptr)
        return;
    for (int32_t y = 0; y < height; ++y)
        WriteBytes(BUFFER_U8, pixels + y * row, static_cast<int32_t>(row));
    // The pixels read back belong to this function, which frees them once the rows are copied.
    MemoryManager::Free(pixels);
}

void IBuffer::SetSurface(int32_t surface, int32_t offset)
{
    if (!GR_Surface_Exists(surface) || offset < 0)
        return;
    const int32_t width = GR_Surface_GetWidth(surface);
    const int32_t height = GR_Surface_GetHeight(surface);
    const int64_t bytes = int64_t{width} * height * Surface_BytesPerPixel(GR_Surface_GetFormat(surface));
    // All or nothing: a 100 by 50 surface of format 6 needs 20000 bytes from offset on, and with
    // fewer the surface stays untouched. m_position plays no part.
    if (width <= 0 || height <= 0 || int64_t{m_size} < offset + bytes)
        return;
    GR_Surface_WriteRect(m_pData + offset, GR_Surface_GetTextureRecord(surface), 0, 0, width, height);
}

/*
 * Turns a script's offset and size into the bytes to process, either as one range clamped to the
 * used size or as a series of pieces over the whole block.
 */
#include "runtime/buffers/Buffer_Range.h"

#include "runtime/buffers/IBuffer.h"

#include <algorithm>

BufferUsedRange Buffer_UsedRange(const IBuffer* buffer, int32_t offset, int32_t size)
{
    const int32_t used = buffer->m_usedSize;
    if (used <= 0)
        return {0, 0};
    const int32_t o = std::clamp(offset, 0, used - 1);
    int32_t n = size < 0 ? used : size;
    // Summed in 64 bits so a huge size cannot overflow. With 10 used bytes, offset 8 and size 5
    // give 2 bytes from 8.
    if (int64_t{o} + n > used)
        n = used - o;
    return {o, n};
}

void Buffer_ForEachWholeRangePiece(const IBuffer* buffer, int32_t offset, int32_t size,
                                   const std::function<void(const uint8_t*, int32_t)>& visit)
{
    const int64_t total = buffer->m_size;
    if (total <= 0)
        return;
    int64_t n = size < 0 ? total : size;
    int64_t o = offset;
    if (buffer->Wraps())
        o = Buffer_WrapOffset(o, total);
    else
    {
        o = std::clamp<int64_t>(o, 0, total - 1);
        n = std::min(n, total - o);
    }
    // Without wrapping this runs at most once. A wrap buffer of 8 with offset 6 and size 12 yields
    // pieces of 2, 8 and 2.
    while (n > 0)
    {
        const int64_t piece = std::min(n, total - o);
        visit(buffer->m_pData + o, static_cast<int32_t>(piece));
        n -= piece;
        o = 0;
    }
}

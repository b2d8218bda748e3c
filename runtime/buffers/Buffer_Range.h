// The two rules that select the bytes a bulk operation covers, from an
// offset and a size (a negative size means all of it).
#pragma once

#include <cstdint>
#include <functional>

class IBuffer;

// Used-range rule: inside the used size; count 0 when the buffer holds no data.
struct BufferUsedRange
{
    int32_t offset;
    int32_t count;
};
BufferUsedRange Buffer_UsedRange(const IBuffer* buffer, int32_t offset, int32_t size);

// Whole-range rule: over the buffer's size; a wrap buffer's range goes on
// from offset 0 past its end (several times when the size exceeds it). The
// pieces are handed to visit in order; nothing for a buffer of size 0.
void Buffer_ForEachWholeRangePiece(const IBuffer* buffer, int32_t offset, int32_t size,
                                   const std::function<void(const uint8_t*, int32_t)>& visit);

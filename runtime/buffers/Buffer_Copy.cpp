/*
 * Copies a byte range into a script buffer or a plain block, splitting it wherever either side
 * reaches its end. Both entry points check their pointers and sizes, let SourceRange settle where
 * reading starts and how many bytes are asked for, and pass the result to CopyInto, which does the
 * moving. The buffer form may first enlarge a grow buffer, so the block pointer is read after that
 * step. Offsets are computed in 64 bits so that sums of two int32 values cannot overflow.
 */
#include "runtime/buffers/Buffer_Copy.h"

#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
struct Range
{
    int64_t sourceOffset;
    int64_t count;
};

// The source side: a wrapping source starts anywhere and may pass its end;
// otherwise the range is clamped inside the source.
Range SourceRange(int64_t sourceSize, int64_t offset, int64_t count, bool sourceWraps)
{
    if (count < 0)
        count = sourceSize;
    if (sourceWraps)
        return {Buffer_WrapOffset(offset, sourceSize), count};
    // With 10 source bytes, offset 8 and count 5, this gives 2 bytes from 8; a wrapping source
    // keeps all 5 and reads 8, 9, 0, 1, 2.
    offset = std::clamp<int64_t>(offset, 0, sourceSize - 1);
    return {offset, std::min(count, sourceSize - offset)};
}

// Copies into a destination of size bytes (size > 0) from offset o; the
// owner's used size follows each piece. -1 when o lies outside a
// destination that does not wrap.
int64_t CopyInto(uint8_t* destination, int64_t size, IBuffer* owner, const uint8_t* source, int64_t sourceSize,
                 Range range, int64_t o, bool destinationWraps)
{
    int64_t count = range.count;
    if (destinationWraps)
        o = Buffer_WrapOffset(o, size);
    else
    {
        o = std::max<int64_t>(o, 0);
        if (o >= size)
            return -1;
        count = std::min(count, size - o);
    }
    int64_t a = range.sourceOffset;
    // Without a wrap, a copy that ends exactly at size returns size, not 0. In a wrapping block of
    // 8, offset 6 with count 2 returns 8, while count 4 moves two pieces of 2 and returns 2.
    const bool wrapping = (destinationWraps && o + count > size) || a + count > sourceSize;
    int64_t copied = 0;
    while (copied < count)
    {
        const int64_t piece = std::min({count - copied, size - o, sourceSize - a});
        std::memmove(destination + o, source + a, static_cast<size_t>(piece));
        // Reported before o wraps, so the owner sees the high end of the piece.
        if (owner != nullptr)
            owner->ExtendUsedSize(o + piece);
        copied += piece;
        o = wrapping ? (o + piece) % size : o + piece;
        a = (a + piece) % sourceSize;
    }
    return o;
}
} // namespace

int32_t Buffer_CopyMemoryToBuffer(IBuffer* buffer, const void* source, int32_t sourceSize, int32_t sourceOffset,
                                  int32_t count, int32_t destinationOffset, bool mayGrow, bool destinationWraps,
                                  bool sourceWraps)
{
    if (buffer == nullptr || source == nullptr || sourceSize < 1)
        return -1;
    const Range range = SourceRange(sourceSize, sourceOffset, count, sourceWraps);
    int64_t o = destinationOffset;
    if (mayGrow && buffer->m_type == BUFFER_GROW)
    {
        o = std::max<int64_t>(o, 0);
        if (o + range.count > INT32_MAX)
            return -1;
        // Growing first makes room for the whole range, so CopyInto has nothing to cut off and no
        // reason to wrap.
        if (o + range.count > buffer->m_size)
            buffer->Resize(static_cast<int32_t>(o + range.count));
        destinationWraps = false;
    }
    // CopyInto needs a positive size. A zero-byte copy into an empty grow buffer still succeeds
    // and returns its offset.
    if (buffer->m_size <= 0)
        return range.count == 0 && mayGrow && buffer->m_type == BUFFER_GROW ? static_cast<int32_t>(o) : -1;
    return static_cast<int32_t>(CopyInto(buffer->m_pData, buffer->m_size, buffer, static_cast<const uint8_t*>(source),
                                         sourceSize, range, o, destinationWraps));
}

int32_t Buffer_CopyMemory(void* destination, int32_t destinationSize, const void* source, int32_t sourceSize,
                          int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool destinationWraps,
                          bool sourceWraps)
{
    if (destination == nullptr || source == nullptr || sourceSize < 1 || destinationSize <= 0)
        return -1;
    const Range range = SourceRange(sourceSize, sourceOffset, count, sourceWraps);
    return static_cast<int32_t>(CopyInto(static_cast<uint8_t*>(destination), destinationSize, nullptr,
                                         static_cast<const uint8_t*>(source), sourceSize, range, destinationOffset,
                                         destinationWraps));
}

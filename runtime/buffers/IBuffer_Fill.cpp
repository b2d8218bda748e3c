// IBuffer::Fill and IBuffer::CopyTo: a repeated value over a range, and a
// range copied to another buffer.
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Encoding.h"
#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <cstring>

namespace
{
// count bytes at offset (taken modulo the size), from bytes or zeros.
void PutBytes(IBuffer* buffer, int64_t offset, const uint8_t* bytes, int64_t count)
{
    // The callers make sure the size is above zero before they get here, as it divides below.
    const int64_t size = buffer->m_size;
    int64_t done = 0;
    while (done < count)
    {
        // A run that reaches the end goes on at the start: with size 8, offset 6 and count 5, 2
        // bytes land at 6 and then 3 at 0.
        const int64_t o = (offset + done) % size;
        const int64_t piece = std::min(count - done, size - o);
        if (bytes != nullptr)
            std::memcpy(buffer->m_pData + o, bytes + done, static_cast<size_t>(piece));
        else
            std::memset(buffer->m_pData + o, 0, static_cast<size_t>(piece));
        buffer->ExtendUsedSize(o + piece);
        done += piece;
    }
}

void ExtendOver(IBuffer* buffer, int64_t offset, int64_t count)
{
    const int64_t size = buffer->m_size;
    if (count >= size)
        buffer->ExtendUsedSize(size);
    else if (count > 0)
    {
        const int64_t end = (offset % size) + count;
        buffer->ExtendUsedSize(std::min(end, size));
    }
}
} // namespace

void IBuffer::Fill(int32_t offset, int32_t size, int32_t kind, const RValue* value, int32_t stride, bool clearGaps)
{
    // An empty buffer must leave here, since the wrapping paths take offsets modulo m_size.
    if (m_size <= 0 || !Buffer_IsValidKind(kind))
        return;
    BufferEncoded encoded;
    if (!Buffer_EncodeValue(kind, value, BufferEncodeFor::Fill, &encoded))
        return;
    int64_t n = size < 0 ? m_size : size;
    int64_t o = offset;
    if (Wraps())
        o = Buffer_WrapOffset(o, m_size);
    else
    {
        if (o < 0 || o >= m_size)
            return;
        n = std::min<int64_t>(n, m_size - o);
    }
    // The end is not wrapped: with m_size 8, o 6 and n 4 it is 10, and PutBytes places the bytes
    // for 8 and 9 at 0 and 1.
    const int64_t end = o + n;
    const bool strideMode = stride > 0;
    // A stride shorter than the value cuts it: 4 encoded bytes with stride 2 write only the first
    // 2.
    const int64_t length = strideMode ? std::min<int64_t>(encoded.count, stride) : encoded.count;
    // A zero length would never advance covered, and the loop would not end.
    if (length == 0)
        return;
    const int64_t alignment = m_alignment;
    int64_t covered = 0;
    int64_t start = o;
    // Without a stride, an unaligned start first covers the gap up to the next aligned offset.
    bool valueDue = strideMode || o % alignment == 0;
    while (covered < n)
    {
        // Only whole values are written; a remainder too short for one is at most treated as a
        // gap.
        if (valueDue && covered + length <= n)
        {
            PutBytes(this, o, encoded.data, length);
            covered += length;
            o += length;
            valueDue = false;
            continue;
        }
        // The next value's place, cut at the end. By stride it counts from the last value's start;
        // by alignment 4, an o of 5 rounds up to 8.
        const int64_t next =
            std::min(end, strideMode ? start + stride : ((o + alignment - 1) / alignment) * alignment);
        if (next == o && covered + length > n)
            return; // no value fits in the rest, and no gap is left to cover
        if (clearGaps)
            PutBytes(this, o, nullptr, next - o);
        else
            ExtendOver(this, o, next - o);
        covered += next - o;
        o = next;
        start = next;
        valueDue = true;
    }
}

void IBuffer::CopyTo(int32_t offset, int32_t size, IBuffer* destination, int32_t destinationOffset)
{
    if (destination == nullptr)
        return;
    // An offset at or past the used size leaves nothing to copy.
    const int32_t remaining = m_usedSize - std::min(offset, m_usedSize);
    if (std::min(size, remaining) == 0)
        return;
    Buffer_CopyMemoryToBuffer(destination, m_pData, m_size, offset, size, destinationOffset,
                              destination->m_type == BUFFER_GROW || destination->m_size == 0, destination->Wraps(),
                              Wraps());
}

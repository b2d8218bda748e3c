// zlib compression of a buffer's used range, and inflation of its used bytes.
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/buffers/Buffer_Range.h"
#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

// Returns null for an empty range or a zlib failure, and then leaves *outLength unwritten, so the
// caller must test the pointer first.
uint8_t* IBuffer::Compress(int32_t offset, int32_t size, int32_t* outLength)
{
    const BufferUsedRange range = Buffer_UsedRange(this, offset, size);
    if (range.count <= 0)
        return nullptr;
    // compressBound gives the worst-case size. compress takes length as the room available and
    // replaces it with the bytes written, to which the block is then cut down.
    uLongf length = compressBound(static_cast<uLong>(range.count));
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(length, __FILE__, __LINE__, false));
    if (compress(block, &length, m_pData + range.offset, static_cast<uLong>(range.count)) != Z_OK)
    {
        MemoryManager::Free(block);
        return nullptr;
    }
    block = static_cast<uint8_t*>(MemoryManager::ReAlloc(block, length, __FILE__, __LINE__));
    *outLength = static_cast<int32_t>(length);
    return block;
}

// Inflates from the start of the data, whatever the position, and needs a zlib stream such as
// Compress produces. Bytes after the end of that stream are ignored.
uint8_t* IBuffer::Decompress(int32_t* outLength)
{
    *outLength = 0;
    if (m_pData == nullptr || m_usedSize <= 0)
        return nullptr;
    z_stream stream{};
    stream.next_in = m_pData;
    stream.avail_in = static_cast<uInt>(m_usedSize);
    const int init = inflateInit(&stream);
    if (init != Z_OK)
    {
        g_pMainConsole->Output("inflateInit failed with error:%d\n", init);
        return nullptr;
    }
    // The output grows in steps of this size: 5000 used bytes give 10000, then 20000, then 30000,
    // while 100 used bytes start at 8192.
    const int64_t chunk = std::max<int64_t>(2 * int64_t{m_usedSize}, 8192);
    int64_t capacity = chunk;
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(capacity), __FILE__, __LINE__, false));
    int result = Z_OK;
    for (;;)
    {
        // The output pointer is worked out afresh on each pass because ReAlloc may have moved the
        // block; total_out tells where the output goes on.
        stream.next_out = block + stream.total_out;
        stream.avail_out = static_cast<uInt>(capacity - static_cast<int64_t>(stream.total_out));
        result = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that no progress was possible, so it is left to the checks below
        // instead of ending the loop here.
        if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR))
            break;
        if (stream.avail_out != 0)
        {
            // Input ran out before the stream ended: truncated data.
            result = Z_DATA_ERROR;
            break;
        }
        // A buffer's size is an int32: an output that cannot fit one is refused.
        if (capacity + chunk > INT32_MAX)
        {
            result = Z_MEM_ERROR;
            break;
        }
        capacity += chunk;
        block = static_cast<uint8_t*>(MemoryManager::ReAlloc(block, static_cast<uint64_t>(capacity), __FILE__, __LINE__));
    }
    if (result != Z_STREAM_END)
    {
        g_pMainConsole->Output("inflate failed with error:%d %s\n", result, stream.msg != nullptr ? stream.msg : "");
        inflateEnd(&stream);
        MemoryManager::Free(block);
        return nullptr;
    }
    // Releases zlib's own state; total_out stays readable in the stream structure. The block is
    // not trimmed, so it may be larger than *outLength.
    inflateEnd(&stream);
    *outLength = static_cast<int32_t>(stream.total_out);
    return block;
}

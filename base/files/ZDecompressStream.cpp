/*
 * Inflates a zlib block, with zlib's own memory drawn from the memory manager. The entry point
 * picks the block out of the input stream and moves its position, then a helper feeds the bytes to
 * zlib piece by piece and collects the output in a vector. A result stream is made only when the
 * zlib stream ended whole, and the caller owns it.
 */
#include "base/files/ZDecompressStream.h"

#include "base/console/Console.h"
#include "base/files/Support_Stream.h"
#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <vector>

#include <zlib.h>

namespace
{
constexpr int64_t kPiece = 16384;

voidpf ZAlloc(voidpf, uInt items, uInt size)
{
    // Widened before the multiplication, so that two 32-bit counts cannot wrap.
    return MemoryManager::Alloc(uint64_t{items} * size, __FILE__, __LINE__, false);
}

void ZFree(voidpf, voidpf address) { MemoryManager::Free(address); }

// Inflates the block into output; true when the zlib stream ended whole.
bool Inflate(const uint8_t* data, int64_t size, std::vector<uint8_t>* output)
{
    z_stream stream{};
    stream.zalloc = ZAlloc;
    stream.zfree = ZFree;
    if (inflateInit(&stream) != Z_OK)
        return false;
    int result = Z_OK;
    uint8_t window[kPiece];
    for (int64_t fed = 0; fed < size && result != Z_STREAM_END; )
    {
        // A block of 40000 bytes goes in as 16384, 16384 and 7232. Bytes behind the end of the
        // zlib stream are ignored.
        const int64_t piece = std::min(kPiece, size - fed);
        stream.next_in = const_cast<uint8_t*>(data + fed);
        stream.avail_in = static_cast<uInt>(piece);
        fed += piece;
        // A full window may mean that zlib holds more output for the same piece, so the loop runs
        // until a window is left partly empty.
        do
        {
            stream.next_out = window;
            stream.avail_out = sizeof window;
            result = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR is not listed: it only says that no progress was possible, as when the
            // last output filled the window exactly.
            if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
            {
                inflateEnd(&stream);
                return false;
            }
            output->insert(output->end(), window, window + (sizeof window - stream.avail_out));
        } while (stream.avail_out == 0 && result != Z_STREAM_END);
    }
    inflateEnd(&stream);
    // Input that ran out early, or an empty block, leaves another result here and counts as
    // failure.
    return result == Z_STREAM_END;
}
} // namespace

CStream* ZDecompressStream(CStream* input)
{
    if (input == nullptr)
        return nullptr;
    // A negative length takes the same path as 0.
    const int32_t length = input->Remaining() > 0 ? input->ReadInt32() : 0;
    const uint8_t* data = input->Data();
    int64_t size = input->Size();
    if (length > 0)
    {
        // A length past the end takes only what is there; inflation then
        // finds the stream cut short.
        data += input->Position();
        // The block's start and size both depend on the position, so they are taken before the
        // seek. That seek comes before inflation, so a bad block is passed over as well.
        size = std::min<int64_t>(length, input->Remaining());
        input->Seek(size, 1);
    }
    else
        input->Seek(0, 2);
    g_pMainConsole->Output("ZDecompressStream %d\n", length);
    std::vector<uint8_t> bytes;
    if (!Inflate(data, size, &bytes))
        return nullptr;
    g_pMainConsole->Output("Done ZDecompressStream\n");
    // The stream's size is what was inflated, not a grown capacity.
    auto* output = new CStream(static_cast<int64_t>(bytes.size()));
    output->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    output->Seek(0, 0);
    return output;
}

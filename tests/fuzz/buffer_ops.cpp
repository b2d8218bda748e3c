// Fuzzes the byte buffer: the input's first bytes choose a buffer type,
// alignment, size and offsets; the rest is loaded into the buffer as a file's
// bytes would be, then read back by every typed read, peek, string, block,
// digest, base64, fill and inflate path.
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Fast.h"
#include "runtime/buffers/Buffer_Standard.h"
#include "runtime/code/ZqTSLException.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
DummyConsole s_quiet;

struct Params
{
    const uint8_t* data;
    size_t size;
    size_t used = 0;
    // Turns one input byte into a parameter from -range/4 to range - range/4 - 1, so that ranges
    // of 4 and up also yield negative values. Next(64) gives -16 to 47, and a byte of 200 gives
    // 200 % 64 - 16 = -8; Next(2) and Next(3) stay at zero or above because range / 4 is 0. Once
    // the input is used up the byte counts as 0.
    int32_t Next(int32_t range)
    {
        const int32_t v = used < size ? data[used++] : 0;
        return static_cast<int32_t>(v % range) - range / 4;
    }
};

void Exercise(IBuffer* buffer, Params& p, const uint8_t* bytes, int32_t count)
{
    Buffer_CopyMemoryToBuffer(buffer, bytes, count, p.Next(64), p.Next(96), p.Next(64),
                              buffer->m_type == BUFFER_GROW, buffer->Wraps(), p.Next(2) != 0);
    RValue value;
    value.flags = 0;
    RValue_InitUnset(&value);
    buffer->Seek(p.Next(3), p.Next(64));
    for (int32_t kind = 0; kind <= 14; ++kind)
    {
        buffer->Read(kind, &value);
        buffer->Peek(p.Next(80), kind, &value);
    }
    char* text = buffer->ReadString();
    // The string is the caller's to release through VM_Free, while the results of Decompress and
    // Compress go to MemoryManager::Free.
    VM_Free(text);
    uint8_t block[64];
    // Next(80) is at most 59, which keeps the counts of both block calls within the 64 bytes.
    buffer->ReadBlock(block, 1, p.Next(80));
    buffer->WriteBlock(block, 1, p.Next(80));
    buffer->Md5(&value, p.Next(80), p.Next(200));
    buffer->Sha1(&value, p.Next(80), p.Next(200));
    buffer->Crc32(&value, p.Next(80), p.Next(200));
    buffer->Base64Encode(&value, p.Next(80), p.Next(200));
    // Releases what the digests or the encoder left in the value before a number overwrites it.
    RValue_Destroy(&value);
    RValue_FromReal(&value, p.Next(256));
    buffer->Fill(p.Next(80), p.Next(200), p.Next(15), &value, p.Next(8), p.Next(2) != 0);
    buffer->Poke(p.Next(80), p.Next(15), &value);
    int32_t length = 0;
    MemoryManager::Free(buffer->Decompress(&length));
    MemoryManager::Free(buffer->Compress(p.Next(80), p.Next(200), &length));
    buffer->Resize(p.Next(128));
    RValue_Destroy(&value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pSecondMainConsole = &s_quiet;
    // Three bytes are the header, so four is the least that leaves one for Params.
    if (size < 4 || size > 1 << 16)
        return 0;
    Params p{data, size};
    const int32_t type = data[0] % 5;
    // A power of two from 1 to 512.
    const int32_t alignment = 1 << (data[1] % 10);
    const int32_t bufferSize = data[2] % 64;
    p.used = 3;
    std::unique_ptr<IBuffer> buffer;
    if (type == BUFFER_FAST)
        buffer = std::make_unique<Buffer_Fast>(bufferSize, type, alignment);
    else
        buffer = std::make_unique<Buffer_Standard>(bufferSize, type, alignment);
    try
    {
        Exercise(buffer.get(), p, data, static_cast<int32_t>(size));
    }
    catch (const ZqTSLException&)
    {
        // Argument conversion errors surface as script exceptions.
    }
    return 0;
}

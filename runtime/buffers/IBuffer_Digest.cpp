// Text forms of buffer ranges: base64 in and out, and the MD5, SHA-1 and
// CRC-32 digests.
#include "base/encoding/Base64.h"
#include "base/encoding/Md5.h"
#include "base/encoding/Sha1.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Common.h"
#include "runtime/buffers/Buffer_Copy.h"
#include "runtime/buffers/Buffer_Encoding.h"
#include "runtime/buffers/Buffer_Range.h"
#include "runtime/buffers/IBuffer.h"

#include <cstdio>
#include <vector>

namespace
{
// out must already hold a valid value, since its old content is released first. The callers pass a
// stack array or a block they free straight afterwards, so the value must not keep the text
// pointer.
void SetText(RValue* out, const char* text)
{
    RValue_Destroy(out);
    out->flags = 0;
    RValue_InitString(out, text);
}
} // namespace

void IBuffer::Base64Encode(RValue* out, int32_t offset, int32_t size)
{
    if (out == nullptr)
        return;
    const BufferUsedRange range = Buffer_UsedRange(this, offset, size);
    // Room for the padded text and its terminator: 10 bytes encode to 16 characters, and 40 / 3 +
    // 4 gives exactly 17.
    const int32_t capacity = static_cast<int32_t>((4 * int64_t{range.count}) / 3 + 4);
    auto* text = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(capacity), __FILE__, __LINE__, true));
    Base64_Encode(m_pData + range.offset, range.count, text, capacity);
    SetText(out, text);
    MemoryManager::Free(text);
}

// Text that decodes to nothing returns false before the buffer is touched. True means that the
// text was decoded, not that the whole result fitted.
bool IBuffer::Base64Decode(const char* text, int32_t offset, int32_t size)
{
    if (text == nullptr)
        return false;
    const int32_t length = Base64_DecodedSize(text);
    if (length <= 0)
        return false;
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(length), __FILE__, __LINE__, true));
    Base64_Decode(text, length, block, false);
    // Growth is also requested for a buffer of size 0 whatever its type, whereas LoadFromFile
    // skips such a buffer unless it is a grow buffer.
    Buffer_CopyMemoryToBuffer(this, block, length, 0, size, offset, m_type == BUFFER_GROW || m_size == 0, Wraps(), false);
    MemoryManager::Free(block);
    return true;
}

// A buffer of size 0 leaves out unchanged here, while Sha1 and Crc32 still set it. The pieces are
// fed in order into one context, so a range in two parts gives the same digest as one block.
void IBuffer::Md5(RValue* out, int32_t offset, int32_t size)
{
    if (out == nullptr || m_size == 0)
        return;
    Md5Context context;
    Md5_Init(&context);
    Buffer_ForEachWholeRangePiece(this, offset, size, [&context](const uint8_t* bytes, int32_t count) {
        Md5_Update(&context, bytes, static_cast<uint32_t>(count));
    });
    Md5_Final(&context);
    // An MD5 digest is 16 bytes, so 32 hex digits and a terminator; SHA-1 has 20 bytes and needs
    // 41 characters.
    char text[33];
    Md5_DigestText(&context, text);
    SetText(out, text);
}

void IBuffer::Sha1(RValue* out, int32_t offset, int32_t size)
{
    if (out == nullptr)
        return;
    Sha1Context context;
    Sha1_Reset(&context);
    Buffer_ForEachWholeRangePiece(this, offset, size, [&context](const uint8_t* bytes, int32_t count) {
        Sha1_Input(&context, bytes, static_cast<uint32_t>(count));
    });
    Sha1_Result(&context);
    char text[41];
    Sha1_DigestText(&context, text);
    SetText(out, text);
}

// Gives a number, not text as Md5 and Sha1 do. The range is copied in full, so a large one needs
// as much memory again.
void IBuffer::Crc32(RValue* out, int32_t offset, int32_t size)
{
    if (out == nullptr)
        return;
    // The CRC routine takes one block, so a range across a wrap buffer's end
    // is gathered first.
    std::vector<uint8_t> bytes;
    Buffer_ForEachWholeRangePiece(this, offset, size, [&bytes](const uint8_t* data, int32_t count) {
        bytes.insert(bytes.end(), data, data + count);
    });
    RValue_Destroy(out);
    RValue_FromReal(out, Crc32_Buffer(bytes.data(), static_cast<int>(bytes.size())));
}

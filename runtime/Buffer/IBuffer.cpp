/*
 * Stores typed values one after another in a memory block and reads them back in the same order.
 * Write and Read convert between an RValue and raw bytes, while WriteRaw and ReadRaw check the
 * bounds and advance m_position, which both directions share. A caller that has just written must
 * therefore Seek back before reading. The string helpers go through m_scratch, which holds no
 * string between calls.
 */
#include "runtime/Buffer/IBuffer.h"

#include "runtime/Code/RefString.h"
#include "runtime/Code/VMString.h"
#include "runtime/Code/ValueConversion.h"
#include "runtime/Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

IBuffer::IBuffer(int32_t size, int32_t type, int32_t alignment) : m_size(size), m_type(type)
{
    (void)alignment;
    // m_size does not count the extra byte, so the bounds checks treat it as outside the buffer.
    m_pMemory = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(size) + 1, __FILE__, __LINE__, true));
    m_pData = m_pMemory;
    m_scratch.flags = 0;
    RValue_FromReal(&m_scratch, 0.0);
}

IBuffer::~IBuffer()
{
    RValue_Destroy(&m_scratch);
    MemoryManager::Free(m_pMemory);
}

bool IBuffer::MakeRoom(int32_t bytes)
{
    const int64_t end = int64_t{m_position} + bytes;
    if (end <= m_size)
        return true;
    if (m_type != BUFFER_GROW)
        return false;
    // Doubles the size, or takes the exact end when that is larger: at size 16 and position 14, 8
    // more bytes end at 22 and give 32, while 40 more end at 54 and give 54.
    const auto size = static_cast<int32_t>(std::max<int64_t>(int64_t{m_size} * 2, end));
    m_pMemory = static_cast<uint8_t*>(MemoryManager::ReAlloc(m_pMemory, static_cast<uint64_t>(size) + 1, __FILE__, __LINE__));
    memset(m_pMemory + m_size, 0, static_cast<size_t>(size - m_size));
    // ReAlloc may move the block, so m_pData has to follow it.
    m_pData = m_pMemory;
    m_size = size;
    return true;
}

int32_t IBuffer::WriteRaw(const void* bytes, int32_t count)
{
    if (!MakeRoom(count))
        return -2;
    memcpy(m_pData + m_position, bytes, static_cast<size_t>(count));
    m_position += count;
    // Rewriting earlier bytes never lowers the used size.
    m_usedSize = std::min(std::max(m_usedSize, m_position), m_size);
    return 0;
}

bool IBuffer::ReadRaw(void* bytes, int32_t count)
{
    // The limit is m_size, not m_usedSize, so bytes that were never written can be read. A refused
    // read leaves the position alone.
    if (m_position < 0 || int64_t{m_position} + count > m_size)
        return false;
    memcpy(bytes, m_pData + m_position, static_cast<size_t>(count));
    m_position += count;
    return true;
}

int32_t IBuffer::Write(int32_t kind, const RValue* value)
{
    switch (kind)
    {
    case BUFFER_U32:
    {
        // Goes through int64 because values above 2147483647 do not fit an int32.
        const auto u = static_cast<uint32_t>(RValue_ToInt64(value));
        return WriteRaw(&u, 4);
    }
    case BUFFER_S32:
    {
        const int32_t i = RValue_ToInt32(value);
        return WriteRaw(&i, 4);
    }
    case BUFFER_F32:
    {
        const auto f = static_cast<float>(RValue_ToReal(value));
        return WriteRaw(&f, 4);
    }
    case BUFFER_F64:
    {
        const double d = RValue_ToReal(value);
        return WriteRaw(&d, 8);
    }
    case BUFFER_U64:
    {
        const int64_t i = RValue_ToInt64(value);
        return WriteRaw(&i, 8);
    }
    case BUFFER_STRING:
    {
        if (RValue_GetKind(value) != VALUE_STRING || value->pRefString == nullptr || value->pRefString->m_pText == nullptr)
            return -1;
        const char* text = value->pRefString->m_pText;
        // The terminating zero is stored too, since Read finds the string's end by it: "abc" takes
        // 4 bytes.
        return WriteRaw(text, static_cast<int32_t>(strlen(text)) + 1);
    }
    default:
        return -1;
    }
}

int32_t IBuffer::Read(int32_t kind, RValue* out)
{
    // Releases what out held, so the caller must pass an initialised value.
    RValue_Destroy(out);
    out->flags = 0;
    bool ok = false;
    switch (kind)
    {
    case BUFFER_U32:
    {
        uint32_t u = 0;
        ok = ReadRaw(&u, 4);
        out->v64 = u;
        out->kind = VALUE_INT64;
        break;
    }
    case BUFFER_S32:
    {
        int32_t i = 0;
        ok = ReadRaw(&i, 4);
        out->v64 = 0;
        out->v32 = i;
        out->kind = VALUE_INT32;
        break;
    }
    case BUFFER_F32:
    {
        float f = 0.0f;
        ok = ReadRaw(&f, 4);
        RValue_FromReal(out, static_cast<double>(f));
        break;
    }
    case BUFFER_F64:
    {
        double d = 0.0;
        ok = ReadRaw(&d, 8);
        RValue_FromReal(out, d);
        break;
    }
    case BUFFER_U64:
    {
        int64_t i = 0;
        ok = ReadRaw(&i, 8);
        out->v64 = i;
        out->kind = VALUE_INT64;
        break;
    }
    case BUFFER_STRING:
    {
        const auto* start = reinterpret_cast<const char*>(m_pData + m_position);
        // The search stops at m_size, so a string without a terminator fails instead of running
        // past the block.
        const void* end = m_position < m_size ? memchr(start, 0, static_cast<size_t>(m_size - m_position)) : nullptr;
        if (end == nullptr)
            break;
        RValue_InitString(out, start);
        m_position += static_cast<int32_t>(static_cast<const char*>(end) - start) + 1;
        ok = true;
        break;
    }
    default:
        RValue_FromReal(out, 0.0);
        return -1;
    }
    if (!ok)
    {
        RValue_Destroy(out);
        RValue_FromReal(out, -3.0);
        return -1;
    }
    return 0;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset)
{
    // Any base other than 0 or 1 counts from the used size: with 10 bytes used, base 2 and offset
    // -4 give 6.
    const int32_t origin = base == 0 ? 0 : (base == 1 ? m_position : m_usedSize);
    m_position = std::clamp(origin + offset, 0, m_size);
    return m_position;
}

int32_t IBuffer::WriteString(const char* text)
{
    // Null text still writes a string, so the reader finds one in its place.
    RValue_SetString(&m_scratch, text != nullptr ? text : "\x04");
    const int32_t result = Write(BUFFER_STRING, &m_scratch);
    RValue_Destroy(&m_scratch);
    // Leaves m_scratch without a string reference, so the next destroy cannot release the same
    // string twice.
    m_scratch.v64 = 0;
    m_scratch.kind = VALUE_UNDEFINED;
    return result;
}

char* IBuffer::ReadString()
{
    char* text = nullptr;
    if (Read(BUFFER_STRING, &m_scratch) == 0 && RValue_GetKind(&m_scratch) == VALUE_STRING && m_scratch.pRefString != nullptr)
        text = VM_StrDup(m_scratch.pRefString->m_pText);
    RValue_Destroy(&m_scratch);
    m_scratch.v64 = 0;
    m_scratch.kind = VALUE_UNDEFINED;
    return text;
}

int32_t IBuffer::ReadS32()
{
    RValue value;
    value.flags = 0;
    RValue_InitUnset(&value);
    // The result is not checked: after a failed read, value holds -3 and that is what gets
    // converted.
    Read(BUFFER_S32, &value);
    const int32_t result = RValue_ToInt32(&value);
    RValue_Destroy(&value);
    return result;
}

/*
 * Keeps one memory-managed block with a size and a position, and encodes values on top of it. The
 * writers end in WriteBytes, which has Reserve grow the block before it copies; the number readers
 * share ReadUnsigned. The position may lie outside the block, so reads are cut to what remains and
 * writes before the start are refused. Growth can leave the size larger than the bytes written.
 */
#include "base/files/Support_Stream.h"

#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cstring>

CStream::CStream(int64_t capacity)
{
    if (capacity > 0)
    {
        m_pData = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(capacity), __FILE__, __LINE__, true));
        m_size = capacity;
    }
}

CStream::~CStream() { MemoryManager::Free(m_pData); }

int Stream_HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool CStream::Reserve(int64_t needed)
{
    if (m_position < 0)
        return false;
    if (m_size - m_position >= needed)
        return true;
    // Doubling spares small writes a reallocation each: with size 16 and position 14, four more
    // bytes need 18 and get 32. A far position wins over doubling: size 10 and position 100 give
    // 104. The block may move, so a pointer from Data() must not be kept across a write.
    const int64_t size = std::max(m_position + needed, m_size * 2);
    MemoryManager::ReAllocInto(&m_pData, static_cast<uint64_t>(size), __FILE__, __LINE__);
    // Bytes that a write past the end skips over read as zero.
    std::memset(m_pData + m_size, 0, static_cast<size_t>(size - m_size));
    m_size = size;
    return true;
}

int64_t CStream::WriteBytes(const void* data, int64_t length)
{
    if (data == nullptr || length <= 0 || !Reserve(length))
        return 0;
    std::memcpy(m_pData + m_position, data, static_cast<size_t>(length));
    m_position += length;
    return length;
}

void CStream::WriteInt32(int32_t value)
{
    uint8_t bytes[4];
    // Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    WriteBytes(bytes, 4);
}

void CStream::WriteInt64(int64_t value)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    WriteBytes(bytes, 8);
}

void CStream::WriteDouble(double value)
{
    int64_t bits;
    // Copies the bit pattern, so the value comes back exactly, without conversion.
    std::memcpy(&bits, &value, sizeof(bits));
    WriteInt64(bits);
}

void CStream::WriteString(const char* text)
{
    // Null text counts as length 0, and WriteBytes then writes nothing after the prefix.
    const auto length = static_cast<int32_t>(text != nullptr ? std::strlen(text) : 0);
    WriteInt32(length);
    WriteBytes(text, length);
}

int64_t CStream::ReadBytes(void* destination, int64_t length)
{
    // A negative length ends up here too and leaves the position where it was.
    const int64_t taken = std::min(length, Remaining());
    if (destination == nullptr || taken <= 0)
        return 0;
    std::memcpy(destination, m_pData + m_position, static_cast<size_t>(taken));
    m_position += taken;
    return taken;
}

uint64_t CStream::ReadUnsigned(int width)
{
    // With only the bytes 34 12 left, a width of 4 gives 0x1234 and the position stops at the end.
    const auto taken = static_cast<int>(std::min<int64_t>(width, Remaining()));
    uint64_t v = 0;
    for (int i = 0; i < taken; ++i)
        v |= static_cast<uint64_t>(m_pData[m_position + i]) << (8 * i);
    m_position += taken;
    return v;
}

int32_t CStream::ReadInt32() { return static_cast<int32_t>(static_cast<uint32_t>(ReadUnsigned(4))); }

int64_t CStream::ReadInt64() { return static_cast<int64_t>(ReadUnsigned(8)); }

double CStream::ReadDouble()
{
    const uint64_t bits = ReadUnsigned(8);
    double d;
    std::memcpy(&d, &bits, sizeof(d));
    return d;
}

char* CStream::ReadString()
{
    // A negative length is treated as 0; the position has still moved past the length field. A
    // positive length with no bytes behind it gives an empty text, not null.
    const int32_t length = ReadInt32();
    if (length <= 0)
        return nullptr;
    // A length beyond the stream is corrupt input: only the bytes that
    // remain are taken, and only those are allocated.
    const int64_t taken = std::min<int64_t>(length, Remaining());
    // The extra byte in the cleared block is the terminator, which the stream does not store.
    auto* text = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(taken) + 1, __FILE__, __LINE__, true));
    ReadBytes(text, taken);
    return text;
}

int64_t CStream::Seek(int64_t offset, int origin)
{
    // An unknown origin leaves the position alone, and an offset of 0 from origin 1 just reports
    // it.
    if (origin == 0)
        m_position = offset;
    else if (origin == 1)
        m_position += offset;
    else if (origin == 2)
        m_position = m_size + offset;
    return m_position;
}

char* CStream::ToHexText() const
{
    if (m_position <= 0)
        return nullptr;
    // Bytes past the end of the data were never written: the text stops there.
    const int64_t count = std::min(m_position, m_size);
    static const char digits[] = "0123456789ABCDEF";
    auto* text =
        static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(count) * 2 + 1, __FILE__, __LINE__, false));
    for (int64_t i = 0; i < count; ++i)
    {
        // High digit first: 0x2F becomes "2F".
        text[2 * i] = digits[m_pData[i] >> 4];
        text[2 * i + 1] = digits[m_pData[i] & 15];
    }
    text[2 * count] = '\0';
    return text;
}

void CStream::FromHexText(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    int64_t pairs = 0;
    // The second digit is looked at only after the first one passed, so the scan does not run
    // beyond the terminator. "4A6" gives one pair, and the lone 6 is dropped.
    while (Stream_HexDigit(text[2 * pairs]) >= 0 && Stream_HexDigit(text[2 * pairs + 1]) >= 0)
        ++pairs;
    MemoryManager::ReAllocInto(&m_pData, static_cast<uint64_t>(pairs), __FILE__, __LINE__);
    for (int64_t i = 0; i < pairs; ++i)
        m_pData[i] = static_cast<uint8_t>(Stream_HexDigit(text[2 * i]) * 16 + Stream_HexDigit(text[2 * i + 1]));
    // The old data is gone even when no pair was found: "xy" leaves size 0.
    m_size = pairs;
    m_position = 0;
}

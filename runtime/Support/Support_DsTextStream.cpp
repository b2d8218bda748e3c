/*
 * Packs integers, doubles and texts into a growing byte block and turns that block into
 * hexadecimal text and back. Writing and reading share one block and one position. While writing,
 * m_size is the capacity and m_position the count of bytes written; after FromHex, m_size is the
 * data length and m_position the read cursor. A stream is therefore either written and then passed
 * to ToHex, or filled by FromHex and then read.
 */
#include "runtime/Support/Support_DsTextStream.h"

#include "runtime/Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

DsTextStream::~DsTextStream() { MemoryManager::Free(m_pData); }

int DsText_HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void DsTextStream::Reserve(int64_t needed)
{
    if (m_size - m_position >= needed)
        return;
    // At least doubling keeps a long run of small writes cheap. With size 16, position 14 and 8
    // bytes needed, max(22, 32) gives 32; an empty stream grows to exactly what is needed.
    const int64_t size = std::max(m_position + needed, m_size * 2);
    MemoryManager::ReAllocInto(&m_pData, static_cast<uint64_t>(size), __FILE__, __LINE__);
    m_size = size;
}

void DsTextStream::WriteBytes(const void* data, int64_t length)
{
    if (length <= 0)
        return;
    Reserve(length);
    std::memcpy(m_pData + m_position, data, static_cast<size_t>(length));
    m_position += length;
}

void DsTextStream::WriteInt32(int32_t v)
{
    uint8_t bytes[4];
    // Shifting the unsigned value fixes the byte order whatever the host's is: 258 is stored as 2,
    // 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    WriteBytes(bytes, 4);
}

void DsTextStream::WriteInt64(int64_t v)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    WriteBytes(bytes, 8);
}

void DsTextStream::WriteReal(double d)
{
    int64_t bits;
    std::memcpy(&bits, &d, sizeof(bits));
    WriteInt64(bits);
}

void DsTextStream::WriteString(const char* text)
{
    const auto length = static_cast<int32_t>(text != nullptr ? std::strlen(text) : 0);
    WriteInt32(length);
    // A null text arrives here with length 0, so WriteBytes returns before it touches the pointer.
    WriteBytes(text, length);
}

char* DsTextStream::ToHex() const
{
    if (m_position <= 0)
        return nullptr;
    static const char digits[] = "0123456789ABCDEF";
    auto* text = static_cast<char*>(
        MemoryManager::Alloc(static_cast<uint64_t>(m_position) * 2 + 1, __FILE__, __LINE__, false));
    // Counts to m_position, not m_size, because the spare capacity behind the position holds no
    // written data.
    for (int64_t i = 0; i < m_position; ++i)
    {
        text[2 * i] = digits[m_pData[i] >> 4];
        text[2 * i + 1] = digits[m_pData[i] & 15];
    }
    text[2 * m_position] = '\0';
    return text;
}

void DsTextStream::FromHex(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    int64_t pairs = 0;
    // The terminator gives -1 and && stops there, so nothing behind the text's end is read. An odd
    // last digit is dropped: "4A6" yields one pair, 4 * 16 + 10 = 74.
    while (DsText_HexDigit(text[2 * pairs]) >= 0 && DsText_HexDigit(text[2 * pairs + 1]) >= 0)
        ++pairs;
    MemoryManager::ReAllocInto(&m_pData, static_cast<uint64_t>(pairs), __FILE__, __LINE__);
    for (int64_t i = 0; i < pairs; ++i)
        m_pData[i] = static_cast<uint8_t>(DsText_HexDigit(text[2 * i]) * 16 + DsText_HexDigit(text[2 * i + 1]));
    m_size = pairs;
    m_position = 0;
}

uint64_t DsTextStream::ReadUnsigned(int width)
{
    // A short read uses what is left as the low bytes: with only 1 and 2 remaining, a 4-byte read
    // gives 1 + 2 * 256 = 513 and leaves the stream at its end.
    const auto taken = static_cast<int>(std::min<int64_t>(width, Remaining()));
    uint64_t v = 0;
    for (int i = 0; i < taken; ++i)
        v |= static_cast<uint64_t>(m_pData[m_position + i]) << (8 * i);
    m_position += taken;
    return v;
}

int32_t DsTextStream::ReadInt32() { return static_cast<int32_t>(static_cast<uint32_t>(ReadUnsigned(4))); }

int64_t DsTextStream::ReadInt64() { return static_cast<int64_t>(ReadUnsigned(8)); }

double DsTextStream::ReadReal()
{
    const uint64_t bits = ReadUnsigned(8);
    double d;
    std::memcpy(&d, &bits, sizeof(d));
    return d;
}

char* DsTextStream::ReadString()
{
    const int32_t length = ReadInt32();
    if (length <= 0)
        return nullptr;
    // A length beyond the stream is corrupt input: only the bytes that
    // remain are taken, and only those are allocated.
    const int64_t taken = std::min<int64_t>(length, Remaining());
    // The extra byte in the zero-filled block is the terminator, which the stream itself does not
    // carry.
    auto* text = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(taken) + 1, __FILE__, __LINE__, true));
    if (taken > 0)
        std::memcpy(text, m_pData + m_position, static_cast<size_t>(taken));
    m_position += taken;
    return text;
}

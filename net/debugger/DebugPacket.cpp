/*
 * Reads request bytes through one bounds check and appends reply bytes to a growing vector. The
 * number and text reads go through Take, which either advances by the whole count or sets a failed
 * flag that no call clears, so a caller may read several values and test Failed once at the end.
 */
#include "net/debugger/DebugPacket.h"

#include <cstring>

bool DebugPacketReader::Take(void* out, size_t count)
{
    // The offset never passes the length, so this subtraction cannot wrap, as offset + count
    // could.
    if (m_failed || count > m_length - m_offset)
    {
        m_failed = true;
        return false;
    }
    if (out != nullptr)
        std::memcpy(out, m_bytes + m_offset, count);
    m_offset += count;
    return true;
}

bool DebugPacketReader::U32(uint32_t& out)
{
    out = 0;
    return Take(&out, 4);
}

bool DebugPacketReader::S32(int32_t& out)
{
    out = 0;
    return Take(&out, 4);
}

bool DebugPacketReader::U64(uint64_t& out)
{
    out = 0;
    return Take(&out, 8);
}

bool DebugPacketReader::F64(double& out)
{
    out = 0;
    return Take(&out, 8);
}

bool DebugPacketReader::Skip(size_t count)
{
    return Take(nullptr, count);
}

bool DebugPacketReader::Count(uint32_t& out, size_t itemBytes)
{
    if (!U32(out))
        return false;
    // Dividing avoids an overflowing product: with 20 bytes left and 12-byte items, 20 / 12 is 1,
    // so a count of 2 fails.
    if (itemBytes > 0 && out > Left() / itemBytes)
    {
        m_failed = true;
        out = 0;
        return false;
    }
    return true;
}

bool DebugPacketReader::Text(std::string& out)
{
    out.clear();
    uint32_t count = 0;
    // A count of 0 is refused because count - 1 below would wrap.
    if (!U32(count) || count == 0 || count > Left())
    {
        m_failed = true;
        return false;
    }
    const char* text = reinterpret_cast<const char*>(m_bytes + m_offset);
    // The count includes the zero; anything after an early zero is dropped.
    out.assign(text, strnlen(text, count - 1));
    return Skip(count);
}

void DebugPacketWriter::Put(const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), first, first + count);
}

void DebugPacketWriter::Text(const char* text)
{
    if (text == nullptr)
        text = "<null>";
    const size_t count = std::strlen(text) + 1;
    U32(static_cast<uint32_t>(count));
    Put(text, count);
}

size_t DebugPacketWriter::Reserve()
{
    const size_t at = m_bytes.size();
    U32(0);
    return at;
}

void DebugPacketWriter::Patch(size_t at, uint32_t value)
{
    std::memcpy(m_bytes.data() + at, &value, 4);
}

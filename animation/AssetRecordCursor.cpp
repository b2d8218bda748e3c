/*
 * Walks a record field by field: m_at is an offset from the start of the image, and m_end is the
 * end of the chunk. Each numeric read goes through U32, which has Need check the room first; a
 * failure ends in Fail, which clears m_ok. The two free functions come before a cursor: the table
 * count is checked first, then each entry's offset. The cursor keeps a reference to the
 * ChunkReader, which must outlive it.
 */
#include "animation/AssetRecordCursor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

AssetRecordCursor::AssetRecordCursor(const ChunkReader& chunk, uint32_t imageOffset, std::string record)
    : m_chunk(chunk), m_at(imageOffset), m_end(chunk.Start() + chunk.Length()), m_record(std::move(record))
{
}

bool AssetRecordCursor::Fail(const char* format, ...)
{
    // Only the first failure is reported, since later ones may just follow from the zeros it
    // produced.
    if (!m_ok)
        return false;
    m_ok = false;
    char detail[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    GameData_ReportDamage(m_chunk.Tag(), "%s: %s", m_record.c_str(), detail);
    return false;
}

bool AssetRecordCursor::Need(uint32_t size, const char* what)
{
    if (!m_ok)
        return false;
    // The first test keeps the subtraction from wrapping, as AlignTo4 can leave m_at beyond m_end.
    // With m_at 98, m_end 100 and size 4, 4 > 2 fails.
    if (m_at > m_end || size > m_end - m_at)
        return Fail("%s at file offset %u runs past the end of the chunk", what, m_at);
    return true;
}

uint32_t AssetRecordCursor::U32(const char* what)
{
    if (!Need(4, what))
        return 0;
    const uint32_t value = GameData_ReadU32(m_chunk.Image().base + m_at);
    m_at += 4;
    return value;
}

float AssetRecordCursor::F32(const char* what)
{
    const uint32_t bits = U32(what);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const char* AssetRecordCursor::String(const char* what)
{
    const uint32_t offset = U32(what);
    // Offset 0 means no string and is no damage; a bad offset also gives null but fails the
    // cursor.
    if (!m_ok || offset == 0)
        return nullptr;
    const char* text = m_chunk.Image().StringAt(offset);
    if (text == nullptr)
        Fail("%s: string offset %u is outside the file or unterminated", what, offset);
    return text;
}

int32_t AssetRecordCursor::Count(const char* what, uint32_t entrySize)
{
    const int32_t count = S32(what);
    if (!m_ok)
        return 0;
    if (count < 0)
    {
        Fail("%s %d is negative", what, count);
        return 0;
    }
    // The product is taken in 64 bits: 0x10000000 entries of 16 bytes would wrap to 0 in 32 bits
    // and pass.
    if (static_cast<uint64_t>(count) * entrySize > m_end - m_at)
    {
        Fail("%s %d runs past the end of the chunk", what, count);
        return 0;
    }
    return count;
}

void AssetRecordCursor::AlignTo4()
{
    // 13 becomes 16, and 16 stays 16.
    m_at = (m_at + 3u) & ~3u;
}

uint32_t AssetRecord_Offset(const ChunkReader& chunk, uint32_t tableAt, uint32_t i, const char* record)
{
    // This read is unchecked: AssetRecord_TableCount must have accepted the table, and i must be
    // below its count.
    const uint32_t offset = GameData_ReadU32(chunk.Data() + tableAt + 4 * i);
    if (offset < chunk.Start() || offset >= chunk.Start() + chunk.Length())
    {
        GameData_ReportDamage(chunk.Tag(), "%s %u: record offset %u is outside the chunk", record, i, offset);
        return 0;
    }
    return offset;
}

int32_t AssetRecord_TableCount(const ChunkReader& chunk, uint32_t countAt, const char* record)
{
    int32_t count = 0;
    if (!chunk.S32(countAt, count, "record count"))
        return -1;
    if (count < 0)
    {
        GameData_ReportDamage(chunk.Tag(), "%s count %d is negative", record, count);
        return -1;
    }
    // The offsets start right after the 4-byte count, one u32 for each entry.
    if (!chunk.Table(countAt + 4, static_cast<uint32_t>(count), 4, "record offsets"))
        return -1;
    return count;
}

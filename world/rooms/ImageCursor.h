// Checked reads of room records at image offsets: every field is bounds
// checked against the loaded image, and the first failure reports damage
// and sticks, so a reader can read a record whole and test once.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>
#include <cstring>

class ImageCursor
{
public:
    explicit ImageCursor(const ChunkReader& chunk) : m_chunk(chunk) {}

    bool Ok() const { return m_ok; }
    bool Check(uint32_t offset, uint64_t size, const char* what)
    {
        if (m_ok && (size > UINT32_MAX || !m_chunk.ImageRecord(offset, static_cast<uint32_t>(size), what)))
            m_ok = false;
        return m_ok;
    }
    uint32_t U32(uint32_t offset, const char* what)
    {
        return Check(offset, 4, what) ? GameData_ReadU32(m_chunk.Image().base + offset) : 0;
    }
    int32_t S32(uint32_t offset, const char* what) { return static_cast<int32_t>(U32(offset, what)); }
    float F32(uint32_t offset, const char* what)
    {
        const uint32_t bits = U32(offset, what);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // The text at the image offset stored in the field; null for 0.
    const char* Text(uint32_t offset, const char* what)
    {
        const uint32_t at = U32(offset, what);
        const char* text = nullptr;
        if (m_ok && at != 0 && !m_chunk.StringAtImageOffset(at, text, what, true))
            m_ok = false;
        return text;
    }
    // A pointer list {int32 count; count u32 offsets}: the count (0 when
    // negative or damaged); entries follow at listOffset + 4.
    int32_t ListCount(uint32_t listOffset, const char* what)
    {
        const int32_t count = S32(listOffset, what);
        if (count <= 0 || !Check(listOffset + 4, static_cast<uint64_t>(count) * 4, what))
            return 0;
        return count;
    }
    const uint8_t* At(uint32_t offset) const { return m_chunk.Image().base + offset; }
    const ChunkReader& Chunk() const { return m_chunk; }

private:
    const ChunkReader& m_chunk;
    bool m_ok = true;
};

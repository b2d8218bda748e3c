/*
 * Checks the offset tables of the two texture page chunks and the records they point to. Both
 * checks run CheckRecordTable, which first checks that the table fits, then each record;
 * TXTR_Check also has CheckPageData look at the image data each page names.
 */
#include "runner/gamedata/GameData_Textures.h"

namespace {

constexpr uint32_t kDataLength = 8;
constexpr uint32_t kDataOffset = 24;

// count, then count u32 image offsets of records of recordSize bytes.
bool CheckRecordTable(const ChunkReader& chunk, uint32_t recordSize, bool allowEmpty, const char* what,
                      bool (*checkRecord)(const ChunkReader&, uint32_t, uint32_t))
{
    uint32_t count;
    if (!chunk.U32(0, count, "record count") || !chunk.Table(4, count, 4, what))
        return false;
    const GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i) {
        // Offsets in the table count from the start of the image, not of the chunk. Entry 2 is
        // read at chunk start + 12, past the count and two offsets.
        uint32_t at = image.ReadU32(chunk.Start() + 4 + 4 * i);
        if (at == 0 && allowEmpty)
            continue;
        if (!chunk.ImageRecord(at, recordSize, what) || (checkRecord != nullptr && !checkRecord(chunk, i, at)))
            return false;
    }
    return true;
}

bool CheckPageData(const ChunkReader& chunk, uint32_t index, uint32_t at)
{
    const GameDataImage& image = chunk.Image();
    // The caller has already checked the 28-byte record, and the later field ends exactly there:
    // 24 + 4.
    uint32_t length = image.ReadU32(at + kDataLength);
    uint32_t data = image.ReadU32(at + kDataOffset);
    if (data != 0 && !image.Contains(data, length)) {
        GameData_ReportDamage(chunk.Tag(), "texture page %u: %u bytes of image data at offset %u are outside the file",
                              index, length, data);
        return false;
    }
    return true;
}

} // namespace

bool TXTR_Check(const ChunkReader& chunk)
{
    return CheckRecordTable(chunk, TXTR_RECORD_SIZE, false, "texture page record", CheckPageData);
}

bool TPAG_Check(const ChunkReader& chunk)
{
    return CheckRecordTable(chunk, TPAG_ENTRY_SIZE, true, "texture page entry", nullptr);
}

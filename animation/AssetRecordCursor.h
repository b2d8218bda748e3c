// Sequential checked reads of the variable-length records of the sequence,
// curve and timeline chunks. Every field must lie inside the chunk being
// read (strings may lie anywhere in the file); the first failure reports
// the damage naming the chunk and the record, and sticks: later reads give
// 0, so a reader checks Ok() where it would otherwise loop or recurse.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>
#include <string>

class AssetRecordCursor
{
public:
    // At the record at an image offset; record names it in messages.
    AssetRecordCursor(const ChunkReader& chunk, uint32_t imageOffset, std::string record);

    bool Ok() const { return m_ok; }
    uint32_t Position() const { return m_at; }
    const ChunkReader& Chunk() const { return m_chunk; }
    // Names the part being read in later messages ("track 'x'").
    void SetRecord(std::string record) { m_record = std::move(record); }
    const std::string& Record() const { return m_record; }

    uint32_t U32(const char* what);
    int32_t S32(const char* what) { return static_cast<int32_t>(U32(what)); }
    float F32(const char* what);
    // A string reference: null for 0.
    const char* String(const char* what);
    // A count of entries of at least entrySize bytes each that must fit in
    // what is left of the chunk; 0 after a failure.
    int32_t Count(const char* what, uint32_t entrySize);
    // Moves on to the next multiple of 4 from the start of the file.
    void AlignTo4();
    // Reports damage for the record and fails the cursor; returns false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    bool Need(uint32_t size, const char* what);

    const ChunkReader& m_chunk;
    uint32_t m_at;
    uint32_t m_end;
    std::string m_record;
    bool m_ok = true;
};

// The record offset of table entry i (a u32 image offset at chunk offset
// tableAt + 4 i) checked to lie inside the chunk; 0 with damage reported
// when it does not (offset 0 included).
uint32_t AssetRecord_Offset(const ChunkReader& chunk, uint32_t tableAt, uint32_t i, const char* record);
// The entry count of a chunk's offset table at chunk offset countAt, the
// table following it; -1 with damage reported when the table does not fit.
int32_t AssetRecord_TableCount(const ChunkReader& chunk, uint32_t countAt, const char* record);

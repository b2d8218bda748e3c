/*
 * Fills the timeline table from its chunk, slot by slot. The table is sized first, then each used
 * slot has its record read, its timeline stored and its moments filled in. The first malformed
 * record ends the load with false, leaving what was already stored in the table.
 */
#include "animation/timelines/TimeLine_Load.h"

#include "animation/AssetRecordCursor.h"
#include "animation/timelines/CTimeLine.h"
#include "animation/timelines/TimeLine_Table.h"
#include "world/objects/Event.h"
#include "world/objects/EventRecord.h"

#include <string>

namespace
{
constexpr uint32_t kCountAt = 0;
// Two 32-bit fields: the step and the event record's offset.
constexpr uint32_t kMomentSize = 8;

bool ReadTimeline(const ChunkReader& chunk, int32_t index, uint32_t offset)
{
    AssetRecordCursor c(chunk, offset, "timeline " + std::to_string(index));
    const char* name = c.String("timeline name");
    const int32_t moments = c.Count("moment count", kMomentSize);
    if (!c.Ok())
        return false;
    auto* timeline = new CTimeLine();
    // Stored before its moments are read, so the table already owns the timeline if an event
    // record fails.
    TimeLine_Store(index, timeline, name);
    timeline->SetMomentCount(moments);
    for (int32_t m = 0; m < moments; ++m)
    {
        const int32_t step = c.S32("moment step");
        const uint32_t entry = c.U32("moment event");
        const std::string what = c.Record() + " moment " + std::to_string(m);
        EventRecord record;
        if (!EventRecord_Read(chunk, entry, what.c_str(), &record))
            return false;
        timeline->SetMoment(m, step, new CEvent(record.code, -1));
    }
    return true;
}
} // namespace

bool TimeLine_LoadChunk(const ChunkReader& chunk)
{
    const int32_t count = AssetRecord_TableCount(chunk, kCountAt, "timeline");
    if (count < 0)
        return false;
    TimeLine_SetLength(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // The offsets follow the 4-byte count, so slot 2 is read at byte 12. A zero marks an empty
        // slot and is skipped, not treated as damage.
        if (GameData_ReadU32(chunk.Data() + kCountAt + 4 + 4 * static_cast<uint32_t>(i)) == 0)
            continue;
        const uint32_t offset = AssetRecord_Offset(chunk, kCountAt + 4, static_cast<uint32_t>(i), "timeline");
        // Empty slots are already past, so a zero offset here means failure.
        if (offset == 0 || !ReadTimeline(chunk, i, offset))
            return false;
    }
    return true;
}

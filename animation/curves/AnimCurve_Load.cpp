/*
 * Builds curves from file records through an AssetRecordCursor, nested as curve, channels, points.
 * AnimCurve_LoadChunk checks the offset table, then makes one cursor and one table curve for each
 * entry and reads the name before the channels. AnimCurve_ReadRecord shares the channel reading
 * but expects no name. Because a failure sticks in the cursor, single fields are not checked.
 */
#include "animation/curves/AnimCurve_Load.h"

#include "animation/AssetRecordCursor.h"
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "base/memory/CAllocation.h"

#include <cstring>
#include <string>

namespace
{
// Four 4-byte words: name, type, iterations and point count. Count uses it as the least size of a
// channel.
constexpr uint32_t kChannelRecordSize = 16; // before its points
// Six 4-byte floats, in the order ReadPoint takes them.
constexpr uint32_t kPointSize = 24;
constexpr uint32_t kCurveCountAt = 4;

CCurvePoint* ReadPoint(AssetRecordCursor& c)
{
    auto* point = new CCurvePoint();
    point->posx = c.F32("curve point");
    point->value = c.F32("curve point");
    point->inHandleX = c.F32("curve point");
    point->inHandleY = c.F32("curve point");
    point->outHandleX = c.F32("curve point");
    point->outHandleY = c.F32("curve point");
    point->MarkChanged();
    return point;
}

CAnimCurveChannel* ReadChannel(AssetRecordCursor& c)
{
    auto* channel = new CAnimCurveChannel();
    channel->name = MemoryManager_StrDup(c.String("channel name"));
    channel->type = c.S32("channel type");
    channel->iterations = c.S32("channel iterations");
    // Count gives 0 after a failure, so a damaged channel gets no points and the loop below does
    // not run.
    channel->AllocatePoints(c.Count("channel point count", kPointSize));
    channel->MarkChanged();
    for (int32_t i = 0; i < channel->pointCount; ++i)
        channel->SetPoint(i, ReadPoint(c));
    return channel;
}

// The channels of a curve record after its unused word.
bool ReadChannels(AssetRecordCursor& c, CAnimCurve* curve)
{
    // Read only to step over the word.
    c.U32("curve record");
    curve->AllocateChannels(c.Count("curve channel count", kChannelRecordSize));
    curve->MarkChanged();
    for (int32_t i = 0; i < curve->channelCount; ++i)
    {
        if (!c.Ok())
        {
            // A damaged record keeps only the channels read whole.
            curve->channelCount = i;
            return false;
        }
        curve->SetChannel(i, ReadChannel(c));
    }
    return c.Ok();
}
} // namespace

CAnimCurve* AnimCurve_ReadRecord(AssetRecordCursor& cursor, bool inTable)
{
    CAnimCurve* curve = inTable ? AnimCurveManager::CreateCurve() : new CAnimCurve();
    return ReadChannels(cursor, curve) ? curve : nullptr;
}

bool AnimCurve_LoadChunk(const ChunkReader& chunk)
{
    const int32_t count = AssetRecord_TableCount(chunk, kCurveCountAt, "curve");
    if (count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        // The offsets follow the count word, so entry 3 is read at chunk offset 8 + 12 = 20.
        const uint32_t offset = AssetRecord_Offset(chunk, kCurveCountAt + 4, static_cast<uint32_t>(i), "curve");
        if (offset == 0)
            return false;
        AssetRecordCursor c(chunk, offset, "curve " + std::to_string(i));
        // CreateCurve takes the first free slot, so slots match file order only when the table
        // starts out empty.
        CAnimCurve* curve = AnimCurveManager::CreateCurve();
        curve->name = MemoryManager_StrDup(c.String("curve name"));
        if (!ReadChannels(c, curve))
            return false;
        // Set only once the whole record has been read; animcurve_destroy refuses curves that
        // carry this mark.
        curve->fromGameData = true;
    }
    return true;
}

/*
 * Turns keyframes into rows of time and value points, one row per channel, and answers value and
 * area queries from them. EvaluateChannel goes through EvaluateCached, which has RefreshCache
 * rebuild stale rows before it searches for the segment under the head. The real and colour
 * classes supply the key for a channel, its value, the curve scale and the hold offset, and the
 * shared code does the rest. IntegrateChannel reads the same rows without refreshing them, so the
 * channel must have been evaluated first.
 */
#include "animation/sequences/ParameterTrack.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/curves/SegmentSearch.h"
#include "animation/sequences/TrackEvalNode.h"
#include "animation/sequences/Track_ScriptView.h"
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <strings.h>

namespace
{
ZqObjectBase* s_realPrototype = nullptr;
ZqObjectBase* s_colourPrototype = nullptr;

// The order of a colour track's cache rows, which differs from the byte order of the packed
// colour, where red is lowest.
enum ColourChannel : int32_t
{
    COLOUR_ALPHA = 0,
    COLOUR_RED = 1,
    COLOUR_GREEN = 2,
    COLOUR_BLUE = 3,
};

constexpr int kColourChannelShift[] = {24, 0, 8, 16}; // by ColourChannel

uint32_t ChannelByte(float value)
{
    const float scaled = value * 255.0f;
    // Written as a negated test so that NaN also gives 0; converting NaN to an integer is
    // undefined.
    if (!(scaled > 0.0f))
        return 0;
    // Without this limit a larger value would spill into the neighbouring channel's bits when
    // packed.
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}
} // namespace

// Alpha 1 and red 0.5 with no green or blue give 0xFF00007F, since 127.5 is cut to 127.
uint32_t ColourChannels_Pack(float alpha, float red, float green, float blue)
{
    return ChannelByte(alpha) << 24 | ChannelByte(blue) << 16 | ChannelByte(green) << 8 | ChannelByte(red);
}

CSequenceParameterTrack::CSequenceParameterTrack(int32_t trackType, IKeyframeStore* store)
    : CSequenceBaseTrack(trackType), keyframes(store)
{
    GC_WriteBarrier(this, store);
}

CSequenceParameterTrack::~CSequenceParameterTrack()
{
    // The rows own their point arrays, so these are released before the array that holds the
    // pointers.
    for (int32_t i = 0; i < cacheRowCount; ++i)
        MemoryManager::Free(cacheRows[i].points);
    MemoryManager::Free(cacheRows);
}

CachePoint* CSequenceParameterTrack::AddCachePoint(int32_t row)
{
    ChannelCacheRow& r = cacheRows[row];
    // A row that was never built has count -1, which would otherwise index before the array.
    r.count = std::max(r.count, 0);
    if (r.count == r.capacity)
    {
        r.capacity = r.capacity == 0 ? 1 : r.capacity * 2;
        MemoryManager::ReAllocInto(&r.points, sizeof(CachePoint) * static_cast<uint64_t>(r.capacity), __FILE__,
                                   __LINE__);
    }
    // The pointer holds only until the next point is added to the row, since growing may move the
    // array.
    CachePoint* point = &r.points[r.count++];
    *point = CachePoint{0.0f, 0.0f};
    return point;
}

void CSequenceParameterTrack::GrowRows(int32_t rows)
{
    if (rows <= cacheRowCount)
        return;
    MemoryManager::ReAllocInto(&cacheRows, sizeof(ChannelCacheRow) * static_cast<uint64_t>(rows), __FILE__, __LINE__);
    // Reallocated memory isn't initialised, so new rows need their -1 count, zero capacity and
    // null pointer before use.
    for (int32_t i = cacheRowCount; i < rows; ++i)
        cacheRows[i] = ChannelCacheRow{};
    cacheRowCount = rows;
}

bool CSequenceParameterTrack::HasKeys()
{
    const IKeyframeStore* store = GetLinkedKeyframeStore();
    return store != nullptr && store->count > 0;
}

void CSequenceParameterTrack::AddCurvePoints(int32_t row, const CCurveKey* key, float time, float span,
                                             int32_t channel)
{
    // A curve embedded in the key wins over the one it names.
    const CAnimCurve* curve = key->embeddedCurve != nullptr ? key->embeddedCurve : AnimCurveManager::GetCurve(key->curve);
    if (curve == nullptr)
    {
        g_pDebugConsole->Output("Could not find anim curve.\n");
        return;
    }
    CAnimCurveChannel* samples = curve->ChannelOrLast(channel);
    if (samples == nullptr)
        return;
    samples->EnsureSamples();
    const float scale = CurveScale();
    // A sample at x 0.5 of a key at frame 10 with span 20 lands at time 20. On a colour track a y
    // of 255 becomes 1, the same range that KeyValue gives.
    for (int32_t i = 0; i < samples->sampleCount; ++i)
    {
        const CurveSample sample = samples->samples[i];
        *AddCachePoint(row) = CachePoint{time + sample.x * span, sample.y * scale};
    }
}

void CSequenceParameterTrack::AddValuePoints(int32_t row, const CCurveKey* key, const KeyframeBase* keyframe,
                                             float nextTime, bool isLast, float end, int32_t channel)
{
    const float value = KeyValue(key, channel);
    const float time = keyframe->frame;
    const float offset = HoldEndOffset();
    *AddCachePoint(row) = CachePoint{time, value};
    // A second point holds the value to the end of the key.
    if (!keyframe->stretch)
    {
        // A key at 10 with length 5 is held to 15 on a real track and to 14 on a colour track. A
        // key of length 1 or less gives just its start point, so a linear track ramps from there
        // to the next point.
        if (keyframe->length > 1.0f)
            *AddCachePoint(row) = CachePoint{time + keyframe->length - offset, value};
    }
    else if (!isLast)
    {
        // With the next key at 20, a real track holds to 20 and a colour track to 19, which leaves
        // a linear colour track one frame to blend in.
        if (nextTime > time + 1.0f)
            *AddCachePoint(row) = CachePoint{nextTime - offset, value};
    }
    else if (end - time > 1.0f)
    {
        *AddCachePoint(row) = CachePoint{end, value};
    }
}

void CSequenceParameterTrack::RebuildChannelCache(int32_t channel, float sequenceLength)
{
    GrowRows(channel + 1);
    // Zero also marks the row as built, even if no key adds a point; the point array is kept for
    // reuse.
    cacheRows[channel].count = 0;
    const IKeyframeStore* store = GetLinkedKeyframeStore();
    if (store == nullptr)
        return;
    const float end = sequenceLength + 1.0f;
    for (int32_t k = 0; k < store->count; ++k)
    {
        KeyframeBase* keyframe = store->At(k);
        const CCurveKey* key = ChannelEntry(keyframe, channel);
        if (key == nullptr)
            continue;
        const bool isLast = k == store->count - 1;
        const float time = keyframe->frame;
        // This is the next keyframe in the store, whether or not it has a key for this channel.
        const float nextTime = isLast ? end : store->At(k + 1)->frame;
        if (keyframe->stretch && isLast && end <= 0.0f)
            continue;
        const float span = keyframe->stretch ? nextTime - time : keyframe->length;
        if (key->HasCurve())
            AddCurvePoints(channel, key, time, span, channel);
        else
            AddValuePoints(channel, key, keyframe, nextTime, isLast, end, channel);
    }
}

bool CSequenceParameterTrack::CurveChangedSince(int32_t stamp)
{
    IKeyframeStore* store = GetLinkedKeyframeStore();
    return store != nullptr && store->HasChangedSince(stamp);
}

int32_t CSequenceParameterTrack::GetCurveChangeIndex()
{
    IKeyframeStore* store = GetLinkedKeyframeStore();
    if (store == nullptr)
        return -1;
    // Asking brings the store's stamp up to date with its keys.
    store->HasChangedSince(store->changeIndex);
    return store->changeIndex;
}

void CSequenceParameterTrack::RefreshCache(int32_t channel, float sequenceLength)
{
    // A row without points counts as stale on each call, whatever the change stamps say.
    bool stale = channel >= cacheRowCount || cacheRows[channel].count <= 0;
    // The global counter limits the check of the keys to once per rise; between rises the row is
    // used as it is.
    if (!stale && refreshIndex < SequenceChangeCounter)
    {
        refreshIndex = SequenceChangeCounter;
        stale = CurveChangedSince(changeIndex);
    }
    if (!stale)
        return;
    // Taken before the loop, because rebuilding a new row raises cacheRowCount.
    const int32_t builtRows = cacheRowCount;
    const int32_t rows = std::max(channel + 1, builtRows);
    // The rows share one changeIndex, so those already built are redone together; otherwise the
    // others would pass as current with old points. Existing rows still at -1 stay unbuilt unless
    // asked for.
    for (int32_t row = 0; row < rows; ++row)
        if (row >= builtRows || row == channel || cacheRows[row].count >= 0)
            RebuildChannelCache(row, sequenceLength);
    changeIndex = std::max(changeIndex, GetCurveChangeIndex());
}

bool CSequenceParameterTrack::EvaluateCached(int32_t channel, float head, float sequenceLength, float* out)
{
    // RefreshCache indexes the rows by channel and checks only the upper bound.
    if (channel < 0)
        return false;
    RefreshCache(channel, sequenceLength);
    const ChannelCacheRow& row = cacheRows[channel];
    if (row.count <= 0)
        return false;
    const CachePoint* points = row.points;
    if (head < points[0].time)
    {
        *out = points[0].value;
        return true;
    }
    // A lone point holds whatever the head (even one that compares with
    // nothing) and leaves no segment to search.
    if (head >= points[row.count - 1].time || row.count == 1)
    {
        *out = points[row.count - 1].value;
        return true;
    }
    const int32_t at = Segment_Find<CachePoint, &CachePoint::time>(points, row.count, head);
    const CachePoint& a = points[at];
    const CachePoint& b = points[at + 1];
    if (interpolation == 0)
    {
        *out = a.value;
        return true;
    }
    const float gap = b.time - a.time;
    // Two points can share a time, as when a held real value ends where the next key starts, so a
    // zero gap must not be divided by. Between (10, 0) and (20, 1) a head at 15 gives 0.5.
    const float share = gap > 0.0f ? (head - a.time) / gap : 0.0f;
    *out = a.value + (b.value - a.value) * share;
    return true;
}

// Adds up the part before the first point, the segments clipped to the range, and the part after
// the last. Negative stretches reduce the sum; only the total is raised to 0.
bool CSequenceParameterTrack::IntegrateChannel(int32_t channel, float from, float to, float* out)
{
    if (!IsEnabled() || !HasKeys() || channel < 0 || channel >= cacheRowCount || cacheRows[channel].count <= 0)
        return false;
    const ChannelCacheRow& row = cacheRows[channel];
    const CachePoint* points = row.points;
    if (to - from <= 0.0f)
    {
        *out = 0.0f;
        return true;
    }
    if (row.count == 1)
    {
        *out = std::max((to - from) * points[0].value, 0.0f);
        return true;
    }
    // Before the first point and after the last the end values hold.
    float area = 0.0f;
    const CachePoint& first = points[0];
    const CachePoint& last = points[row.count - 1];
    if (from < first.time)
        area += (std::min(first.time, to) - from) * first.value;
    for (int32_t i = 0; i + 1 < row.count; ++i)
    {
        const CachePoint& a = points[i];
        const CachePoint& b = points[i + 1];
        const float low = std::max(from, a.time);
        const float high = std::min(to, b.time);
        // Skips segments outside the range and those of zero length.
        if (high <= low)
            continue;
        const float span = high - low;
        if (interpolation == 0)
        {
            area += span * a.value;
            continue;
        }
        const float gap = b.time - a.time;
        const float slope = gap > 0.0f ? (b.value - a.value) / gap : 0.0f;
        const float start = a.value + slope * (low - a.time);
        // A rectangle plus a triangle: from (0, 0) to (10, 10), the range 2 to 6 gives 2 x 4 + 1 x
        // 16 x 0.5 = 16.
        area += start * span + slope * span * span * 0.5f;
    }
    if (to > last.time)
        area += (to - std::max(from, last.time)) * last.value;
    *out = std::max(area, 0.0f);
    return true;
}

void CSequenceParameterTrack::SetBuiltinNameFromName(CSequenceBaseTrack* track)
{
    struct Name
    {
        const char* text;
        int32_t id;
    };
    // Matching ignores case but not underscores, so both spellings need a row.
    static constexpr Name kNames[] = {
        {"gain", PARAM_GAIN},
        {"pitch", PARAM_PITCH},
        {"falloff", PARAM_FALLOFF},
        {"rotation", PARAM_ROTATION},
        {"image_angle", PARAM_ROTATION},
        {"blend_add", PARAM_BLEND_ADD},
        {"blend_multiply", PARAM_BLEND_MULTIPLY},
        {"image_blend", PARAM_BLEND_MULTIPLY},
        {"mask", PARAM_MASK},
        {"subject", PARAM_SUBJECT},
        {"position", PARAM_POSITION},
        {"scale", PARAM_SCALE},
        {"origin", PARAM_ORIGIN},
        {"image_speed", PARAM_IMAGE_SPEED},
        {"image_index", PARAM_IMAGE_INDEX},
        {"frameSize", PARAM_FRAME_SIZE},
        {"frame_size", PARAM_FRAME_SIZE},
        {"characterSpacing", PARAM_CHARACTER_SPACING},
        {"character_spacing", PARAM_CHARACTER_SPACING},
        {"lineSpacing", PARAM_LINE_SPACING},
        {"line_spacing", PARAM_LINE_SPACING},
        {"paragraphSpacing", PARAM_PARAGRAPH_SPACING},
        {"paragraph_spacing", PARAM_PARAGRAPH_SPACING},
    };
    // Cleared first so that a renamed track doesn't keep its former id.
    track->builtinName = 0;
    if (track->name == nullptr)
        return;
    for (const Name& entry : kNames)
        if (strcasecmp(entry.text, track->name) == 0)
        {
            track->builtinName = entry.id;
            return;
        }
}

CSequenceRealTrack::CSequenceRealTrack()
    : CSequenceParameterTrack(SEQUENCE_TRACK_REAL, new CKeyFrameStore<CRealTrackKey>())
{
}

void CSequenceRealTrack::CreateScriptView()
{
    InstallScriptView(&s_realPrototype, "SequenceRealTrack", "SequenceRealTrackPrototype",
                      SequenceParameterTrack_Properties());
}

// Null makes RebuildChannelCache pass over the keyframe, so a value key on channel 0 alone adds
// nothing to channel 1. A curve key can stand in because the curve is then asked for the wanted
// channel.
CCurveKey* CSequenceRealTrack::ChannelEntry(KeyframeBase* keyframe, int32_t channel) const
{
    if (auto* key = static_cast<CCurveKey*>(keyframe->Key(channel)))
        return key;
    // Another channel's key serves only when it carries a curve.
    auto* first = static_cast<CCurveKey*>(keyframe->FirstKey());
    return first != nullptr && first->HasCurve() ? first : nullptr;
}

float CSequenceRealTrack::KeyValue(const CCurveKey* key, int32_t) const
{
    return static_cast<const CRealTrackKey*>(key)->value;
}

bool CSequenceRealTrack::EvaluateChannel(int32_t channel, float head, float sequenceLength, ParameterValue* out)
{
    if (!IsEnabled() || !HasKeys())
        return false;
    return EvaluateCached(channel, head, sequenceLength, &out->real);
}

CSequenceColorTrack::CSequenceColorTrack()
    : CSequenceParameterTrack(SEQUENCE_TRACK_COLOUR, new CKeyFrameStore<CColorTrackKey>())
{
}

void CSequenceColorTrack::CreateScriptView()
{
    InstallScriptView(&s_colourPrototype, "SequenceColourTrack", "SequenceColourPrototype",
                      SequenceParameterTrack_Properties());
}

CCurveKey* CSequenceColorTrack::ChannelEntry(KeyframeBase* keyframe, int32_t channel) const
{
    if (auto* key = static_cast<CCurveKey*>(keyframe->Key(channel)))
        return key;
    // Any key will do here, since one packed colour holds all four channels.
    return static_cast<CCurveKey*>(keyframe->FirstKey());
}

float CSequenceColorTrack::KeyValue(const CCurveKey* key, int32_t channel) const
{
    const uint32_t colour = static_cast<const CColorTrackKey*>(key)->colour;
    // The range test keeps the table index valid; other channels read the low byte, red.
    const int shift = channel >= COLOUR_ALPHA && channel <= COLOUR_BLUE ? kColourChannelShift[channel] : 0;
    return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

bool CSequenceColorTrack::EvaluateChannel(int32_t, float head, float sequenceLength, ParameterValue* out)
{
    if (!IsEnabled() || !HasKeys())
        return false;
    // Channels are evaluated apart so that blending never carries from one byte into the next, and
    // out is written only once all four have succeeded.
    float channels[4];
    for (int32_t c = COLOUR_ALPHA; c <= COLOUR_BLUE; ++c)
        if (!EvaluateCached(c, head, sequenceLength, &channels[c]))
            return false;
    out->colour =
        ColourChannels_Pack(channels[COLOUR_ALPHA], channels[COLOUR_RED], channels[COLOUR_GREEN], channels[COLOUR_BLUE]);
    return true;
}

// Writers of the animation curves ("ACRV"), sequences ("SEQN") and
// timelines ("TMLN") chunks. Records follow their offset tables inside the
// chunk. A track's keyframe block starts at a multiple of 4 bytes of the
// chunk, which is a multiple of 4 of the file as long as every chunk before
// it has such a length (write these chunks before the string table).
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace gamedata {

struct CurvePointDesc
{
    float posx = 0.0f;
    float value = 0.0f;
    float inHandleX = 0.0f;
    float inHandleY = 0.0f;
    float outHandleX = 0.0f;
    float outHandleY = 0.0f;
};

struct CurveChannelDesc
{
    std::optional<std::string> name; // none: offset 0
    int32_t type = 0;                // 0 linear, 1 Catmull-Rom, 2 Bezier
    int32_t iterations = 16;
    std::vector<CurvePointDesc> points;
};

struct CurveDesc
{
    std::optional<std::string> name; // ACRV records only
    std::vector<CurveChannelDesc> channels;
};

// One 32-bit field of a key's channel record after its channel number.
struct KeyField
{
    static KeyField Int(int32_t v) { return KeyField{static_cast<uint32_t>(v), false, std::nullopt}; }
    static KeyField Float(float v);
    // A string reference (none: offset 0).
    static KeyField Text(std::optional<std::string> text) { return KeyField{0, true, std::move(text)}; }

    uint32_t bits;
    bool isText;
    std::optional<std::string> text;
};

struct KeyDesc
{
    int32_t channel = 0;
    std::vector<KeyField> fields;
    std::optional<CurveDesc> embedded; // written after the fields (real and colour keys)
};

// A keyframe header and its channel records (track keys or event keys).
template <typename Key>
struct KeyframeOf
{
    float frame = 0.0f;
    float length = 0.0f;
    bool stretch = false;
    bool disabled = false;
    std::vector<Key> keys;
};

using KeyframeDesc = KeyframeOf<KeyDesc>;

struct TrackTagDesc
{
    int32_t kind = 0;
    int32_t linkedTrackId = 0; // written for kind 0 only
};

struct TrackResourceDesc
{
    std::string typeName = "VrAnimCurve";
    std::optional<CurveDesc> curve; // written after the name when present
};

struct TrackDesc
{
    std::optional<std::string> typeName; // whole, with its two-character prefix; none: offset 0
    std::optional<std::string> name;
    int32_t builtinName = 0;
    int32_t traits = 0;
    bool creationTrack = false;
    std::vector<TrackTagDesc> tags;
    std::vector<TrackResourceDesc> resources;
    std::vector<TrackDesc> children;
    std::optional<int32_t> interpolation;            // real and colour tracks
    std::optional<std::vector<KeyframeDesc>> keyframes; // none: no keyframe block
};

// A track of the type named without its prefix ("RealTrack"), with an
// empty keyframe block for the types that have keys.
TrackDesc Track(const std::string& type, std::optional<std::string> name = std::nullopt);

// A message-event or moment channel: the channel, the count (by default
// the number of texts) and the texts.
struct EventKeyDesc
{
    int32_t channel = 0;
    std::optional<int32_t> count;
    std::vector<std::optional<std::string>> texts;
};

using EventKeyframeDesc = KeyframeOf<EventKeyDesc>;

struct EventFunctionDesc
{
    int32_t id = 0;
    std::optional<std::string> name;
};

struct SequenceDesc
{
    std::optional<std::string> name;
    int32_t loopMode = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    float length = 0.0f;
    int32_t xorigin = 0;
    int32_t yorigin = 0;
    float volume = 1.0f;
    std::vector<EventKeyframeDesc> messages;
    std::vector<TrackDesc> tracks;
    std::vector<EventFunctionDesc> eventFunctions;
    std::vector<EventKeyframeDesc> moments;
};

ChunkBuilder& WriteAnimCurves(GameDataWriter& w, const std::vector<CurveDesc>& curves);
ChunkBuilder& WriteSequences(GameDataWriter& w, const std::vector<SequenceDesc>& sequences);
// One sequence record at the builder's position (the SEQN table and sprites
// that own a sequence write them).
void WriteSequenceRecord(ChunkBuilder& c, const SequenceDesc& s);

struct TimelineMomentDesc
{
    int32_t step = 0;
    int32_t codeIndex = 0;
};

struct TimelineDesc
{
    std::optional<std::string> name;
    std::vector<TimelineMomentDesc> moments;
};

// An empty optional leaves an empty slot; each moment's event record
// follows the record's moment list.
ChunkBuilder& WriteTimelines(GameDataWriter& w, const std::vector<std::optional<TimelineDesc>>& timelines);

// A sample file for tests and fuzzing seeds: curves of the three kinds, a
// sequence with event keys and tracks of every type (keys, tags, owned and
// embedded curves, children), an empty sequence and timelines.
GameDataWriter SampleAnimation();

} // namespace gamedata

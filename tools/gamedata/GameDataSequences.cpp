/*
 * Writes animation curves, sequences and timelines, and builds a sample that uses all three.
 * Curves, sequences and timelines are reached through offset tables, but what lies inside a curve
 * or sequence is written inline, in one pass, with counts in front. A reader therefore finds a
 * field only by decoding those before it, and the order of the writes is the format. Tracks nest
 * through recursion in WriteTrack, and keyframes share one template that picks the WriteKey
 * overload by key type. Track sets up a descriptor with the parts its type needs, and the caller
 * fills in the rest.
 */
#include "tools/gamedata/GameDataSequences.h"

#include "tools/gamedata/GameDataObjects.h"

#include <cstring>

namespace gamedata {

namespace {

// Track puts this in front of the type it is given, so callers pass the bare name, such as
// RealTrack.
constexpr const char* kTypePrefix = "Zq";

// Types listed here get a keyframe block from Track, even if it is empty. Group and clip mask
// tracks are absent, so nothing follows their children.
const char* const kTypesWithKeys[] = {"GraphicTrack", "AudioTrack",        "RealTrack",     "ColourTrack",
                                      "BoolTrack",    "StringTrack",       "SequenceTrack", "SpriteFramesTrack",
                                      "InstanceTrack", "TextTrack",        "ParticleTrack"};

// Only a missing text becomes offset 0; one that is present but empty still goes through
// StringOffset.
void OptionalString(ChunkBuilder& c, const std::optional<std::string>& text)
{
    if (text)
        c.StringOffset(*text);
    else
        c.U32(0);
}

// An offset table of count entries at the builder's position; returns
// where it starts.
uint32_t OffsetTable(ChunkBuilder& c, size_t count)
{
    c.U32(static_cast<uint32_t>(count));
    const uint32_t table = c.Position();
    // A slot the caller skips keeps its zero, as an absent timeline does.
    c.Zeros(4 * count);
    return table;
}

// Shared by curve assets, curves embedded in keys and track resources. The curve's name is not
// written here: WriteAnimCurves puts it in front, and the other two uses go without.
void WriteCurveChannels(ChunkBuilder& c, const CurveDesc& curve)
{
    c.U32(0).U32(static_cast<uint32_t>(curve.channels.size()));
    for (const CurveChannelDesc& ch : curve.channels) {
        OptionalString(c, ch.name);
        c.S32(ch.type).S32(ch.iterations).U32(static_cast<uint32_t>(ch.points.size()));
        for (const CurvePointDesc& p : ch.points)
            c.F32(p.posx).F32(p.value).F32(p.inHandleX).F32(p.inHandleY).F32(p.outHandleX).F32(p.outHandleY);
    }
}

// No field count is written, so the caller must give the fields in the number and order that the
// track's type calls for. An embedded curve comes after all of them.
void WriteKey(ChunkBuilder& c, const KeyDesc& key)
{
    c.S32(key.channel);
    for (const KeyField& f : key.fields) {
        if (f.isText)
            OptionalString(c, f.text);
        else
            c.U32(f.bits);
    }
    if (key.embedded)
        WriteCurveChannels(c, *key.embedded);
}

void WriteKey(ChunkBuilder& c, const EventKeyDesc& key)
{
    // A count that is set replaces the number of texts in the output, but the loop below still
    // writes the texts that are there.
    c.S32(key.channel).S32(key.count.value_or(static_cast<int32_t>(key.texts.size())));
    for (const std::optional<std::string>& text : key.texts)
        OptionalString(c, text);
}

// The keyframe count, then each header and its channel records.
template <typename Key>
void WriteKeyframes(ChunkBuilder& c, const std::vector<KeyframeOf<Key>>& keyframes)
{
    c.U32(static_cast<uint32_t>(keyframes.size()));
    for (const KeyframeOf<Key>& k : keyframes) {
        c.F32(k.frame).F32(k.length).U32(k.stretch ? 1 : 0).U32(k.disabled ? 1 : 0);
        c.U32(static_cast<uint32_t>(k.keys.size()));
        for (const Key& key : k.keys)
            WriteKey(c, key);
    }
}

void AlignTo4(ChunkBuilder& c)
{
    // The outer modulo turns a full 4 into 0: position 13 gets three zero bytes, position 16 none.
    c.Zeros((4 - c.Position() % 4) % 4);
}

// Writes the three list counts together, then tags, resources and children in that order. Children
// are complete tracks written depth first, so a parent's own keyframes come after its whole
// subtree.
void WriteTrack(ChunkBuilder& c, const TrackDesc& t)
{
    OptionalString(c, t.typeName);
    OptionalString(c, t.name);
    c.S32(t.builtinName).S32(t.traits).U32(t.creationTrack ? 1 : 0);
    c.U32(static_cast<uint32_t>(t.tags.size())).U32(static_cast<uint32_t>(t.resources.size()));
    c.U32(static_cast<uint32_t>(t.children.size()));
    for (const TrackTagDesc& tag : t.tags) {
        c.S32(tag.kind);
        // Only kind 0 carries a track id; a tag of another kind is a single word.
        if (tag.kind == 0)
            c.S32(tag.linkedTrackId);
    }
    for (const TrackResourceDesc& r : t.resources) {
        c.StringOffset(r.typeName);
        if (r.curve)
            WriteCurveChannels(c, *r.curve);
    }
    for (const TrackDesc& child : t.children)
        WriteTrack(c, child);
    // Leaves before the padding, so a track without a keyframe block adds neither alignment bytes
    // nor an interpolation word, even if one is set.
    if (!t.keyframes)
        return;
    AlignTo4(c);
    if (t.interpolation)
        c.S32(*t.interpolation);
    WriteKeyframes(c, *t.keyframes);
}

} // namespace

// Keeps the bit pattern rather than converting the number, so 1.0f is stored as 0x3F800000 and
// WriteKey can treat it as a plain word.
KeyField KeyField::Float(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return KeyField{bits, false, std::nullopt};
}

TrackDesc Track(const std::string& type, std::optional<std::string> name)
{
    TrackDesc t;
    t.typeName = kTypePrefix + type;
    t.name = std::move(name);
    for (const char* keyed : kTypesWithKeys)
        if (type == keyed)
            t.keyframes.emplace();
    // These two types have an interpolation word ahead of their keyframes; it starts at 0 and the
    // caller may change it.
    if (type == "RealTrack" || type == "ColourTrack")
        t.interpolation = 0;
    return t;
}

ChunkBuilder& WriteAnimCurves(GameDataWriter& w, const std::vector<CurveDesc>& curves)
{
    ChunkBuilder& c = w.AddChunk("ACRV");
    c.U32(1);
    const uint32_t table = OffsetTable(c, curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        OptionalString(c, curves[i].name);
        WriteCurveChannels(c, curves[i]);
    }
    return c;
}

ChunkBuilder& WriteSequences(GameDataWriter& w, const std::vector<SequenceDesc>& sequences)
{
    ChunkBuilder& c = w.AddChunk("SEQN");
    c.U32(1);
    const uint32_t table = OffsetTable(c, sequences.size());
    for (size_t i = 0; i < sequences.size(); ++i) {
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        WriteSequenceRecord(c, sequences[i]);
    }
    return c;
}

// Written straight through with no table to patch, so it can be appended at the builder's current
// position. The padding inside its tracks is counted from the position in c, not from the record's
// start.
void WriteSequenceRecord(ChunkBuilder& c, const SequenceDesc& s)
{
    OptionalString(c, s.name);
    c.S32(s.loopMode).F32(s.playbackSpeed).S32(s.playbackSpeedType).F32(s.length);
    c.S32(s.xorigin).S32(s.yorigin).F32(s.volume);
    WriteKeyframes(c, s.messages);
    c.U32(static_cast<uint32_t>(s.tracks.size()));
    for (const TrackDesc& t : s.tracks)
        WriteTrack(c, t);
    c.U32(static_cast<uint32_t>(s.eventFunctions.size()));
    for (const EventFunctionDesc& f : s.eventFunctions) {
        c.S32(f.id);
        OptionalString(c, f.name);
    }
    WriteKeyframes(c, s.moments);
}

ChunkBuilder& WriteTimelines(GameDataWriter& w, const std::vector<std::optional<TimelineDesc>>& timelines)
{
    ChunkBuilder& c = w.AddChunk("TMLN");
    const uint32_t table = OffsetTable(c, timelines.size());
    for (size_t i = 0; i < timelines.size(); ++i) {
        if (!timelines[i])
            continue;
        const TimelineDesc& t = *timelines[i];
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        OptionalString(c, t.name);
        c.U32(static_cast<uint32_t>(t.moments.size()));
        // A moment takes 8 bytes here, its step and then the offset of its event record. All pairs
        // are reserved first because the records follow them; for moment 1 the step goes to
        // moments + 8 and the offset to moments + 12.
        const uint32_t moments = c.Position();
        c.Zeros(8 * t.moments.size());
        for (size_t m = 0; m < t.moments.size(); ++m) {
            const uint32_t at = moments + 8 * static_cast<uint32_t>(m);
            c.PatchU32(at, static_cast<uint32_t>(t.moments[m].step));
            c.ChunkOffsetAt(at + 4, c, c.Position());
            WriteEventRecord(c, 0, t.moments[m].codeIndex);
        }
    }
    return c;
}

// Covers the branches of the writers above in one file: nested tracks, the three kinds of curve
// reference, present and absent names, and an empty timeline slot. It writes just the three
// animation chunks.
GameDataWriter SampleAnimation()
{
    GameDataWriter w;
    const CurveChannelDesc bezier{std::string("b"), 2, 4, {{0, 0, 0, 0, 0.2f, 1}, {1, 1, -0.2f, 0}}};
    WriteAnimCurves(w, {CurveDesc{std::string("crv_ease"),
                                  {CurveChannelDesc{std::string("l"), 0, 16, {{0, 0}, {1, 1}}}, bezier,
                                   CurveChannelDesc{std::string("c"), 1, 6, {{0, 0}, {0.5f, 3}, {1, 1}}}}},
                        CurveDesc{std::nullopt, {}}});
    const auto key = [](int32_t channel, std::vector<KeyField> fields) {
        return KeyDesc{channel, std::move(fields), std::nullopt};
    };
    // The two words after a value say where its curve comes from: 0 and -1 for none, as here, 1
    // and -1 when a curve is embedded, and 0 with an index for a curve asset. The key byIndex
    // below uses asset 0, crv_ease.
    const auto noCurve = [](KeyField value) {
        return std::vector<KeyField>{value, KeyField::Int(0), KeyField::Int(-1)};
    };

    TrackDesc real = Track("RealTrack", "position");
    real.interpolation = 1;
    KeyDesc curved = key(0, {KeyField::Float(0), KeyField::Int(1), KeyField::Int(-1)});
    curved.embedded = CurveDesc{std::nullopt, {bezier}};
    const KeyDesc byIndex = key(1, {KeyField::Float(2), KeyField::Int(0), KeyField::Int(0)});
    real.keyframes = {KeyframeDesc{0, 10, false, false, {curved, byIndex}},
                      KeyframeDesc{12, 1, true, false, {key(0, noCurve(KeyField::Float(5)))}}};
    real.resources = {TrackResourceDesc{"VrAnimCurve", CurveDesc{std::nullopt, {bezier}}}};
    TrackDesc colour = Track("ColourTrack", "blend_multiply");
    colour.keyframes = {
        KeyframeDesc{0, 30, false, false, {key(0, noCurve(KeyField::Int(static_cast<int32_t>(0xFF00FF00u))))}}};
    TrackDesc graphic = Track("GraphicTrack", "sprite");
    graphic.keyframes = {KeyframeDesc{0, 30, false, false, {key(0, {KeyField::Int(0)})}}};
    // The children are copied at this point, so real and colour have to be finished before it; the
    // same holds for graphic, text and audio in group.
    graphic.children = {real, colour};
    // One tag without an id and one linked to track id 0, for both forms a tag can take.
    graphic.tags = {TrackTagDesc{1}, TrackTagDesc{0, 0}};
    TrackDesc text = Track("TextTrack", "caption");
    const std::vector<KeyField> caption{KeyField::Text("go"), KeyField::Int(1), KeyField::Int(0x101),
                                        KeyField::Int(0)};
    text.keyframes = {KeyframeDesc{1, 5, false, false, {key(0, caption)}}};
    TrackDesc audio = Track("AudioTrack", "sound");
    audio.keyframes = {
        KeyframeDesc{0, 1, false, false, {key(0, {KeyField::Int(0), KeyField::Int(-1), KeyField::Int(0)})}}};
    TrackDesc group = Track("GroupTrack", "group");
    group.children = {graphic, text, audio, Track("ClipMaskTrack"), Track("ClipMask_Mask"), Track("ClipMask_Subject")};

    SequenceDesc s;
    s.name = "seq_seed";
    s.length = 30.0f;
    s.loopMode = 1;
    // The count is left unset, so 2 is written from the two texts, the second of which becomes
    // offset 0.
    s.messages = {EventKeyframeDesc{
        2, 0, false, false, {EventKeyDesc{0, std::nullopt, {std::string("hit"), std::nullopt}}}}};
    // The second moment lies just inside the length of 30 and has a count of 0 with no texts.
    s.moments = {EventKeyframeDesc{5, 0, false, false, {EventKeyDesc{0, 1, {std::string("scr_moment")}}}},
                 EventKeyframeDesc{29.9999f, 0, true, true, {EventKeyDesc{0, 0, {}}}}};
    s.eventFunctions = {EventFunctionDesc{3, std::string("scr_step")}, EventFunctionDesc{-1, std::string("x")}};
    // These tracks have keyframe blocks with no keyframes in them.
    s.tracks = {group, Track("BoolTrack"), Track("StringTrack"), Track("SequenceTrack"), Track("SpriteFramesTrack"),
                Track("InstanceTrack"), Track("ParticleTrack")};
    WriteSequences(w, {s, SequenceDesc{}});
    // The empty middle slot keeps offset 0, while the last timeline is a real record with no name
    // and no moments.
    WriteTimelines(w, {TimelineDesc{std::string("tl_seed"), {{0, 0}, {10, 0}}}, std::nullopt, TimelineDesc{}});
    return w;
}

} // namespace gamedata

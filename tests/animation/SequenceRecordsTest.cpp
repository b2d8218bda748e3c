/*
 * Describes animation data with small structs, writes them into a game data image, loads it and
 * checks the objects the loader built. Each test goes from descriptor to GameDataWriter to Load,
 * then looks the result up in the sequence, curve or timeline tables. Records take slots in the
 * order they are written, and the tests rely on those fixed numbers, so a load has to start from
 * empty tables. Binding event functions is a separate step after loading, and the timeline test
 * swaps the global game module while it loads.
 */
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/timelines/CTimeLine.h"
#include "runner/registration/Code_Registration.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/MethodCall.h"
#include "runtime/registry/GameModule.h"
#include "tests/animation/AnimationTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace gamedata;

EventKeyframeDesc MomentAt(float frame, std::optional<std::string> script = std::nullopt)
{
    EventKeyframeDesc k;
    k.frame = frame;
    // The second field matches the number of names that follow: 1 with a script, 0 without.
    k.keys.push_back(script ? EventKeyDesc{0, 1, {script}} : EventKeyDesc{0, 0, {}});
    return k;
}

KeyDesc Key(int32_t channel, std::vector<KeyField> fields)
{
    // Leaves the last member empty; a test that wants a curve stored inside the key fills in
    // embedded afterwards.
    return KeyDesc{channel, std::move(fields), std::nullopt};
}

KeyframeDesc Keyframe(float frame, std::vector<KeyDesc> keys, float length = 1.0f)
{
    // With the default length a keyframe at frame 20 covers 20 to 21, which the curve test below
    // depends on.
    return KeyframeDesc{frame, length, false, false, std::move(keys)};
}

CurveDesc Curve(std::optional<std::string> name, int32_t type, int32_t iterations, std::vector<CurvePointDesc> points)
{
    return CurveDesc{std::move(name), {CurveChannelDesc{std::string("x"), type, iterations, std::move(points)}}};
}

std::vector<std::string> TrackNames(CSequenceBaseTrack* first)
{
    // An unnamed track becomes an empty string, because building a std::string from a null pointer
    // is undefined.
    std::vector<std::string> names;
    for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next)
        names.emplace_back(t->name != nullptr ? t->name : "");
    return names;
}

class SequenceRecords : public AnimationChunksTest
{
protected:
    // Writes a single sequence, which therefore takes slot 0. A failed load is only recorded with
    // EXPECT, since ASSERT cannot be used in a function that returns a value, so callers check the
    // pointer for null before using it.
    CSequence* LoadOne(const SequenceDesc& s)
    {
        GameDataWriter w;
        WriteSequences(w, {s});
        EXPECT_TRUE(Load(w)) << m_output;
        return SequenceManager::GetSequence(0);
    }
};

TEST_F(SequenceRecords, EventKeysJustBeforeTheEndMoveOntoItAndKeepNoLength)
{
    SequenceDesc s;
    s.name = "seq";
    s.length = 60.0f;
    // 59.5 is half a frame before the end at 60 and stays where it is, while 59.9999 is close
    // enough to be moved onto 60.
    s.moments = {MomentAt(59.5f), MomentAt(59.9999f)};
    EventKeyframeDesc message;
    message.frame = 3.0f;
    message.length = 10.0f;
    message.keys = {EventKeyDesc{0, std::nullopt, {std::string("hit"), std::nullopt}}};
    s.messages = {message};
    CSequence* sequence = LoadOne(s);
    ASSERT_NE(sequence, nullptr);
    const IKeyframeStore& moments = *sequence->momentKeyframes;
    ASSERT_EQ(moments.count, 2);
    EXPECT_EQ(moments.At(0)->frame, 59.5f);
    EXPECT_EQ(moments.At(1)->frame, 60.0f);
    const IKeyframeStore& messages = *sequence->messageEventKeyframes;
    ASSERT_EQ(messages.count, 1);
    // The record asked for a length of 10, but event keyframes are loaded with none.
    EXPECT_EQ(messages.At(0)->length, 0.0f);
    const auto* key = static_cast<CMessageEventKey*>(messages.At(0)->FirstKey());
    // A missing name still counts and keeps its place as a null entry, so code that walks events
    // must allow for null.
    ASSERT_EQ(key->eventCount, 2);
    EXPECT_STREQ(key->events[0], "hit");
    EXPECT_EQ(key->events[1], nullptr);
    EXPECT_TRUE(sequence->fromGameData);
}

TEST_F(SequenceRecords, HeaderFieldsAndTheFirstOfTwoEqualNames)
{
    SequenceDesc a;
    a.name = "twin";
    a.loopMode = 2;
    a.playbackSpeed = 12.5f;
    a.playbackSpeedType = 1;
    a.length = 40.0f;
    a.xorigin = -3;
    a.yorigin = 7;
    a.volume = 0.5f;
    SequenceDesc b;
    b.name = "twin";
    GameDataWriter w;
    // The unnamed first record moves the twins to slots 1 and 2. A lookup that returns 1 thus
    // shows that the lower slot wins, and cannot be mistaken for a default of 0.
    WriteSequences(w, {SequenceDesc{}, a, b});
    ASSERT_TRUE(Load(w)) << m_output;
    EXPECT_EQ(Sequence_FindIndexByName("twin"), 1);
    // Names are compared with regard to case, and -1 means not found.
    EXPECT_EQ(Sequence_FindIndexByName("Twin"), -1);
    EXPECT_STREQ(Sequence_GetName(2), "twin");
    // Slot 0 holds a sequence without a name and slot 3 lies past the end. Both give null, so a
    // null name does not tell whether the sequence exists.
    EXPECT_EQ(Sequence_GetName(0), nullptr);
    EXPECT_EQ(Sequence_GetName(3), nullptr);
    EXPECT_FALSE(Sequence_Exists(-1));
    const CSequence* s = SequenceManager::GetSequence(1);
    EXPECT_EQ(s->index, 1);
    EXPECT_EQ(s->loopmode, 2);
    EXPECT_EQ(s->playbackSpeed, 12.5f);
    EXPECT_EQ(s->playbackSpeedType, 1);
    EXPECT_EQ(s->length, 40.0f);
    // The origins are given as whole numbers in the descriptor and read back as floats.
    EXPECT_EQ(s->xorigin, -3.0f);
    EXPECT_EQ(s->yorigin, 7.0f);
    EXPECT_EQ(s->volume, 0.5f);
}

TEST_F(SequenceRecords, TrackRecordsBuildTheTreeNewestFirst)
{
    TrackDesc group = Track("GroupTrack", "group");
    group.builtinName = 14;
    group.traits = 1;
    group.creationTrack = true;
    group.children = {Track("GraphicTrack", "A"), Track("GraphicTrack", "B")};
    // Kind 0 carries the id of the linked track, kind 2 is what makes the track report itself as
    // disabled, and kind 9 is unknown.
    group.tags = {TrackTagDesc{0, 7}, TrackTagDesc{2}, TrackTagDesc{9}};
    SequenceDesc s;
    s.tracks = {Track("BoolTrack", "first"), group, Track("TextTrack", "last")};
    CSequence* sequence = LoadOne(s);
    ASSERT_NE(sequence, nullptr);
    // Each record is put at the head of the list as it is read, so the order of the data comes
    // back reversed, for sub-tracks as well.
    EXPECT_EQ(TrackNames(sequence->tracks), (std::vector<std::string>{"last", "group", "first"}));
    // The group is the middle one of three records, so it is second in either direction.
    CSequenceBaseTrack* read = sequence->tracks->next;
    EXPECT_EQ(TrackNames(read->subTracks), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(read->subTracks->parent, read);
    EXPECT_EQ(read->type, SEQUENCE_TRACK_GROUP);
    EXPECT_EQ(read->builtinName, 14);
    EXPECT_EQ(read->traits, 1);
    EXPECT_TRUE(read->isCreationTrack);
    EXPECT_FALSE(read->IsEnabled());
    ASSERT_NE(read->tags, nullptr);
    EXPECT_EQ(read->tags->Count(), 2); // the unknown kind 9 makes nothing
    // The tag keeps the number 7 just as the record gave it; nothing in this test resolves it to a
    // track.
    EXPECT_EQ(static_cast<TagLink*>(*read->tags->FindValue(TRACK_TAG_LINK))->linkedTrackId, 7);
}

TEST_F(SequenceRecords, KeysOfEachTrackType)
{
    TrackDesc graphic = Track("GraphicTrack");
    // Two collisions with opposite outcomes: between keyframes on the same frame the first wins,
    // so sprite 4 stays and 5 is dropped, but between keys on the same channel of one keyframe the
    // last wins, so 8 replaces 6.
    graphic.keyframes = {Keyframe(0.0f, {Key(0, {KeyField::Int(4)})}), Keyframe(0.0f, {Key(0, {KeyField::Int(5)})}),
                         Keyframe(2.0f, {Key(0, {KeyField::Int(6)}), Key(0, {KeyField::Int(8)})})};
    TrackDesc text = Track("TextTrack");
    // The fields of a text key are, in order, the text, the wrap flag, the alignment and the font
    // index.
    text.keyframes = {Keyframe(1.0f, {Key(0, {KeyField::Text("hi"), KeyField::Int(2), KeyField::Int(0x0102),
                                              KeyField::Int(3)}),
                                      Key(1, {KeyField::Text(std::nullopt), KeyField::Int(1), KeyField::Int(0),
                                              KeyField::Int(-1)})})};
    TrackDesc audio = Track("AudioTrack");
    audio.keyframes = {Keyframe(0.0f, {Key(0, {KeyField::Int(3), KeyField::Int(-1), KeyField::Int(1)})})};
    TrackDesc boolean = Track("BoolTrack");
    // 0x100 is not zero and still loads as false, while 0x101 loads as true: the bit above the low
    // byte does not count.
    boolean.keyframes = {Keyframe(0.0f, {Key(0, {KeyField::Int(0x100)})}), Keyframe(1.0f, {Key(0, {KeyField::Int(0x101)})})};
    SequenceDesc s;
    s.tracks = {graphic, text, audio, boolean};
    CSequence* sequence = LoadOne(s);
    ASSERT_NE(sequence, nullptr);
    // The list runs newest first, so the tracks come back as bool, audio, text, graphic, the
    // reverse of how they were written.
    CSequenceBaseTrack* b = sequence->tracks;
    CSequenceBaseTrack* a = b->next;
    CSequenceBaseTrack* t = a->next;
    CSequenceBaseTrack* g = t->next;

    const IKeyframeStore& graphics = *g->GetKeyframeStore();
    ASSERT_EQ(graphics.count, 2); // the second keyframe at 0 is refused
    EXPECT_EQ(static_cast<CGraphicTrackKey*>(graphics.At(0)->FirstKey())->spriteIndex, 4);
    EXPECT_EQ(static_cast<CGraphicTrackKey*>(graphics.At(1)->Key(0))->spriteIndex, 8); // the later of one channel

    const KeyframeBase* texts = t->GetKeyframeStore()->At(0);
    const auto* hi = static_cast<CTextTrackKey*>(texts->Key(0));
    EXPECT_STREQ(hi->text, "hi");
    EXPECT_FALSE(hi->wrap); // only exactly 1 wraps
    EXPECT_EQ(hi->alignment, 0x0102);
    EXPECT_EQ(hi->fontIndex, 3);
    const auto* none = static_cast<CTextTrackKey*>(texts->Key(1));
    // A text missing from the record stays null and does not become an empty string.
    EXPECT_EQ(none->text, nullptr);
    EXPECT_TRUE(none->wrap);

    const auto* sound = static_cast<CAudioTrackKey*>(a->GetKeyframeStore()->At(0)->FirstKey());
    EXPECT_EQ(sound->soundIndex, 3);
    EXPECT_EQ(sound->emitterIndex, -1);
    EXPECT_EQ(sound->playbackMode, 1);

    EXPECT_FALSE(static_cast<CBoolTrackKey*>(b->GetKeyframeStore()->At(0)->FirstKey())->value);
    EXPECT_TRUE(static_cast<CBoolTrackKey*>(b->GetKeyframeStore()->At(1)->FirstKey())->value);
}

TEST_F(SequenceRecords, CurvesOfTracksAndKeys)
{
    TrackDesc real = Track("RealTrack", "position");
    real.interpolation = 1;
    // Only the "VrAnimCurve" resource turns into a curve owned by the track. The other type is
    // skipped, which is why ownedCurveCount is 1 below.
    real.resources = {TrackResourceDesc{"VrAnimCurve", Curve(std::nullopt, 0, 16, {{0, 1}, {1, 2}})},
                      TrackResourceDesc{"Other", std::nullopt}};
    // The fields of a real key are its value, the embedded flag and a curve table index. This key
    // brings its own curve and so has index -1; the next one names slot 0 instead.
    KeyDesc embedded = Key(0, {KeyField::Float(0.0f), KeyField::Int(1), KeyField::Int(-1)});
    embedded.embedded = Curve(std::nullopt, 2, 8, {{0, 0}, {0.5f, 4}, {1, 2}});
    const KeyDesc byIndex = Key(0, {KeyField::Float(3.0f), KeyField::Int(0), KeyField::Int(0)});
    real.keyframes = {Keyframe(0.0f, {embedded}, 10.0f), Keyframe(20.0f, {byIndex}, 1.0f)};
    SequenceDesc s;
    s.length = 30.0f;
    s.tracks = {real};
    GameDataWriter w;
    WriteAnimCurves(w, {Curve(std::string("ease"), 0, 16, {{0, 0}, {1, 10}})});
    WriteSequences(w, {s});
    ASSERT_TRUE(Load(w)) << m_output;

    // The chunk's curve takes slot 0, the track's own curve the next one.
    EXPECT_EQ(AnimCurve_FindIndexByName("ease"), 0);
    EXPECT_EQ(AnimCurve_FindIndexByName("Ease"), -1);
    EXPECT_TRUE(AnimCurveManager::GetCurve(0)->fromGameData);
    auto* track = static_cast<CSequenceParameterTrack*>(SequenceManager::GetSequence(0)->tracks);
    EXPECT_EQ(track->interpolation, 1);
    ASSERT_EQ(track->ownedCurveCount, 1);
    EXPECT_EQ(track->ownedCurves[0]->index, 1);
    EXPECT_EQ(AnimCurveManager::GetCurve(1), track->ownedCurves[0]);

    const auto* key = static_cast<CRealTrackKey*>(track->keyframes->At(0)->FirstKey());
    ASSERT_NE(key->embeddedCurve, nullptr);
    // An embedded curve belongs to its key and has no slot in the curve table, hence the index -1.
    EXPECT_EQ(key->embeddedCurve->index, -1);
    EXPECT_EQ(key->curveEmbedded, 1);
    CAnimCurveChannel* channel = key->embeddedCurve->channels[0];
    EXPECT_EQ(channel->type, ANIMCURVE_BEZIER);
    EXPECT_EQ(channel->iterations, 8);
    EXPECT_EQ(channel->sampleCount, 0); // built on first use
    // This call makes the channel build its samples, so the count can be checked only afterwards.
    EXPECT_EQ(channel->Evaluate(0.0f), 0.0f);
    // Three points make two segments; with 8 iterations that gives 2 * 8 * 2 + 1 = 33 samples.
    EXPECT_EQ(channel->sampleCount, 2 * 8 * 2 + 1);

    // Each key's curve spans the key: the embedded one frames 0 to 10, the
    // table's "ease" (0 to 10) frames 20 to 21; linear in between.
    EXPECT_EQ(static_cast<CRealTrackKey*>(track->keyframes->At(1)->FirstKey())->curve, 0);
    ParameterValue value;
    // Frame 10 is the end of the embedded curve, at 2. Frame 15 is halfway from that 2 to the 0 at
    // which "ease" starts, giving 1. Frame 20.5 is halfway through "ease", giving 5, and frame 25
    // lies past the last key, which holds its final 10. The second key's own value of 3 shows up
    // nowhere, because its curve takes precedence.
    for (const auto& [head, expected] : std::vector<std::pair<float, float>>{
             {0.0f, 0.0f}, {10.0f, 2.0f}, {15.0f, 1.0f}, {20.5f, 5.0f}, {25.0f, 10.0f}})
    {
        ASSERT_TRUE(track->EvaluateChannel(0, head, 30.0f, &value)) << head;
        EXPECT_FLOAT_EQ(value.real, expected) << head;
    }
}

TEST_F(SequenceRecords, EventFunctionsAndMomentScriptsBecomeMethods)
{
    ::testing::internal::CaptureStdout();
    // Registers the functions that abs and round are resolved against, so it has to run before the
    // load. Its printed output is captured to keep it out of the test log.
    InitTSLFunctions();
    ::testing::internal::GetCapturedStdout();
    SequenceDesc s;
    s.eventFunctions = {EventFunctionDesc{3, std::string("abs")}, EventFunctionDesc{-1, std::string("floor")},
                        EventFunctionDesc{0, std::string("")}, EventFunctionDesc{1, std::string("no_such_script")}};
    s.moments = {MomentAt(1.0f, std::string("round")), MomentAt(2.0f), MomentAt(3.0f, std::string("nope"))};
    CSequence* sequence = LoadOne(s);
    ASSERT_NE(sequence, nullptr);
    // The two numbers differ: the count reports 3 while the map holds a single entry, so one must
    // not be used as the size of the other.
    EXPECT_EQ(sequence->eventFunctionCount, 3);
    EXPECT_EQ(sequence->eventFunctions.Count(), 1);
    // Event functions become members only in this step, so the members are read after it.
    ASSERT_TRUE(Sequence_BindEventFunctions());
    EXPECT_TRUE(JS_IsMethodValue(sequence->FindMemberByName("event_step")));
    EXPECT_EQ(sequence->FindMemberByName("event_destroy")->real, -1.0);
    EXPECT_EQ(sequence->FindMemberByName("event_broadcast_message")->real, -1.0);
    const IKeyframeStore& moments = *sequence->momentKeyframes;
    ASSERT_EQ(moments.count, 3);
    auto* bound = static_cast<CMomentEventKey*>(moments.At(0)->FirstKey());
    EXPECT_TRUE(JS_IsMethodValue(bound->FindMemberByName("event")));
    EXPECT_EQ(bound->scriptName, nullptr); // freed once resolved
    // A moment without a script and one whose script does not exist end up alike, with event at -1
    // and no script name left.
    for (int32_t i : {1, 2})
    {
        auto* key = static_cast<CMomentEventKey*>(moments.At(i)->FirstKey());
        EXPECT_EQ(key->FindMemberByName("event")->real, -1.0) << i;
        EXPECT_EQ(key->scriptName, nullptr) << i;
    }
}

TEST_F(SequenceRecords, TimelinesKeepTheirSlotsNamesAndMoments)
{
    // With game code present each moment gets the code entry it names.
    CodeTableEntry entry{"tsl_Timeline_test", nullptr, nullptr};
    GameModuleDescriptor module;
    module.codeTable = &entry;
    module.codeCount = 1;
    // The module is a local variable, so the old pointer must be back in place before any ASSERT
    // can leave the test. For the same reason the result of Load is kept and checked only after
    // the restore.
    GameModuleDescriptor* const previous = g_pGameModule;
    g_pGameModule = &module;
    GameDataWriter w;
    // The missing middle record still takes slot 1, so the count is 3 while only two timelines
    // exist.
    WriteTimelines(w, {TimelineDesc{std::string("tl_intro"), {{0, 7}, {30, 9}}}, std::nullopt,
                       TimelineDesc{std::nullopt, {}}});
    const bool loaded = Load(w);
    g_pGameModule = previous;
    ASSERT_TRUE(loaded) << m_output;
    EXPECT_EQ(TimeLine_Count(), 3);
    EXPECT_EQ(TimeLine_CountExisting(), 2);
    EXPECT_EQ(TimeLine_Find("tl_intro"), 0);
    // An empty slot gives a placeholder name and not null, unlike Sequence_GetName, so the name is
    // no test of existence.
    EXPECT_STREQ(TimeLine_Name(1), "<undefined>");
    EXPECT_FALSE(TimeLine_Exists(1));
    const CTimeLine* intro = TimeLine_Data(0);
    ASSERT_EQ(intro->GetMomentCount(), 2);
    EXPECT_EQ(intro->GetMomentTime(1), 30);
    ASSERT_NE(intro->GetMomentEvent(1), 0u);
    // A moment's event value can stand for a script or for a code entry, so the kind is checked
    // before it is read as an event.
    EXPECT_FALSE(TimeLineCode_IsScript(intro->GetMomentEvent(1)));
    // The table has a single entry, yet the indices are 7 and 9: m_index is the number from the
    // record, not a position in the table.
    EXPECT_EQ(TimeLineCode_Event(intro->GetMomentEvent(0))->m_pCode->m_index, 7);
    EXPECT_EQ(TimeLineCode_Event(intro->GetMomentEvent(1))->m_pCode->m_index, 9);
    EXPECT_EQ(TimeLine_Data(2)->GetMomentCount(), 0);
    // Moments refer to code entries, so the timelines are reset before the code is freed.
    TimeLine_Init();
    Code_FreeAll();
}

// The sample that seeds the fuzz target loads whole: tracks of every type.
TEST_F(SequenceRecords, TheSampleFileLoadsWhole)
{
    ASSERT_TRUE(Load(SampleAnimation())) << m_output;
    EXPECT_EQ(AnimCurve_FindIndexByName("crv_ease"), 0);
    const CSequence* sequence = SequenceManager::FindSequenceByName("seq_seed");
    ASSERT_NE(sequence, nullptr);
    std::vector<int32_t> types;
    for (CSequenceBaseTrack* t = sequence->tracks; t != nullptr; t = t->next)
        types.push_back(t->type);
    // This list is the reverse of the order of the records, so a track appended to the sample
    // belongs at the front here.
    EXPECT_EQ(types, (std::vector<int32_t>{SEQUENCE_TRACK_PARTICLE, SEQUENCE_TRACK_INSTANCE,
                                           SEQUENCE_TRACK_SPRITE_FRAMES, SEQUENCE_TRACK_SEQUENCE,
                                           SEQUENCE_TRACK_STRING, SEQUENCE_TRACK_BOOL, SEQUENCE_TRACK_GROUP}));
    EXPECT_EQ(sequence->momentKeyframes->At(1)->frame, 30.0f);
    // Its record sets disabled, which loading does not apply.
    EXPECT_FALSE(sequence->momentKeyframes->At(1)->disabled);
    EXPECT_TRUE(TimeLine_Exists(2));
}
} // namespace

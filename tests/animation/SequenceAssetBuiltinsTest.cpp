// The sequence builtins: lookups by object, name and slot, the setters'
// clamping, the track and keyframe views as plain values, and the
// protection of sequences that came with the game.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "base/memory/VMString.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/animation/SequenceBuiltinCall.h"

#include <string>

namespace
{
using namespace seqcall;

// The fixture's sequence takes slot 0 in each test, so the next sequence created gets slot 1.
// Several tests rely on these numbers.
class SequenceAssetBuiltins : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_sequence = seqbuild::NewSequence(60.0f);
        m_sequence->name = VM_StrDup("seq_intro");
    }

    // The two out parameters are required by the call but not used. Comparing the returned count
    // before and after a call shows whether it left a map behind.
    int32_t LiveMaps()
    {
        int32_t highest = 0;
        int32_t length = 0;
        return DsMap_CountInfo(&highest, &length);
    }

    CSequence* m_sequence = nullptr;
};

// The value under key in the map, as a number or (for strings) its text.
std::string MapText(int32_t map, const char* key)
{
    TestValue k = Str(key);
    const DsMapEntry* entry = DsMap_Get(map)->Find(k.get());
    // A missing key gets a marker of its own, so it can't be mistaken for a key whose text is
    // empty, as the "text" entry of a fresh text key is.
    if (entry == nullptr)
        return "<none>";
    if (RValue_GetKind(&entry->value) == VALUE_STRING)
        return RValue_GetStringText(&entry->value);
    // std::to_string prints a double with six decimals, so 4 becomes "4.000000". The expected
    // strings below are written in that form.
    return std::to_string(entry->value.real);
}

TEST_F(SequenceAssetBuiltins, GetFindsByObjectSlotAndExactName)
{
    EXPECT_EQ(ObjectOf(Call("sequence_get", {Str("seq_intro")})), m_sequence);
    EXPECT_EQ(ObjectOf(Call("sequence_get", {Num(m_sequence->index)})), m_sequence);
    EXPECT_EQ(ObjectOf(Call("sequence_get", {Object(m_sequence)})), m_sequence);
    // Sequence names must match in case. An unknown name and an empty slot raise the same error,
    // while a call without arguments has its own.
    EXPECT_EQ(Error("sequence_get", {Str("SEQ_intro")}), "sequence_get() - specified sequence not valid");
    EXPECT_EQ(Error("sequence_get", {Num(5)}), "sequence_get() - specified sequence not valid");
    EXPECT_EQ(Error("sequence_get", {}), "sequence_get() - requires a sequence ID");
}

TEST_F(SequenceAssetBuiltins, SettersStoreTheirValuesClampedAsTheyAsk)
{
    struct Case
    {
        const char* builtin;
        double value;
        const char* getter;
        double stored;
    };
    // Lengths lose their fraction, so 12.7 is stored as 12, while a speed keeps it, so 24.5 stays
    // 24.5. Negative values of either become 0.
    const Case cases[] = {
        {"sequence_length", 12.7, "sequence_get_length", 12.0},
        {"sequence_length", -3.0, "sequence_get_length", 0.0},
        {"sequence_fps", 24.5, "sequence_get_fps", 24.5},
        {"sequence_fps", -2.0, "sequence_get_fps", 0.0},
        // Unlike the "loopmode" property, the builtin takes any mode.
        {"sequence_loopmode", 7.0, "sequence_get_loopmode", 7.0},
    };
    for (const Case& c : cases)
    {
        // The setter returns -1 even when it has stored the value, so its result says nothing
        // about success and the getter has to confirm it.
        EXPECT_EQ(Real(c.builtin, {Num(m_sequence->index), Num(c.value)}), -1.0) << c.builtin;
        EXPECT_EQ(Real(c.getter, {Num(m_sequence->index)}), c.stored) << c.builtin << " " << c.value;
    }
    // The sequence is renamed through its object and then looked up by the new name, which shows
    // that name lookups see the change.
    Call("sequence_name", {Object(m_sequence), Str("seq_outro")});
    EXPECT_STREQ(RValue_GetStringText(Call("sequence_get_name", {Str("seq_outro")}).get()), "seq_outro");
    EXPECT_EQ(Error("sequence_length", {Num(0)}), "sequence_length() - wrong number of arguments");
}

TEST_F(SequenceAssetBuiltins, GettersOfNothingGiveMinusOneAndANamelessSequenceTheEmptyString)
{
    CSequence* nameless = SequenceManager::CreateSequence();
    EXPECT_STREQ(RValue_GetStringText(Call("sequence_get_name", {Object(nameless)}).get()), "");
    // Where sequence_get raises an error for an unknown sequence, the getters return -1. The empty
    // string above is therefore a real answer: the sequence exists but has no name.
    EXPECT_EQ(Real("sequence_get_name", {Num(9)}), -1.0);
    EXPECT_EQ(Real("sequence_get_length", {Str("seq_none")}), -1.0);
    EXPECT_EQ(Real("sequence_get_tracks", {Num(9)}), -1.0);
}

TEST_F(SequenceAssetBuiltins, ExistsLooksAtObjectsAndSlotsOnly)
{
    CSequence* made = SequenceManager::CreateSequence();
    EXPECT_EQ(Real("sequence_exists", {Object(made)}), 1.0);
    EXPECT_EQ(Real("sequence_exists", {Num(made->index)}), 1.0);
    EXPECT_EQ(Real("sequence_exists", {Num(7)}), 0.0);
    // Being an object is not enough: one of another class, here a curve channel, counts as no
    // sequence.
    EXPECT_EQ(Real("sequence_exists", {Object(new CAnimCurveChannel())}), 0.0);
    Call("sequence_destroy", {Object(made)});
    EXPECT_EQ(Real("sequence_exists", {Object(made)}), 0.0);
}

TEST_F(SequenceAssetBuiltins, CreatedSequencesCanBeDestroyedAndLoadedOnesCannot)
{
    const TestValue made = Call("sequence_create", {});
    auto* sequence = static_cast<CSequence*>(ObjectOf(made));
    ASSERT_NE(sequence, nullptr);
    // Slot 0 is held by the fixture's sequence, so the first one a script creates gets slot 1.
    EXPECT_EQ(sequence->index, 1);
    Call("sequence_destroy", {Num(1)});
    EXPECT_EQ(SequenceManager::GetSequence(1), nullptr);
    // The freed slot is taken again.
    EXPECT_EQ(static_cast<CSequence*>(ObjectOf(Call("sequence_create", {})))->index, 1);

    // Nothing is loaded from game data here. Setting the flag by hand is enough to turn on the
    // protection, and the sequence must still be in slot 0 after the refused call.
    m_sequence->fromGameData = true;
    EXPECT_EQ(Error("sequence_destroy", {Str("seq_intro")}),
              "sequence_destroy() - can't delete a sequence created in the IDE");
    EXPECT_EQ(SequenceManager::GetSequence(0), m_sequence);
    EXPECT_EQ(Error("sequence_destroy", {Num(8)}), "sequence_destroy() - specified sequence not valid");
    EXPECT_EQ(Error("sequence_destroy", {}), "sequence_destroy() - requires a sequence ID or object");
}

TEST_F(SequenceAssetBuiltins, TracksReadAsIdsNamesTypesAndCurves)
{
    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    CSequenceBaseTrack* real = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    CSequenceBaseTrack* child = SequenceTrack_Create(SEQUENCE_TRACK_BOOL);
    group->name = VM_StrDup("group");
    // The real track is added first and the group second, yet the list below starts with the
    // group: tracks read back with the latest added first. The child is missing from that list
    // because it belongs to the group.
    m_sequence->AddTrack(real);
    m_sequence->AddTrack(group);
    group->AddSubTrack(child);
    for (int i = 0; i < 3; ++i)
        real->AddOwnedCurve(AnimCurveManager::CreateCurve());

    EXPECT_EQ(Reals(Call("sequence_get_tracks", {Object(m_sequence)})),
              (std::vector<double>{double(group->id), double(real->id)}));
    EXPECT_EQ(Reals(Call("sequence_track_get_tracks", {Num(group->id)})), (std::vector<double>{double(child->id)}));
    // A track id that doesn't exist gives the number 0 here rather than an array, whereas the type
    // getter answers -1 for it.
    EXPECT_EQ(Real("sequence_track_get_tracks", {Num(-77)}), 0.0);
    EXPECT_EQ(Real("sequence_track_get_numkeyframes", {Object(group)}), 0.0);
    // Curves keep the order in which they were added, unlike tracks. Their indices are 0, 1 and 2
    // because no other curve was made before them.
    EXPECT_EQ(Reals(Call("sequence_track_get_animcurves", {Num(real->id)})), (std::vector<double>{0, 1, 2}));
    EXPECT_STREQ(RValue_GetStringText(Call("sequence_track_get_name", {Num(group->id)}).get()), "group");
    EXPECT_STREQ(RValue_GetStringText(Call("sequence_track_get_name", {Num(real->id)}).get()), "");
    EXPECT_EQ(Real("sequence_track_get_type", {Num(real->id)}), 3.0);
    EXPECT_EQ(Real("sequence_track_get_type", {Num(-77)}), -1.0);
}

TEST_F(SequenceAssetBuiltins, KeyframeMapsDescribeTheFirstKeyOfEachType)
{
    CSequenceBaseTrack* strings = SequenceTrack_Create(SEQUENCE_TRACK_STRING);
    auto* text = new CStringTrackKey();
    text->value = VM_StrDup("hello");
    // The last argument marks the key as stretched. The map reports it as "stretch" 1, next to key
    // 4 and length 2.
    seqbuild::AddKey(strings, 4.0f, 2.0f, text, true);

    CSequenceBaseTrack* reals = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    CAnimCurve* tableCurve = AnimCurveManager::CreateCurve();
    auto* curved = new CRealTrackKey();
    // The key holds the curve's index in the curve table, not a pointer. The map passes that
    // number on as curve_index, and a key without a curve reports -1 there.
    curved->curve = tableCurve->index;
    seqbuild::AddKey(reals, 0.0f, 1.0f, curved);
    auto* plain = new CRealTrackKey();
    plain->value = 2.5f;
    seqbuild::AddKey(reals, 5.0f, 1.0f, plain);

    CSequenceBaseTrack* texts = SequenceTrack_Create(SEQUENCE_TRACK_TEXT);
    auto* label = new CTextTrackKey();
    // Both alignments share one number: the low byte is horizontal and the next byte vertical.
    // 0x0201 therefore splits into alignmentH 1 and alignmentV 2.
    label->alignment = 0x0201;
    label->wrap = true;
    seqbuild::AddKey(texts, 0.0f, 1.0f, label);

    CSequenceBaseTrack* colours = SequenceTrack_Create(SEQUENCE_TRACK_COLOUR);
    seqbuild::AddKey(colours, 0.0f, 1.0f, new CColorTrackKey());

    const int32_t s = static_cast<int32_t>(Real("sequence_track_get_keyframe", {Num(strings->id), Num(0)}));
    ASSERT_GE(s, 0);
    EXPECT_EQ(MapText(s, "key"), "4.000000");
    EXPECT_EQ(MapText(s, "length"), "2.000000");
    EXPECT_EQ(MapText(s, "stretch"), "1.000000");
    EXPECT_EQ(MapText(s, "disabled"), "0.000000");
    EXPECT_EQ(MapText(s, "value"), "hello");

    const int32_t c = static_cast<int32_t>(Real("sequence_track_get_keyframe", {Num(reals->id), Num(0)}));
    EXPECT_EQ(MapText(c, "curve_index"), std::to_string(double(tableCurve->index)));
    const int32_t p = static_cast<int32_t>(Real("sequence_track_get_keyframe", {Num(reals->id), Num(1)}));
    EXPECT_EQ(MapText(p, "value"), "2.500000");
    EXPECT_EQ(MapText(p, "curve_index"), "-1.000000");

    const int32_t t = static_cast<int32_t>(Real("sequence_track_get_keyframe", {Object(texts), Num(0)}));
    EXPECT_EQ(MapText(t, "text"), "");
    EXPECT_EQ(MapText(t, "wrap"), "1.000000");
    EXPECT_EQ(MapText(t, "alignmentV"), "2.000000");
    EXPECT_EQ(MapText(t, "alignmentH"), "1.000000");

    const int32_t k = static_cast<int32_t>(Real("sequence_track_get_keyframe", {Object(colours), Num(0)}));
    // A new colour key has all 32 bits set. The value must be read as unsigned to give 4294967295,
    // since as a signed number it would be -1.
    EXPECT_EQ(MapText(k, "value"), "4294967295.000000");
    // Each successful call makes a new map that belongs to the caller, so the test destroys all
    // five itself.
    for (int32_t map : {s, c, p, t, k})
        DsMap_DestroyIndex(map);

    // Out of range on either side: -1 and no map made.
    const int32_t before = LiveMaps();
    EXPECT_EQ(Real("sequence_track_get_keyframe", {Num(reals->id), Num(-1)}), -1.0);
    // The track has two keys, at indices 0 and 1, so 2 is the first index past the end. The group
    // track below has none, so even 0 is out of range.
    EXPECT_EQ(Real("sequence_track_get_keyframe", {Num(reals->id), Num(2)}), -1.0);
    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    EXPECT_EQ(Real("sequence_track_get_keyframe", {Num(group->id), Num(0)}), -1.0);
    EXPECT_EQ(LiveMaps(), before);
}

TEST_F(SequenceAssetBuiltins, ObjectsAreCollectedOnceThroughNestedSequences)
{
    CSequence* nested = seqbuild::NewSequence(10.0f);
    nested->AddTrack(seqbuild::InstanceTrack(9, {0.0f}));
    nested->AddTrack(seqbuild::InstanceTrack(3, {0.0f}));
    nested->AddTrack(seqbuild::SequenceTrack(m_sequence, 0.0f, 5.0f)); // a loop back is entered once
    m_sequence->AddTrack(seqbuild::SequenceTrack(nested, 0.0f, 10.0f));
    // Object 3 appears in two keys here and again in the nested sequence, but it may be listed
    // just once.
    m_sequence->AddTrack(seqbuild::InstanceTrack(3, {0.0f, 4.0f}));
    m_sequence->AddTrack(seqbuild::InstanceTrack(7, {2.0f}));
    // Tracks are walked from the latest added: 7, then 3, then the nested sequence. Inside that,
    // the way back to the outer sequence adds nothing, 3 is already known and 9 is new, which
    // gives 7, 3, 9.
    EXPECT_EQ(Reals(Call("sequence_get_objects", {Object(m_sequence)})), (std::vector<double>{7, 3, 9}));

    // Clip-mask parts count, mask before subject; keys of no object do not.
    auto* clip = static_cast<CSequenceClipMaskTrack*>(SequenceTrack_Create(SEQUENCE_TRACK_CLIPMASK));
    clip->mask = seqbuild::InstanceTrack(4, {0.0f});
    clip->subject = seqbuild::InstanceTrack(-1, {0.0f});
    // The subject's own key names no object and is skipped, but the tracks below it are still
    // visited. That is how 2 follows the mask's 4 in the result.
    clip->subject->AddSubTrack(seqbuild::InstanceTrack(2, {0.0f}));
    CSequence* masked = seqbuild::NewSequence(10.0f);
    masked->AddTrack(clip);
    EXPECT_EQ(Reals(Call("sequence_get_objects", {Object(masked)})), (std::vector<double>{4, 2}));
}

TEST_F(SequenceAssetBuiltins, OverrideNeedsASequenceInstance)
{
    // A sequence is not accepted in place of a running instance of one, even though it is a valid
    // object.
    EXPECT_EQ(Error("sequence_instance_override_object", {Object(m_sequence), Num(1), Num(2)}),
              "sequence_instance_override_object() - specified sequence instance is not valid");
    // The argument count is checked before the instance: 1 is no instance either, yet the error is
    // about the number of arguments.
    EXPECT_EQ(Error("sequence_instance_override_object", {Num(1), Num(2)}),
              "sequence_instance_override_object() - wrong number of arguments");
}
} // namespace

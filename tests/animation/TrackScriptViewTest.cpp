// Scripts building sequence parts by hand: the constructor builtins, the
// properties of tracks, keyframe stores, keyframes and keyframe data read
// and written through bytecode, with their conversions and refusals.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/ParameterTrack.h"
#include "base/console/Console.h"
#include "runtime/objects/BuiltinStruct.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/animation/SequenceBuiltinCall.h"
#include "tests/animation/SequenceScript.h"
#include "tests/runtime/BytecodeBlock.h"
#include "tests/support/CapturingConsole.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
using seqscript::Read;
using seqscript::ReadAt;
using seqscript::Write;

// Every test here works on objects made through the script constructors, so the fixture gives each
// one registered builtins, prototypes built under its own variable tables and an empty set of
// sequence objects. The New helpers cast without checking, so the type passed must be one the
// builtin accepts, and a further cast in a test must match that type.
class TrackScriptView : public BytecodeTest
{
protected:
    // The classes' prototypes name their properties by the variable ids
    // of the tables in force when they were built: they are built again
    // under this fixture's tables, and again after it.
    void SetUp() override
    {
        // The base set-up comes first because the prototypes have to be rebuilt under the tables
        // it puts in force. Forgetting them afterwards drops those built under earlier tables.
        BytecodeTest::SetUp();
        BuiltinStruct_ForgetPrototypes();
        seqscript::RegisterSequenceBuiltins();
        Sequence_FreeAll();
    }

    void TearDown() override
    {
        // The objects go while this fixture's tables still stand. The prototypes are forgotten
        // last, after the base tear-down, so that none carrying this fixture's variable ids
        // reaches the next test.
        Sequence_FreeAll();
        BytecodeTest::TearDown();
        BuiltinStruct_ForgetPrototypes();
    }

    // Passes the type to the constructor builtin as its single argument and takes the object out
    // of the returned value. The result is only a base pointer, and the caller decides the class.
    static ZqObjectBase* Made(const char* builtin, int32_t type)
    {
        return seqcall::ObjectOf(seqscript::Call(builtin, Num(type)));
    }
    static CSequenceBaseTrack* NewTrack(int32_t type)
    {
        return static_cast<CSequenceBaseTrack*>(Made("sequence_track_new", type));
    }
    static KeyframeBase* NewKeyframe(int32_t type)
    {
        return static_cast<KeyframeBase*>(Made("sequence_keyframe_new", type));
    }
    static CTrackKeyBase* NewKey(int32_t type)
    {
        return static_cast<CTrackKeyBase*>(Made("sequence_keyframedata_new", type));
    }
    // Takes the real member without looking at the value's kind. Properties that read back as
    // int32, such as traits and alignmentV, have to be checked through v32 instead.
    static double Real(ZqObjectBase* object, const char* name) { return Read(object, name)->real; }
    // Returns a std::string, so the text does not depend on how long the TestValue lives.
    static std::string Text(const TestValue& value) { return RValue_GetStringText(value.get()); }
};

// The type number picks the class: real and clip mask tracks get classes of their own, while a
// graphic track is a plain SequenceTrack without their extra properties. The three constructors do
// not accept the same numbers: 16 is refused for a track but makes keyframe data.
TEST_F(TrackScriptView, ConstructorsMakeTheClassOfTheirType)
{
    CSequenceBaseTrack* real = NewTrack(SEQUENCE_TRACK_REAL);
    // Stops the test here, since the checks below dereference the pointer.
    ASSERT_NE(real, nullptr);
    EXPECT_STREQ(real->m_pClassName, "SequenceRealTrack");
    EXPECT_TRUE(seqcall::HasProperty(real, "interpolation"));
    EXPECT_EQ(Real(real, "interpolation"), 0.0);
    // The constructor also makes the track findable by its id, which is what a link tag needs to
    // reach its source.
    EXPECT_EQ(SequenceTrack_FindById(real->id), real);
    CSequenceBaseTrack* graphic = NewTrack(SEQUENCE_TRACK_GRAPHIC);
    EXPECT_STREQ(graphic->m_pClassName, "SequenceTrack");
    EXPECT_FALSE(seqcall::HasProperty(graphic, "interpolation"));
    EXPECT_FALSE(seqcall::HasProperty(graphic, "mask"));
    EXPECT_EQ(graphic->parent, nullptr);
    // A typed track's store is its keyframes, empty.
    EXPECT_EQ(Read(graphic, "keyframes")->pArray->Length(), 0);
    EXPECT_STREQ(NewTrack(SEQUENCE_TRACK_CLIPMASK)->m_pClassName, "SequenceClipMaskTrack");

    CTrackKeyBase* particle = NewKey(SEQUENCE_TRACK_PARTICLE);
    EXPECT_STREQ(particle->m_pClassName, "SequenceParticleKeyframeData");
    // Both start at -1 and not 0, because 0 is a usable channel number.
    EXPECT_EQ(Real(particle, "particleSystemIndex"), -1.0);
    EXPECT_EQ(Real(particle, "channel"), -1.0);
    EXPECT_STREQ(NewKey(16)->m_pClassName, "SequenceKeyframeData");
    EXPECT_STREQ(NewKey(15)->m_pClassName, "SequenceMessageEventKeyframeData");

    KeyframeBase* keyframe = NewKeyframe(SEQUENCE_TRACK_TEXT);
    EXPECT_STREQ(keyframe->m_pClassName, "SequenceKeyframe");
    EXPECT_EQ(keyframe->channels->Capacity(), 1);
    EXPECT_EQ(Real(keyframe, "frame"), 0.0);
    EXPECT_EQ(Real(keyframe, "stretch"), 0.0);

    struct Refusal
    {
        const char* builtin;
        int32_t type;
        const char* error;
    };
    // Each row is a type that one particular builtin refuses. Track and keyframe both refuse 12,
    // but 16 is listed for the track only and 8 for the keyframe only.
    for (const Refusal& r : {Refusal{"sequence_track_new", 12, "Unsupported track type"},
                             Refusal{"sequence_track_new", 16, "Unsupported track type"},
                             Refusal{"sequence_keyframe_new", 8, "Unsupported keyframe type"},
                             Refusal{"sequence_keyframe_new", 12, "Unsupported keyframe type"},
                             Refusal{"sequence_keyframedata_new", 9, "Unsupported keyframe type"}})
    {
        // Every row runs twice: this call checks the message, and the one below silences the error
        // so that the return value can be looked at.
        EXPECT_EQ(ReportedError([&] { seqscript::Call(r.builtin, Num(r.type)); }), r.error)
            << r.builtin << " " << r.type;
        // The error is the builtin's only effect: it returns -1.
        TestValue result;
        // The result is declared outside the lambda so that the -1 can still be read after the
        // error was raised.
        EXPECT_TRUE(RaisedWhileSilenced([&] { result = seqcall::Call(r.builtin, {Num(r.type)}); }));
        EXPECT_EQ(result->real, -1.0);
    }
    // The argument count must be exactly one: no argument and two arguments are refused alike. The
    // messages spell the builtin names with one underscore less than the names they are called by.
    EXPECT_EQ(seqcall::Error("sequence_track_new", {}), "sequencetrack_new() - requires a type parameter");
    EXPECT_EQ(seqcall::Error("sequence_keyframe_new", {Num(1), Num(1)}),
              "sequencekeyframe_new() - requires a type parameter");
    EXPECT_EQ(seqcall::Error("sequence_keyframedata_new", {}), "sequencekeyframedata_new() - requires a type parameter");
}

// Covers properties that are not plain fields: subType follows the name, visible and enabled are
// shown through the track's state, and tracks is an array view of the linked children.
TEST_F(TrackScriptView, TrackNameTagsAndChildren)
{
    CSequenceBaseTrack* track = NewTrack(SEQUENCE_TRACK_GROUP);
    // Writing the name also sets subType: "position" gives 14 and "IMAGE_INDEX" gives 18. A name
    // that is not recognised, such as "foo", puts it back to 0 and does not keep the previous 18.
    Write(track, "name", Str("position"));
    EXPECT_EQ(Text(Read(track, "name")), "position");
    EXPECT_EQ(Real(track, "subType"), 14.0);
    Write(track, "name", Str("IMAGE_INDEX"));
    EXPECT_EQ(Real(track, "subType"), 18.0);
    Write(track, "name", Str("foo"));
    EXPECT_EQ(Real(track, "subType"), 0.0);
    // The type is still that of a group after three changes of name. Scripts can write neither
    // type nor subType directly.
    EXPECT_EQ(Real(track, "type"), 11.0);
    EXPECT_EQ(ReportedError([&] { Write(track, "type", Num(3)); }), "Unable to set property");
    EXPECT_EQ(ReportedError([&] { Write(track, "subType", Num(3)); }), "Unable to set property");

    Write(track, "traits", Num(1));
    // The real 1 written above comes back as an int32, so the kind is checked before v32 is read.
    const TestValue traits = Read(track, "traits");
    EXPECT_EQ(RValue_GetKind(traits.get()), VALUE_INT32);
    EXPECT_EQ(traits->v32, 1);

    // Invisibility is stored as a tag, so false adds one. The second write, with 0 in place of
    // false, must find the tag there and not add another, which keeps the count at 1.
    Write(track, "visible", Bool(false));
    Write(track, "visible", Num(0));
    EXPECT_EQ(track->tags->Count(), 1);
    EXPECT_TRUE(track->HasTag(TRACK_TAG_INVISIBLE));
    EXPECT_EQ(Real(track, "visible"), 0.0);
    // Making the track visible removes the tag altogether, bringing the count back to 0.
    Write(track, "visible", Num(1));
    EXPECT_EQ(Real(track, "visible"), 1.0);
    EXPECT_EQ(track->tags->Count(), 0);
    Write(track, "enabled", Num(0));
    EXPECT_FALSE(track->IsEnabled());
    EXPECT_EQ(Real(track, "enabled"), 0.0);
    // Without a link tag, linked reads 0 and linkedTrack reads -1 in place of an object.
    EXPECT_EQ(Real(track, "linked"), 0.0);
    EXPECT_EQ(Real(track, "linkedTrack"), -1.0);
    // Group tracks have no store.
    EXPECT_EQ(Real(track, "keyframes"), -1.0);
    EXPECT_EQ(ReportedError([&] { Write(track, "keyframes", seqcall::ArrayOf({})); }), "Track data is corrupted");

    CSequenceBaseTrack* t1 = NewTrack(SEQUENCE_TRACK_BOOL);
    CSequenceBaseTrack* t2 = NewTrack(SEQUENCE_TRACK_STRING);
    // The array becomes a list of children: the first entry is the head, the last is the tail, and
    // each child's parent is set to this track.
    Write(track, "tracks", seqcall::ArrayOf({Object(t1), Object(t2)}));
    EXPECT_EQ(seqcall::Objects(Read(track, "tracks")), (std::vector<ZqObjectBase*>{t1, t2}));
    EXPECT_EQ(track->subTracks, t1);
    EXPECT_EQ(track->lastSubTrack, t2);
    EXPECT_EQ(t1->parent, track);
    EXPECT_EQ(t2->parent, track);
    EXPECT_EQ(ReadAt(track, "tracks", 1)->pObj, t2);
    // With two children the valid indices are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(ReportedError([&] { ReadAt(track, "tracks", 2); }),
              "trying to access index 2 from an array with 2 elements");
    // Entry 0 is a valid track and entry 1 is a number. The children must still be t1 and t2
    // afterwards, so the array has to be checked as a whole before any child is moved.
    EXPECT_EQ(ReportedError([&] { Write(track, "tracks", seqcall::ArrayOf({Object(t2), Num(5)})); }),
              "Entry 1 in array passed to tracks property is not a track");
    EXPECT_EQ(seqcall::Objects(Read(track, "tracks")), (std::vector<ZqObjectBase*>{t1, t2}));
    // Index 0 exists and the value is a track, yet the write is refused: children are replaced
    // only as a whole array.
    EXPECT_EQ(ReportedError([&] { seqcall::Set(track, "tracks", Object(t1), 0); }),
              "Can't currently set an individual element of the tracks property");
}

// The two parts of a clip mask are told apart by track type, and a part that is not set reads -1.
TEST_F(TrackScriptView, ClipMaskPartsAndInterpolation)
{
    auto* clip = static_cast<CSequenceClipMaskTrack*>(NewTrack(SEQUENCE_TRACK_CLIPMASK));
    EXPECT_EQ(Real(clip, "mask"), -1.0);
    CSequenceBaseTrack* mask = NewTrack(SEQUENCE_TRACK_CLIPMASK_MASK);
    CSequenceBaseTrack* subject = NewTrack(SEQUENCE_TRACK_CLIPMASK_SUBJECT);
    Write(clip, "mask", Object(mask));
    Write(clip, "subject", Object(subject));
    EXPECT_EQ(Read(clip, "mask")->pObj, mask);
    EXPECT_EQ(Read(clip, "subject")->pObj, subject);
    // Any other track type is refused, including the mask track when it is offered as the subject.
    // A refusal leaves the part that was set before in place.
    EXPECT_EQ(ReportedError([&] { Write(clip, "mask", Object(NewTrack(SEQUENCE_TRACK_GROUP))); }),
              "Attempting to set mask track to an invalid value");
    EXPECT_EQ(ReportedError([&] { Write(clip, "subject", Object(mask)); }),
              "Attempting to set subject track to an invalid value");
    EXPECT_EQ(clip->mask, mask);
    EXPECT_EQ(clip->subject, subject);

    CSequenceBaseTrack* colour = NewTrack(SEQUENCE_TRACK_COLOUR);
    EXPECT_STREQ(colour->m_pClassName, "SequenceColourTrack");
    Write(colour, "interpolation", Num(1));
    // An interpolation out of range raises no script error, only a console line, so the capture
    // has to exist before the write. The 2 is dropped and the earlier 1 stays.
    ConsoleCapture console(g_pMainConsole);
    Write(colour, "interpolation", Num(2));
    EXPECT_EQ(console.Text(), "Trying to set interpolation property of track to out-of-bounds value 2.000000\n");
    EXPECT_EQ(static_cast<CSequenceParameterTrack*>(colour)->interpolation, 1);
}

// Reading or writing keyframes on a linked track acts on the store of the track it links to, while
// the linked track's own store stays empty.
TEST_F(TrackScriptView, LinkedTracksShowTheStoreAtTheEndOfTheChain)
{
    CSequenceBaseTrack* source = NewTrack(SEQUENCE_TRACK_GRAPHIC);
    CSequenceBaseTrack* linked = NewTrack(SEQUENCE_TRACK_GRAPHIC);
    // The tag carries the source's id and not a pointer, so the source is looked up by that id.
    linked->AddTag(new TagLink(source->id));
    KeyframeBase* a = NewKeyframe(SEQUENCE_TRACK_GRAPHIC);
    KeyframeBase* b = NewKeyframe(SEQUENCE_TRACK_GRAPHIC);
    Write(linked, "keyframes", seqcall::ArrayOf({Object(b), Object(a)}));
    // GetKeyframeStore returns the track's own store and does not follow the link, which is why it
    // can show that both keyframes went to source and none to linked.
    EXPECT_EQ(source->GetKeyframeStore()->count, 2);
    EXPECT_EQ(linked->GetKeyframeStore()->count, 0);
    // The keyframes come back as b, a, in the order of the array that was written.
    EXPECT_EQ(seqcall::Objects(Read(linked, "keyframes")), (std::vector<ZqObjectBase*>{b, a}));
    EXPECT_EQ(Real(linked, "linked"), 1.0);
    EXPECT_EQ(Read(linked, "linkedTrack")->pObj, source);
    // The first entry is a valid keyframe, but one bad entry refuses the array.
    EXPECT_EQ(ReportedError([&] { Write(linked, "keyframes", seqcall::ArrayOf({Object(a), Num(1)})); }),
              "Invalid value found in keyframe array passed to keyframes property");
    EXPECT_EQ(ReportedError([&] { seqcall::Set(linked, "keyframes", Object(a), 0); }),
              "Can't currently set an individual element of the keyframes property");

    // The store's own member reads and writes that store.
    IKeyframeStore* store = source->GetKeyframeStore();
    EXPECT_STREQ(store->m_pClassName, "SequenceKeyframeStore");
    EXPECT_EQ(seqcall::Objects(Read(store, "keyframes")), (std::vector<ZqObjectBase*>{b, a}));
    // The new array replaces the contents and does not add to them: the count falls from 2 to 1
    // and b is gone.
    Write(store, "keyframes", seqcall::ArrayOf({Object(a)}));
    EXPECT_EQ(store->count, 1);
    EXPECT_EQ(ReadAt(store, "keyframes", 0)->pObj, a);
}

// A keyframe holds its keys by channel number, so the order of a written array is lost and at most
// one key is kept for a channel.
TEST_F(TrackScriptView, KeyframeChannelsSortOnWholeReads)
{
    KeyframeBase* keyframe = NewKeyframe(SEQUENCE_TRACK_REAL);
    // 4.5 has an exact float form, so the field can be compared for equality.
    Write(keyframe, "frame", Num(4.5));
    Write(keyframe, "length", Num(2));
    // Booleans and numbers are interchangeable on these flags: stretch is written as a bool and
    // read as 1.0, disabled is written as a number and held as a bool.
    Write(keyframe, "stretch", Bool(true));
    Write(keyframe, "disabled", Num(1));
    EXPECT_EQ(keyframe->frame, 4.5f);
    EXPECT_EQ(Real(keyframe, "length"), 2.0);
    EXPECT_EQ(Real(keyframe, "stretch"), 1.0);
    EXPECT_TRUE(keyframe->disabled);

    CTrackKeyBase* two = NewKey(SEQUENCE_TRACK_REAL);
    CTrackKeyBase* zero = NewKey(SEQUENCE_TRACK_REAL);
    Write(two, "channel", Num(2));
    Write(zero, "channel", Num(0));
    // Written as channels 2, 0 and read back as 0, 2, because reading the whole property sorts by
    // channel.
    Write(keyframe, "channels", seqcall::ArrayOf({Object(two), Object(zero)}));
    EXPECT_EQ(seqcall::Objects(Read(keyframe, "channels")), (std::vector<ZqObjectBase*>{zero, two}));
    // Key takes a channel number and not a position: the array has two elements, yet 2 finds a
    // key, while reading element 2 below is out of range.
    EXPECT_EQ(keyframe->Key(2), two);
    EXPECT_EQ(ReportedError([&] { ReadAt(keyframe, "channels", 2); }),
              "trying to access index 2 from an array with 2 elements");
    // Renumbering leaves the key under its old channel until reassigned.
    Write(two, "channel", Num(7));
    EXPECT_EQ(keyframe->Key(2), two);

    CTrackKeyBase* first = NewKey(SEQUENCE_TRACK_REAL);
    CTrackKeyBase* second = NewKey(SEQUENCE_TRACK_REAL);
    first->channel = 1;
    second->channel = 1;
    // Both keys carry channel 1, so the later entry takes the place of the earlier one and a
    // single key is left. The keys for channels 0 and 2 are gone too, as the write replaces the
    // whole set.
    Write(keyframe, "channels", seqcall::ArrayOf({Object(first), Object(second)}));
    EXPECT_EQ(seqcall::Objects(Read(keyframe, "channels")), (std::vector<ZqObjectBase*>{second}));
    // The keyframe is an object but not a channel key, so entry 1 is refused. Key(1) still gives
    // second, so the valid entry 0 was not stored either.
    EXPECT_EQ(ReportedError([&] { Write(keyframe, "channels", seqcall::ArrayOf({Object(first), Object(keyframe)})); }),
              "Entry 1 in array passed to channels property is not an keyframe channel");
    EXPECT_EQ(keyframe->Key(1), second);
    EXPECT_EQ(ReportedError([&] { seqcall::Set(keyframe, "channels", Object(first), 0); }),
              "Can't currently set an individual element of the channels property");
}

// Covers keys whose properties convert between a script form and a packed or indexed field:
// colours, text alignment and curves.
TEST_F(TrackScriptView, ColourAlignmentAndCurveKeys)
{
    auto* colour = static_cast<CColorTrackKey*>(NewKey(SEQUENCE_TRACK_COLOUR));
    // The array runs alpha, red, green, blue with parts from 0 to 1, while the field packs alpha
    // in the top byte, then blue, green and red. So {1, 1, 0, 0} becomes 0xFF0000FF.
    Write(colour, "colour", seqcall::ArrayOf({Num(1), Num(1), Num(0), Num(0)}));
    EXPECT_EQ(colour->colour, 0xFF0000FFu);
    // Both spellings name the same value: it was written as "colour" and is read as "color".
    EXPECT_EQ(seqcall::Reals(Read(colour, "color")), (std::vector<double>{1, 1, 0, 0}));
    // Alpha 64 and blue 255.
    Write(colour, "color", Num(static_cast<double>(0x40FF0000u)));
    EXPECT_EQ(colour->colour, 0x40FF0000u);
    const std::vector<double> read = seqcall::Reals(Read(colour, "colour"));
    // 0x40FF0000 splits into alpha 0x40, which is 64, then blue 255, green 0 and red 0. In array
    // order that is 64/255, 0, 0, 1.
    const std::vector<double> expected{64.0 / 255.0, 0, 0, 1};
    // The loop below indexes four elements, so a wrong size has to end the test first.
    ASSERT_EQ(read.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(read[i], expected[i], 1e-5) << i;
    EXPECT_NEAR(ReadAt(colour, "colour", 3)->real, 1.0, 1e-6);
    EXPECT_EQ(ReportedError([&] { ReadAt(colour, "colour", 4); }),
              "trying to access index 4 from an array with 4 elements");
    // An array with fewer than the four parts is refused, and the colour stays as it was.
    EXPECT_EQ(ReportedError([&] { Write(colour, "colour", seqcall::ArrayOf({Num(1)})); }),
              "Invalid array passed to color property");
    // A single part can be read by index but not written by one.
    EXPECT_EQ(ReportedError([&] { seqcall::Set(colour, "colour", Num(1), 0); }),
              "trying to index a property which is not an array");
    EXPECT_EQ(colour->colour, 0x40FF0000u);

    auto* text = static_cast<CTextTrackKey*>(NewKey(SEQUENCE_TRACK_TEXT));
    // The low byte holds the horizontal alignment and the next byte the vertical one, here 2 and
    // 1.
    text->alignment = 0x0102;
    // Only the low byte of the written number counts: 0x0305 gives 5, which goes into the vertical
    // byte and leaves the horizontal 2, making 0x0502. In the same way 0x0107 below gives 7 and
    // makes 0x0507.
    Write(text, "alignmentV", Num(0x0305));
    EXPECT_EQ(text->alignment, 0x0502);
    Write(text, "alignmentH", Num(0x0107));
    EXPECT_EQ(text->alignment, 0x0507);
    const TestValue vertical = Read(text, "alignmentV");
    EXPECT_EQ(RValue_GetKind(vertical.get()), VALUE_INT32);
    EXPECT_EQ(vertical->v32, 5);
    Write(text, "text", Str("Round 1"));
    Write(text, "wrap", Num(1));
    EXPECT_EQ(Text(Read(text, "text")), "Round 1");
    EXPECT_TRUE(text->wrap);

    CAnimCurve* curve = AnimCurveManager::CreateCurve();
    auto* real = static_cast<CRealTrackKey*>(NewKey(SEQUENCE_TRACK_REAL));
    // An index that belongs to no curve is refused, and the key keeps -1, its value for having no
    // curve.
    EXPECT_EQ(ReportedError([&] { Write(real, "curve", Num(curve->index + 5)); }),
              "Invalid curve passed to curve property of keyframe channel");
    EXPECT_EQ(real->curve, -1);
    // The key stores the index, while reading the property gives the curve object that the index
    // stands for.
    Write(real, "curve", Num(curve->index));
    EXPECT_EQ(real->curve, curve->index);
    EXPECT_EQ(Read(real, "curve")->pObj, curve);
    // Writing a plain value also detaches the curve, so the property reads -1 again.
    Write(real, "value", Num(0.5));
    EXPECT_EQ(real->value, 0.5f);
    EXPECT_EQ(Real(real, "curve"), -1.0);
    // A curve outside the table becomes the key's embedded curve.
    auto* standalone = new CAnimCurve();
    // The index has to be -1 before the write, since that marks the curve as one outside the
    // table.
    standalone->index = -1;
    Write(real, "curve", Object(standalone));
    EXPECT_EQ(real->curveEmbedded, 1);
    EXPECT_EQ(Read(real, "curve")->pObj, standalone);
}

// Covers keys that refer to another sequence or hold strings, and the simple audio, bool and
// string keys.
TEST_F(TrackScriptView, SequenceAndEventKeys)
{
    CSequence* nested = seqbuild::NewSequence(10.0f);
    auto* key = static_cast<CSequenceTrackKey*>(NewKey(SEQUENCE_TRACK_SEQUENCE));
    EXPECT_EQ(Real(key, "sequence"), -1.0);
    // The key keeps the sequence's index, and reading turns it back into the object.
    Write(key, "sequence", Object(nested));
    EXPECT_EQ(key->sequence, nested->index);
    EXPECT_EQ(Read(key, "sequence")->pObj, nested);
    // SetUp freed all sequences, so no sequence has the number 99. The refused write leaves the
    // earlier index.
    EXPECT_EQ(ReportedError([&] { Write(key, "sequence", Num(99)); }),
              "Invalid sequence passed to sequence property of keyframe channel");
    EXPECT_EQ(key->sequence, nested->index);

    auto* events = static_cast<CMessageEventKey*>(NewKey(15));
    Write(events, "events", seqcall::ArrayOf({Str("go"), Str("stop")}));
    // The next check reads events[1], so the count has to be certain first.
    ASSERT_EQ(events->eventCount, 2);
    EXPECT_STREQ(events->events[1], "stop");
    EXPECT_EQ(Text(ReadAt(events, "events", 0)), "go");
    EXPECT_EQ(Read(events, "events")->pArray->Length(), 2);
    // The limit is the same as for other array properties, but the events property words its
    // message differently.
    EXPECT_EQ(ReportedError([&] { ReadAt(events, "events", 2); }),
              "Trying to access entry 2 in an array with 2 elements");
    // The strings are required as such: the number in entry 1 is not converted but refused.
    EXPECT_EQ(ReportedError([&] { Write(events, "events", seqcall::ArrayOf({Str("a"), Num(1)})); }),
              "Entry 1 in array passed to events property is not a string");
    EXPECT_EQ(events->eventCount, 2);
    EXPECT_EQ(ReportedError([&] { seqcall::Set(events, "events", Str("a"), 0); }),
              "Can't currently set an individual element of the events property");

    // These keys store what is written with no lookup, so one write and one read back are enough
    // for each.
    auto* audio = static_cast<CAudioTrackKey*>(NewKey(SEQUENCE_TRACK_AUDIO));
    Write(audio, "soundIndex", Num(3));
    Write(audio, "playbackMode", Num(1));
    EXPECT_EQ(audio->soundIndex, 3);
    EXPECT_EQ(Real(audio, "playbackMode"), 1.0);
    auto* flag = static_cast<CBoolTrackKey*>(NewKey(SEQUENCE_TRACK_BOOL));
    Write(flag, "value", Bool(true));
    EXPECT_EQ(Real(flag, "value"), 1.0);
    auto* words = static_cast<CStringTrackKey*>(NewKey(SEQUENCE_TRACK_STRING));
    Write(words, "value", Str("hello"));
    EXPECT_EQ(Text(Read(words, "value")), "hello");
}
} // namespace

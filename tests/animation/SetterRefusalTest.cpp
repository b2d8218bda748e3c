// Values a script may hand the setters of the sequence, track, keyframe,
// node and curve classes that they refuse: a value of the wrong kind, a
// number outside a fixed set, a list with one wrong entry, an index where
// none is allowed, a read-only property. Each refusal raises its error (or
// writes its console line) and leaves the property as it was.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/console/Console.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/animation/SequenceBuiltinCall.h"
#include "tests/support/CapturingConsole.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace seqcall;

// A read of a property as text, deep for arrays, so that two reads compare.
std::string Describe(const RValue* value)
{
    // Large enough for one number or pointer; strings and arrays are built as std::string and have
    // no such limit.
    char text[64];
    switch (RValue_GetKind(value))
    {
    // Nine significant digits tell any two different floats apart, which suits properties stored
    // as float.
    case VALUE_REAL: std::snprintf(text, sizeof text, "%.9g", value->real); return text;
    // The prefix keeps an integer 5 from reading like a real 5, so a change of kind shows as well
    // as a change of value.
    case VALUE_INT32: std::snprintf(text, sizeof text, "i%d", value->v32); return text;
    // The quotes keep the text "5" apart from the number 5.
    case VALUE_STRING: return std::string("\"") + RValue_GetStringText(value) + "\"";
    // Objects compare by address: the property must still refer to the same object, and changes
    // inside that object are not seen here.
    case VALUE_OBJECT: std::snprintf(text, sizeof text, "@%p", static_cast<void*>(value->pObj)); return text;
    case VALUE_ARRAY:
    {
        // Entries are described one by one because a list property may hand out a new array on
        // each read, which makes the array pointers useless for comparing. An empty list reads as
        // "[]".
        std::string out = "[";
        for (int32_t i = 0; i < value->pArray->Length(); ++i)
            out += (i > 0 ? ", " : "") + Describe(value->pArray->ElementAt(i));
        return out + "]";
    }
    // Kinds not listed above are told apart by their number alone.
    default: std::snprintf(text, sizeof text, "kind %u", RValue_GetKind(value)); return text;
    }
}

// One row of the table below: the write to attempt and the exact reaction expected. Rows hold
// plain pointers to objects made by the test before the table.
struct Refusal
{
    // Names the row in the failure output.
    const char* what;
    ZqObjectBase* object;
    const char* property;
    TestValue value;
    // kWhole stands for a plain assignment, any other number for an element write. One row passes
    // -1 as an element index and expects an index error, so kWhole must not be -1.
    int32_t index;
    // The script error raised, "*" for any error (a value conversion's,
    // whatever its wording), or "" when a console line is written instead.
    std::string error;
    // Compared in full, with its line break. An empty text means the console must stay silent,
    // which also holds for rows that expect an error.
    std::string console;
};

constexpr int32_t kWhole = ARRAY_INDEX_WHOLE_VALUE;
const std::string kConversion = "*";

class SetterRefusal : public Fixture
{
};

// Builds one object of each kind, then runs the rows over these shared objects. Each row reads the
// property, attempts the write, and compares the error, the console text and a second read.
// Because the objects are shared, a value that slipped through in one row would be the starting
// state of later rows on that property.
TEST_F(SetterRefusal, EachRefusedValueLeavesItsPropertyAsItWas)
{
    CSequence* sequence = seqbuild::NewSequence(60.0f);
    CSequenceBaseTrack* first = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    // Gives the sequence a track before the rows run, so that a refused list which emptied or
    // replaced the tracks would show.
    sequence->AddTrack(first);
    CSequenceInstance* instance = SequenceManager::CreateInstance(sequence->index);

    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    CSequenceBaseTrack* real = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    auto* clip = static_cast<CSequenceClipMaskTrack*>(SequenceTrack_Create(SEQUENCE_TRACK_CLIPMASK));
    auto* keyframe = new Keyframe<CRealTrackKey>();
    auto* colour = new CColorTrackKey();
    // The key data objects get their script view right after construction, unlike the keyframe,
    // the node and the curve objects here, on which no such call is made.
    colour->CreateScriptView();
    // Four different bytes, so a refused colour that changed or swapped even one component would
    // show in the final check.
    colour->colour = 0x80402010u;
    auto* text = new CTextTrackKey();
    text->CreateScriptView();
    // The two bytes differ, so a change to either one shows.
    text->alignment = 0x0102;
    auto* nested = new CSequenceTrackKey();
    nested->CreateScriptView();
    auto* events = new CMessageEventKey();
    events->CreateScriptView();
    auto* realKey = new CRealTrackKey();
    realKey->CreateScriptView();
    auto* node = new TrackEvalNode();
    node->track = real;
    CAnimCurve* curve = AnimCurveManager::CreateCurve();
    auto* channel = new CAnimCurveChannel();
    auto* point = new CCurvePoint();

    // Arrays with one entry of the wrong kind in the middle.
    const TestValue fifteen = ArrayOf({Num(1), Num(0), Num(0), Num(0), Num(0), Num(1), Num(0), Num(0), Num(0), Num(0),
                                       Num(1), Num(0), Num(0), Num(0), Num(0)});
    // Sixteen entries, so the length check passes and the text at entry 12 is what gets refused.
    // The 2 at entry 0 differs from the node's 1, so a setter that copied entries while converting
    // them would be caught by the check of matrix[0] at the end.
    const TestValue matrixWithText = ArrayOf({Num(2), Num(0), Num(0), Num(0), Num(0), Num(2), Num(0), Num(0), Num(0),
                                              Num(0), Num(1), Num(0), Str("far"), Num(0), Num(0), Num(1)});

    // Each row gives the label, object, property, value, index, error and console text. Lists
    // mostly put a valid entry before the wrong one, so that a setter changing things as it checks
    // would leave a trace. The mode 4294967298 is 2^32 + 2: cut to 32 bits it would be 2, a valid
    // mode, so the range has to be checked before the number is narrowed. The curve at
    // curve->index + 7 relies on this test having made only one curve.
    const Refusal cases[] = {
        // Sequences.
        {"mode past the set", sequence, "loopmode", Num(3), kWhole, "",
         "Trying to set loopmode property of sequence to out-of-bounds value 3.000000\n"},
        {"mode below the set", sequence, "loopmode", Num(-1), kWhole, "",
         "Trying to set loopmode property of sequence to out-of-bounds value -1.000000\n"},
        {"mode from 2^31 up", sequence, "loopmode", Num(4294967298.0), kWhole, "",
         "Trying to set loopmode property of sequence to out-of-bounds value 4294967298.000000\n"},
        {"mode as an array", sequence, "loopmode", ArrayOf({Num(1)}), kWhole, kConversion, ""},
        {"mode as words", sequence, "loopmode", Str("loop"), kWhole, kConversion, ""},
        {"speed type past the set", sequence, "playbackSpeedType", Num(2), kWhole, "",
         "Trying to set playbackSpeedType property of sequence to out-of-bounds value 2.000000\n"},
        {"length as words", sequence, "length", Str("long"), kWhole, kConversion, ""},
        {"length by index", sequence, "length", Num(5), 0, "trying to index a property which is not an array", ""},
        {"name by index", sequence, "name", Str("x"), 1, "trying to index a property which is not an array", ""},
        {"tracks with a number", sequence, "tracks", ArrayOf({Object(group), Num(5)}), kWhole,
         "Entry 1 in array passed to tracks property is not a track", ""},
        {"tracks with a keyframe", sequence, "tracks", ArrayOf({Object(keyframe)}), kWhole,
         "Entry 0 in array passed to tracks property is not a track", ""},
        {"tracks by index", sequence, "tracks", Object(group), 0,
         "Can't currently set an individual element of the tracks property", ""},
        {"moments with a track", sequence, "momentKeyframes", ArrayOf({Object(group)}), kWhole,
         "Invalid value found in keyframe array passed to keyframes property", ""},
        {"messages by index", sequence, "messageEventKeyframes", Object(keyframe), 0,
         "Can't currently set an individual element of the keyframes property", ""},
        // Sequence instances.
        {"no such sequence", instance, "sequence", Num(99999), kWhole, "",
         "sequence property - specified sequence does not exist\n"},
        {"a negative sequence", instance, "sequence", Num(-1), kWhole, "",
         "sequence property - specified sequence does not exist\n"},
        {"an object that is no sequence", instance, "sequence", Object(group), kWhole, "",
         "sequence property - specified object is not a sequence\n"},
        {"a null object", instance, "sequence", Object(nullptr), kWhole, "",
         "sequence property - invalid sequence specified\n"},
        {"head as words", instance, "headPosition", Str("end"), kWhole, kConversion, ""},
        {"direction as an array", instance, "headDirection", ArrayOf({Num(-1)}), kWhole, kConversion, ""},
        {"paused", instance, "paused", Num(1), kWhole, "Unable to set property", ""},
        {"finished", instance, "finished", Num(1), kWhole, "Unable to set property", ""},
        {"element id", instance, "elementID", Num(3), kWhole, "Unable to set property", ""},
        // Tracks.
        {"interpolation past the set", real, "interpolation", Num(2), kWhole, "",
         "Trying to set interpolation property of track to out-of-bounds value 2.000000\n"},
        {"interpolation as words", real, "interpolation", Str("smooth"), kWhole, kConversion, ""},
        {"traits as an array", real, "traits", ArrayOf({}), kWhole, kConversion, ""},
        {"visible as words", real, "visible", Str("maybe"), kWhole, kConversion, ""},
        {"enabled as an array", real, "enabled", ArrayOf({}), kWhole, kConversion, ""},
        {"type", real, "type", Num(4), kWhole, "Unable to set property", ""},
        {"sub type", real, "subType", Num(14), kWhole, "Unable to set property", ""},
        {"linked track", real, "linkedTrack", Object(group), kWhole, "Unable to set property", ""},
        {"child tracks with a number", group, "tracks", ArrayOf({Object(real), Num(2)}), kWhole,
         "Entry 1 in array passed to tracks property is not a track", ""},
        {"keys of a group", group, "keyframes", ArrayOf({Object(keyframe)}), kWhole, "Track data is corrupted", ""},
        {"keys with a track", real, "keyframes", ArrayOf({Object(keyframe), Object(group)}), kWhole,
         "Invalid value found in keyframe array passed to keyframes property", ""},
        {"mask of a group", clip, "mask", Object(group), kWhole, "Attempting to set mask track to an invalid value",
         ""},
        {"subject of a number", clip, "subject", Num(1), kWhole,
         "Attempting to set subject track to an invalid value", ""},
        // Keyframes and their data.
        {"frame as words", keyframe, "frame", Str("soon"), kWhole, kConversion, ""},
        {"stretch as an array", keyframe, "stretch", ArrayOf({}), kWhole, kConversion, ""},
        {"channels with a keyframe", keyframe, "channels", ArrayOf({Object(realKey), Object(keyframe)}), kWhole,
         "Entry 1 in array passed to channels property is not an keyframe channel", ""},
        {"channels by index", keyframe, "channels", Object(realKey), 0,
         "Can't currently set an individual element of the channels property", ""},
        {"channel as words", realKey, "channel", Str("left"), kWhole, kConversion, ""},
        {"colour of three", colour, "colour", ArrayOf({Num(1), Num(1), Num(1)}), kWhole,
         "Invalid array passed to color property", ""},
        {"colour with words", colour, "color", ArrayOf({Num(1), Str("red"), Num(0), Num(0)}), kWhole, kConversion,
         ""},
        {"colour by index", colour, "colour", Num(1), 0, "trying to index a property which is not an array", ""},
        {"no such curve", colour, "curve", Num(curve->index + 7), kWhole,
         "Invalid curve passed to curve property of keyframe channel", ""},
        {"curve of a channel", realKey, "curve", Object(channel), kWhole, kConversion, ""},
        {"value as words", realKey, "value", Str("half"), kWhole, kConversion, ""},
        {"no such sequence key", nested, "sequence", Num(42), kWhole,
         "Invalid sequence passed to sequence property of keyframe channel", ""},
        {"alignment as an array", text, "alignmentV", ArrayOf({Num(1)}), kWhole, kConversion, ""},
        {"font as words", text, "fontIndex", Str("serif"), kWhole, kConversion, ""},
        {"events with a number", events, "events", ArrayOf({Str("go"), Num(3)}), kWhole,
         "Entry 1 in array passed to events property is not a string", ""},
        {"events by index", events, "events", Str("go"), 0,
         "Can't currently set an individual element of the events property", ""},
        // Evaluation nodes.
        {"matrix of fifteen", node, "matrix", fifteen, kWhole, "Invalid array passed to matrix property", ""},
        {"matrix as a number", node, "matrix", Num(1), kWhole, "Invalid array passed to matrix property", ""},
        {"matrix with words", node, "matrix", matrixWithText, kWhole, kConversion, ""},
        {"matrix element 16", node, "matrix", Num(1), 16, "Trying to access index 16 from an array with 16 elements",
         ""},
        {"multiply of two", node, "colormultiply", ArrayOf({Num(1), Num(0)}), kWhole,
         "Invalid array passed to colorMultiply property", ""},
        {"multiply with words", node, "colourmultiply", ArrayOf({Num(0.5), Num(0.5), Str("x"), Num(0.5)}), kWhole,
         kConversion, ""},
        {"add element -1", node, "coloradd", Num(1), -1, "Trying to access index -1 from an array with 4 elements", ""},
        {"add as words", node, "colouradd", Str("white"), kWhole, kConversion, ""},
        {"position as an array", node, "posx", ArrayOf({}), kWhole, kConversion, ""},
        {"position by index", node, "posy", Num(1), 2, "trying to index a property which is not an array", ""},
        {"sprite", node, "spriteIndex", Num(1), kWhole, "Unable to set property", ""},
        {"parent", node, "parent", Object(node), kWhole, "Unable to set property", ""},
        // Curves, channels and points.
        {"curve channels with a point", curve, "channels", ArrayOf({Object(channel), Object(point)}), kWhole,
         "Entry 1 in array passed to channels property is not an animation curve channel", ""},
        {"curve channels by index", curve, "channels", Object(channel), 0,
         "Can't currently set an individual element of the channels property", ""},
        {"points with a channel", channel, "points", ArrayOf({Object(point), Object(channel)}), kWhole,
         "Entry 1 in array passed to points property is not a point", ""},
        {"points by index", channel, "points", Object(point), 0,
         "Can't currently set an individual element of the points property", ""},
        {"iterations as words", channel, "iterations", Str("many"), kWhole, kConversion, ""},
        {"type as an array", channel, "type", ArrayOf({}), kWhole, kConversion, ""},
        {"point value as words", point, "value", Str("top"), kWhole, kConversion, ""},
        {"point position by index", point, "posx", Num(1), 0, "trying to index a property which is not an array",
         ""},
    };
    // A mismatch in one row does not stop the others, as the checks on the outcome are EXPECT
    // ones.
    for (const Refusal& c : cases)
    {
        // Adds the row's label to every failure until the end of this pass; without it a failure
        // in the loop would not say which row it came from.
        SCOPED_TRACE(c.what);
        // A misspelt property name must not pass for a refusal. ASSERT leaves the whole test, so
        // the rows after such a mistake are not run.
        ASSERT_NE(Accessor(c.object, c.property), nullptr) << c.property;
        // Kept as text rather than as a value, so that it can't change along with the object.
        const std::string before = Describe(Get(c.object, c.property).get());
        std::string error;
        std::string console;
        {
            // The block limits the capture to the write itself, so the reads before and after it
            // add nothing to the text. The text is copied out while the capture still exists.
            ConsoleCapture capture(g_pMainConsole);
            // An empty result means that no error was raised, which is what the rows with a
            // console line expect.
            error = ReportedError([&] { Set(c.object, c.property, c.value, c.index); });
            console = capture.Text();
        }
        // Conversion errors only have to occur; their wording belongs to the conversion, not to
        // the property under test.
        if (c.error == kConversion)
            EXPECT_NE(error, "");
        else
            EXPECT_EQ(error, c.error);
        EXPECT_EQ(console, c.console);
        // Reads again through the same getter, so this finds what a script could notice. The
        // checks after the loop look at the fields themselves.
        EXPECT_EQ(Describe(Get(c.object, c.property).get()), before);
    }
    // The lists that were refused kept their entries.
    EXPECT_EQ(sequence->tracks, first);
    // The refused child list began with a valid track, so a null head shows that not even this one
    // was linked.
    EXPECT_EQ(group->subTracks, nullptr);
    // Sequences that were missing, null or of the wrong class must not have detached the instance
    // from its own.
    EXPECT_EQ(instance->sequence, sequence->index);
    EXPECT_EQ(colour->colour, 0x80402010u);
    EXPECT_EQ(text->alignment, 0x0102);
    // Still the value the node was made with, not the 2 that leads the matrix holding text.
    EXPECT_EQ(node->matrix[0], 1.0f);
    // The valid first entries of the refused lists would have made this count and the next one 1.
    EXPECT_EQ(curve->channelCount, 0);
    EXPECT_EQ(channel->pointCount, 0);
}
} // namespace

// The properties scripts see on sequences, sequence instances, curves,
// channels and points: clamping, refusals with their console lines or
// errors, list assignments checked before they change anything, and arrays
// that are copies.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/console/Console.h"
#include "base/memory/VMString.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/animation/SequenceBuiltinCall.h"
#include "tests/support/CapturingConsole.h"

#include <cmath>
#include <string>

namespace
{
using namespace seqcall;

// Gives each test its own sequence of length 60, on top of what the shared fixture prepares.
class SequenceScriptView : public Fixture
{
protected:
    void SetUp() override
    {
        // This override hides the base set-up, which would not run at all unless it were called
        // here, and the sequence is built only after it.
        Fixture::SetUp();
        m_sequence = seqbuild::NewSequence(60.0f);
    }

    // Replaced by SetUp for each test; nothing in this fixture deletes it.
    CSequence* m_sequence = nullptr;
};

TEST_F(SequenceScriptView, SequenceNumbersAreClampedOrRefusedWithALine)
{
    // The capture stays open for the whole test, but its text is compared right after the first
    // refused write. The refused playbackSpeedType further down is judged by its stored value
    // alone.
    ConsoleCapture console(g_pMainConsole);
    Set(m_sequence, "loopmode", Num(3));
    EXPECT_EQ(m_sequence->loopmode, SEQUENCE_PLAY_ONCE);
    EXPECT_EQ(console.Text(), "Trying to set loopmode property of sequence to out-of-bounds value 3.000000\n");
    // 2 is the highest mode accepted: 3 was refused above and left the mode at play once, while 2
    // is stored and read back.
    Set(m_sequence, "loopmode", Num(2));
    EXPECT_EQ(Get(m_sequence, "loopmode")->real, 2.0);
    Set(m_sequence, "playbackSpeedType", Num(-1));
    EXPECT_EQ(m_sequence->playbackSpeedType, SEQUENCE_FRAMES_PER_SECOND);

    struct Case
    {
        const char* property;
        double value;
        double stored;
    };
    // Length and volume stop at 0, so -5 and -1 both read back as 0, while playbackSpeed and
    // xorigin keep their sign. The NaN row matters because every ordered comparison with NaN is
    // false: a clamp that only asked whether the value is below 0 would let it through.
    for (const Case& c : {Case{"length", -5, 0}, Case{"length", 12.5, 12.5}, Case{"length", std::nan(""), 0}, Case{"volume", -1, 0},
                          Case{"volume", 0.5, 0.5}, Case{"playbackSpeed", -2, -2}, Case{"xorigin", -7, -7}})
    {
        Set(m_sequence, c.property, Num(c.value));
        EXPECT_EQ(Get(m_sequence, c.property)->real, c.stored) << c.property << " " << c.value;
    }
    Set(m_sequence, "name", Str("seq_boss"));
    EXPECT_STREQ(RValue_GetStringText(Get(m_sequence, "name").get()), "seq_boss");
    // An index is an error on a single-valued property even when it is 0, for reads as well as
    // writes.
    EXPECT_EQ(ReportedError([&] { GetAt(m_sequence, "name", 0); }), "trying to index a property which is not an array");
    EXPECT_EQ(ReportedError([&] { Set(m_sequence, "length", Num(1), 0); }),
              "trying to index a property which is not an array");
}

TEST_F(SequenceScriptView, TracksAreTakenInReverseAndCheckedFirst)
{
    CSequenceBaseTrack* t1 = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    CSequenceBaseTrack* t2 = SequenceTrack_Create(SEQUENCE_TRACK_BOOL);
    // The last array entry becomes the head of the linked list, so [t1, t2] is stored as t2, then
    // t1, and lastTrack is the first entry given. Reads walk from the head, so writing back what
    // was read turns the order round again.
    Set(m_sequence, "tracks", ArrayOf({Object(t1), Object(t2)}));
    EXPECT_EQ(Objects(Get(m_sequence, "tracks")), (std::vector<ZqObjectBase*>{t2, t1}));
    EXPECT_EQ(m_sequence->tracks, t2);
    EXPECT_EQ(m_sequence->lastTrack, t1);

    // Entry 0 is a valid track, so a setter that linked entries while still checking them would
    // already have altered the list when it met the 5. The read that follows must still give t2,
    // t1.
    EXPECT_EQ(ReportedError([&] { Set(m_sequence, "tracks", ArrayOf({Object(t1), Num(5)})); }),
              "Entry 1 in array passed to tracks property is not a track");
    EXPECT_EQ(Objects(Get(m_sequence, "tracks")), (std::vector<ZqObjectBase*>{t2, t1}));
    EXPECT_EQ(ReportedError([&] { Set(m_sequence, "tracks", Object(t1), 0); }),
              "Can't currently set an individual element of the tracks property");
    // With two tracks the valid indices are 0 and 1, so 2 is the first one refused. Index 1 counts
    // in list order and gives t1, which was entry 0 of the assigned array.
    EXPECT_EQ(ReportedError([&] { GetAt(m_sequence, "tracks", 2); }),
              "trying to access index 2 from an array with 2 elements");
    EXPECT_EQ(GetAt(m_sequence, "tracks", 1)->pObj, t1);
    // Each whole read is a new array.
    EXPECT_NE(Get(m_sequence, "tracks")->pArray, Get(m_sequence, "tracks")->pArray);
    // A value that is no array is ignored.
    Set(m_sequence, "tracks", Num(3));
    EXPECT_EQ(m_sequence->tracks, t2);
}

TEST_F(SequenceScriptView, KeyframeListsTakeTheEntriesAsGiven)
{
    auto* later = new Keyframe<CMomentEventKey>();
    later->frame = 9.0f;
    auto* earlier = new Keyframe<CMomentEventKey>();
    earlier->frame = 2.0f;
    // The frames arrive as 9, 2, 9, with one object listed twice. The list is neither sorted by
    // frame nor stripped of duplicates, so code that needs ascending frames can't count on a
    // script's assignment for it.
    Set(m_sequence, "momentKeyframes", ArrayOf({Object(later), Object(earlier), Object(later)}));
    EXPECT_EQ(m_sequence->momentKeyframes->count, 3);
    // Three entries leave room for four, so count, not capacity, says how many slots are in use.
    EXPECT_EQ(m_sequence->momentKeyframes->capacity, 4);
    EXPECT_EQ(Objects(Get(m_sequence, "momentKeyframes")), (std::vector<ZqObjectBase*>{later, earlier, later}));
    EXPECT_EQ(ReportedError([&] { Set(m_sequence, "messageEventKeyframes", ArrayOf({Num(1)})); }),
              "Invalid value found in keyframe array passed to keyframes property");
    EXPECT_EQ(m_sequence->messageEventKeyframes->count, 0);
    EXPECT_EQ(ReportedError([&] { Set(m_sequence, "momentKeyframes", Object(later), 1); }),
              "Can't currently set an individual element of the keyframes property");
}

TEST_F(SequenceScriptView, InstanceHeadAndSequenceAreGuarded)
{
    CSequenceInstance* instance = SequenceManager::CreateInstance(m_sequence->index);
    // The sequence is 60 long, so 1000 stops at 60 and -3 at 0. The last head position moves along
    // with the head, which leaves no stretch between the two after a jump by script.
    Set(instance, "headPosition", Num(1000));
    EXPECT_EQ(instance->headPosition, 60.0f);
    EXPECT_EQ(instance->lastHeadPosition, 60.0f);
    Set(instance, "headPosition", Num(-3));
    EXPECT_EQ(instance->headPosition, 0.0f);
    EXPECT_EQ(instance->lastHeadPosition, 0.0f);

    // Only the sign of the direction is kept: -0.5 is stored as -1, and 0 counts as forward and
    // gives 1.
    Set(instance, "headDirection", Num(0));
    EXPECT_EQ(instance->headDirection, 1.0f);
    Set(instance, "headDirection", Num(-0.5));
    EXPECT_EQ(Get(instance, "headDirection")->real, -1.0);
    Set(instance, "volume", Num(-1));
    EXPECT_EQ(instance->volume, 0.0f);

    {
        // Both refusals go into one capture, so the comparison also fixes the order of their
        // lines. The block ends the capture before the accepted assignment below.
        ConsoleCapture console(g_pMainConsole);
        Set(instance, "sequence", Num(99999));
        Set(instance, "sequence", Object(new CAnimCurveChannel()));
        EXPECT_EQ(console.Text(), "sequence property - specified sequence does not exist\n"
                                  "sequence property - specified object is not a sequence\n");
        EXPECT_EQ(instance->sequence, m_sequence->index);
    }
    CSequence* other = SequenceManager::CreateSequence();
    // The property takes the sequence object but stores its index, and a read turns that index
    // back into the object.
    Set(instance, "sequence", Object(other));
    EXPECT_EQ(instance->sequence, other->index);
    EXPECT_EQ(Get(instance, "sequence")->pObj, other);

    EXPECT_EQ(ReportedError([&] { Set(instance, "paused", Num(1)); }), "Unable to set property");
    EXPECT_EQ(Get(instance, "paused")->real, 0.0);
    EXPECT_EQ(Get(instance, "elementID")->real, -1.0); // no room
}

TEST_F(SequenceScriptView, CurveListsAndPointsDriveTheSamples)
{
    CAnimCurve* curve = AnimCurveManager::CreateCurve();
    auto* x = new CAnimCurveChannel();
    auto* y = new CAnimCurveChannel();
    Set(curve, "channels", ArrayOf({Object(x), Object(y)}));
    EXPECT_EQ(Objects(Get(curve, "channels")), (std::vector<ZqObjectBase*>{x, y}));
    EXPECT_EQ(ReportedError([&] { GetAt(curve, "channels", 2); }),
              "Trying to access entry 2 in an array with 2 elements");
    EXPECT_EQ(ReportedError([&] { Set(curve, "channels", ArrayOf({Object(x), Object(curve)})); }),
              "Entry 1 in array passed to channels property is not an animation curve channel");
    // The refused list began with a valid channel, so a count still at 2 shows that nothing was
    // replaced.
    EXPECT_EQ(curve->channelCount, 2);
    EXPECT_EQ(ReportedError([&] { Set(curve, "channels", Object(x), 0); }),
              "Can't currently set an individual element of the channels property");

    auto* high = new CCurvePoint();
    auto* low = new CCurvePoint();
    // Only the high point is given a position; the low one stays at its initial posx, which the
    // samples below need to be 0.
    Set(high, "posx", Num(1));
    Set(high, "value", Num(8));
    Set(low, "value", Num(2));
    Set(x, "points", ArrayOf({Object(high), Object(low)}));
    EXPECT_EQ(Objects(Get(x, "points")), (std::vector<ZqObjectBase*>{high, low})); // not sorted
    EXPECT_EQ(ReportedError([&] { Set(x, "points", ArrayOf({Num(0)})); }),
              "Entry 0 in array passed to points property is not a point");

    // Since points stay in the order given, they are assigned again from low to high before the
    // channel is evaluated.
    Set(x, "points", ArrayOf({Object(low), Object(high)}));
    const TestValue channel = Object(x);
    // Halfway between value 2 at position 0 and value 8 at position 1: 2 + (8 - 2) * 0.5 = 5.
    EXPECT_FLOAT_EQ(Real("animcurve_channel_evaluate", {channel, Num(0.5)}), 5.0);
    // A point's change is seen by the next evaluation.
    Set(high, "value", Num(4));
    // The same sample with the high point at 4: 2 + (4 - 2) * 0.5 = 3.
    EXPECT_FLOAT_EQ(Real("animcurve_channel_evaluate", {channel, Num(0.5)}), 3.0);
    // Unlike a sequence's loopmode, a channel's type is not held to a small set, and 7 reads back
    // as written.
    Set(x, "type", Num(7));
    EXPECT_EQ(Get(x, "type")->real, 7.0);
    Set(x, "name", Str("alpha"));
    // The channel x was assigned first, so its name is found at index 0.
    EXPECT_EQ(Real("animcurve_get_channel_index", {Object(curve), Str("alpha")}), 0.0);
    Set(curve, "name", Str("fade"));
    EXPECT_STREQ(RValue_GetStringText(Get(curve, "name").get()), "fade");
}
TEST_F(SequenceScriptView, NodeColoursAndTrackTypedReads)
{
    auto* node = new TrackEvalNode();
    // Alpha 64, green 255.
    Set(node, "colormultiply", Num(static_cast<double>(0x4000FF00u)));
    // Scripts see alpha first: 0x40 is 64, giving 64 / 255, and 0xFF in the green byte gives 1.
    // The write uses one spelling of the property and the read the other, so both must reach the
    // same field.
    const std::vector<double> expected{64.0 / 255.0, 0.0, 1.0, 0.0};
    const TestValue colour = Get(node, "colourmultiply");
    ASSERT_EQ(colour->pArray->Length(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(colour->pArray->ElementAt(i)->real, expected[static_cast<size_t>(i)], 1e-6) << i;
    EXPECT_EQ(node->setMask, ParameterBit(PARAM_BLEND_MULTIPLY));
    // The node keeps red, green, blue, alpha, as evaluation and drawing read them.
    EXPECT_FLOAT_EQ(node->colormultiply[3], 64.0f / 255.0f);
    EXPECT_EQ(node->colormultiply[1], 1.0f);
    EXPECT_EQ(node->colormultiply[0], 0.0f);
    // The write of a whole colour set the blend bit. Clearing it lets the check further down show
    // that writing one element leaves the mask alone.
    node->setMask = 0;
    // Script index 0 is alpha, which the node keeps in slot 3, and script index 2 is green, kept
    // in slot 1. The other components stay as they were.
    Set(node, "colormultiply", Num(0.5), 0);
    EXPECT_EQ(node->colormultiply[3], 0.5f);
    EXPECT_EQ(node->colormultiply[1], 1.0f);
    EXPECT_EQ(GetAt(node, "colormultiply", 0)->real, 0.5);
    EXPECT_EQ(GetAt(node, "colormultiply", 2)->real, 1.0);
    EXPECT_EQ(node->setMask, 0u);
    // An array is [alpha, red, green, blue] as well.
    Set(node, "coloradd", ArrayOf({Num(1), Num(0.25), Num(0), Num(0.5)}));
    // Script order [1, 0.25, 0, 0.5] is stored as [0.25, 0, 0.5, 1].
    EXPECT_EQ(node->coloradd[3], 1.0f);
    EXPECT_EQ(node->coloradd[0], 0.25f);
    EXPECT_EQ(node->coloradd[2], 0.5f);
    EXPECT_EQ(ReportedError([&] { Set(node, "coloradd", ArrayOf({Num(1)})); }),
              "Invalid array passed to colorAdd property");
    EXPECT_EQ(ReportedError([&] { Set(node, "coloradd", Num(1), 4); }),
              "Trying to access index 4 from an array with 4 elements");
    EXPECT_EQ(ReportedError([&] { GetAt(node, "matrix", 16); }),
              "trying to access index 16 from an array with 16 elements");

    CSequenceBaseTrack* audio = SequenceTrack_Create(SEQUENCE_TRACK_AUDIO);
    node->track = audio;
    // Both fields are filled, yet the read goes by the track's type: on an audio track spriteIndex
    // gives -1 and only soundIndex gives its field.
    node->spriteIndex = 3;
    node->soundIndex = 5;
    EXPECT_EQ(Get(node, "spriteIndex")->real, -1.0);
    EXPECT_EQ(Get(node, "soundIndex")->real, 5.0);
    EXPECT_EQ(Get(node, "instanceID")->real, -4.0);
    EXPECT_EQ(Get(node, "track")->pObj, audio);
    EXPECT_EQ(Get(node, "parent")->real, -1.0);
    Set(node, "frameSizeX", Num(40));
    EXPECT_EQ(node->frameSizeX, 0.0f);
    EXPECT_EQ(ReportedError([&] { Set(node, "track", Num(1)); }), "Unable to set property");
}

TEST_F(SequenceScriptView, NodePositionRebuildsTheLocalMatrix)
{
    auto* node = new TrackEvalNode();
    node->scalex = 2.0f;
    node->scaley = 2.0f;
    node->xorigin = 5.0f;
    // The fields above were set directly; this write through the property is what rebuilds the
    // matrix from them.
    Set(node, "posx", Num(10));
    // Row vectors: (5, 0, 0, 1) times the matrix.
    const float* m = node->matrix;
    // The origin point (5, 0) has to land on the position (10, 0). With a scale of 2, 5 * 2
    // already gives 10, so the translation in m[12] comes out as 0.
    EXPECT_FLOAT_EQ(5.0f * m[0] + m[12], 10.0f);
    EXPECT_FLOAT_EQ(5.0f * m[1] + m[13], 0.0f);
    // The flag records that a script wrote the origin, whatever the value, so even 0 sets it.
    Set(node, "xorigin", Num(0));
    EXPECT_EQ(node->valueFlags & NODE_XORIGIN_SET_BY_SCRIPT, NODE_XORIGIN_SET_BY_SCRIPT);
}
} // namespace

// The animation curve builtins: ids that reuse freed slots, curves from the
// game data that cannot be destroyed, channel lookups by index and name,
// and evaluation of a channel.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "base/memory/VMString.h"
#include "tests/animation/SequenceBuiltinCall.h"

namespace
{
using namespace seqcall;

using AnimCurveBuiltins = Fixture;

CAnimCurveChannel* NamedChannel(const char* name)
{
    auto* channel = new CAnimCurveChannel();
    // The name is a VM_StrDup copy, so the channel does not point at the caller's literal.
    channel->name = VM_StrDup(name);
    return channel;
}

// A curve in the table with channels "x" and "y".
CAnimCurve* CurveXY()
{
    CAnimCurve* curve = AnimCurveManager::CreateCurve();
    curve->AllocateChannels(2);
    curve->SetChannel(0, NamedChannel("x"));
    curve->SetChannel(1, NamedChannel("y"));
    return curve;
}

TEST_F(AnimCurveBuiltins, CreatedCurvesTakeTheFirstFreeSlotAgain)
{
    const TestValue first = Call("animcurve_create", {});
    auto* curve = static_cast<CAnimCurve*>(ObjectOf(first));
    ASSERT_NE(curve, nullptr);
    // Index 0 is expected because no other curve exists when the test starts.
    EXPECT_EQ(curve->index, 0);
    EXPECT_EQ(Real("animcurve_exists", {Num(0)}), 1.0);
    Call("animcurve_destroy", {Num(0)});
    EXPECT_EQ(Real("animcurve_exists", {Num(0)}), 0.0);
    // Asking with the struct must agree with asking by id: once destroyed, the curve no longer
    // exists either way.
    EXPECT_EQ(Real("animcurve_exists", {Object(curve)}), 0.0);
    // The freed slot 0 is taken again; a table that only grew would give 1 here.
    EXPECT_EQ(static_cast<CAnimCurve*>(ObjectOf(Call("animcurve_create", {})))->index, 0);
}

TEST_F(AnimCurveBuiltins, CurvesFromTheGameDataStay)
{
    CAnimCurve* loaded = CurveXY();
    // This flag alone marks the curve as game data; it was created like the others, so the refusal
    // below can only come from the flag.
    loaded->fromGameData = true;
    EXPECT_EQ(Error("animcurve_destroy", {Num(loaded->index)}),
              "animcurve_destroy() - can't delete a curve created in the IDE");
    // The refused call must also leave the curve in its slot.
    EXPECT_EQ(AnimCurveManager::GetCurve(loaded->index), loaded);
    EXPECT_EQ(Error("animcurve_destroy", {Num(5)}), "animcurve_destroy() - specified curve not valid");
    // A channel is a real object but no curve, and it gets the same message as the unused id 5.
    EXPECT_EQ(Error("animcurve_destroy", {Object(loaded->channels[0])}),
              "animcurve_destroy() - specified curve not valid");
    EXPECT_EQ(Error("animcurve_destroy", {}), "animcurve_destroy() - requires a curve ID or object");
}

TEST_F(AnimCurveBuiltins, ExistsAndGetRefuseWhatIsNoCurve)
{
    CAnimCurve* curve = CurveXY();
    // For animcurve_exists the wrong kind of object is an answer of 0, not an error.
    EXPECT_EQ(Real("animcurve_exists", {Object(curve->channels[1])}), 0.0);
    EXPECT_EQ(Real("animcurve_exists", {Num(40)}), 0.0);
    EXPECT_EQ(ObjectOf(Call("animcurve_get", {Num(curve->index)})), curve);
    // The same unused id 40 that animcurve_exists answered with 0 is an error for animcurve_get.
    EXPECT_EQ(Error("animcurve_get", {Num(40)}), "animcurve_get() - specified curve not valid");
    EXPECT_EQ(Error("animcurve_exists", {}), "animcurve_exists() - requires an animcurve ID or struct");
}

TEST_F(AnimCurveBuiltins, ChannelsAreFoundByIndexAndExactName)
{
    CAnimCurve* curve = CurveXY();
    const TestValue id = Num(curve->index);
    EXPECT_EQ(ObjectOf(Call("animcurve_get_channel", {id, Num(1)})), curve->channels[1]);
    EXPECT_EQ(ObjectOf(Call("animcurve_get_channel", {Object(curve), Str("x")})), curve->channels[0]);
    // Names are case-sensitive, and an unknown name gives -1, while an index out of range raises
    // an error.
    EXPECT_EQ(Real("animcurve_get_channel", {id, Str("X")}), -1.0);
    // With two channels the valid indices are 0 and 1, so 2 and -1 are the nearest values outside
    // on either side.
    EXPECT_EQ(Error("animcurve_get_channel", {id, Num(2)}),
              "animcurve_get_channel() - specified channel index out of range");
    EXPECT_EQ(Error("animcurve_get_channel", {id, Num(-1)}),
              "animcurve_get_channel() - specified channel index out of range");
    // An empty slot is no error.
    EXPECT_EQ(Real("animcurve_get_channel", {Num(curve->index + 1), Num(0)}), -1.0);
    // Unlike an empty slot, an object of the wrong type is an error.
    EXPECT_EQ(Error("animcurve_get_channel", {Object(curve->channels[0]), Num(0)}),
              "animcurve_get_channel() - invalid object specified as curve object (either null or wrong type)");

    EXPECT_EQ(Real("animcurve_get_channel_index", {id, Str("y")}), 1.0);
    EXPECT_EQ(Real("animcurve_get_channel_index", {id, Str("Y")}), -1.0);
    // These two checks only require some error text and leave its wording open.
    EXPECT_NE(Error("animcurve_get_channel_index", {id, Num(1)}), "");
    // An empty slot is an error here, although animcurve_get_channel answers it with -1.
    EXPECT_NE(Error("animcurve_get_channel_index", {Num(curve->index + 1), Str("y")}), "");
}

TEST_F(AnimCurveBuiltins, EvaluationClampsThePositionToTheCurve)
{
    const TestValue channel = Call("animcurve_channel_new", {});
    auto* c = static_cast<CAnimCurveChannel*>(ObjectOf(channel));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->iterations, 16);
    c->AllocatePoints(2);
    // The two points are (0, 10) and (1, 40), so the curve covers positions 0 to 1.
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* point = static_cast<CCurvePoint*>(ObjectOf(Call("animcurve_point_new", {})));
        point->posx = static_cast<float>(i);
        point->value = 10.0f + 30.0f * static_cast<float>(i);
        c->SetPoint(i, point);
    }
    // Halfway between the points the value is 10 + 30 * 0.5 = 25.
    EXPECT_FLOAT_EQ(Real("animcurve_channel_evaluate", {channel, Num(0.5)}), 25.0);
    // Positions outside the points take the nearest end value: 2 gives the last point's 40 and -1
    // the first point's 10. Extending the line instead would give 70 and -20.
    EXPECT_FLOAT_EQ(Real("animcurve_channel_evaluate", {channel, Num(2)}), 40.0);
    EXPECT_FLOAT_EQ(Real("animcurve_channel_evaluate", {channel, Num(-1)}), 10.0);
    // The channel has to be passed as an object; a number is not looked up as an id.
    EXPECT_EQ(Error("animcurve_channel_evaluate", {Num(0), Num(0)}),
              "animcurvechannel_evaluate() - first parameter is not valid animation curve channel");
    EXPECT_EQ(Error("animcurve_channel_evaluate", {channel}),
              "animcurvechannel_evaluate() - wrong number of arguments");
}
} // namespace

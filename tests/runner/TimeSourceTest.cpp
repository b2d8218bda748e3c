// Time sources driven by an injected clock: the test hands the frame's real
// time and the step's delta to the tree itself, and calls the builtins by
// name through the builtin table.
#include "base/console/Console.h"
#include "runner/run/Builtins_TimeSources.h"
#include "runner/run/Run_TimeSources.h"
#include "runner/run/TimeSource.h"
#include "runtime/registry/Code_Function.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScriptObjectTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// One entry per callback call, in call order, so its size is the number of firings.
std::vector<std::vector<double>> s_calls;
// The id that DestroyMyself destroys. It may be the source now firing or a different one, and the
// test sets it before the first frame.
int32_t s_destroyInCallback = -1;
// The number of sources seen from inside the callback, while the tree is still being walked.
int32_t s_countInCallback = -1;

// The callback of the tests: records its arguments.
void Record(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Reads the real member directly, so the tests pass this callback numbers only.
    std::vector<double> call;
    for (int i = 0; i < argc; ++i)
        call.push_back(args[i].real);
    s_calls.push_back(call);
}

// Declared ahead because SelfDestroyer needs its address, while its body needs the fixture's Call.
void DestroyMyself(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue*);

// One second in the unit of the times handed to Frame, which is microseconds.
constexpr int64_t kSecond = 1000000;

// Gives each test a freshly registered set of builtins and helpers to call them by name. The
// source tree is global, so whatever a test leaves in it is destroyed afterwards.
class TimeSourceTest : public ScriptObjectTest
{
protected:
    void SetUp() override
    {
        ScriptObjectTest::SetUp();
        Function_Clear();
        TimeSource_RegisterBuiltins();
        s_calls.clear();
        s_destroyInCallback = -1;
    }

    void TearDown() override
    {
        // Destroys what is left under each of the three roots, children included. Tests leave
        // endless sources behind, and later ones compare TimeSources_Count with exact numbers.
        for (int32_t root = 0; root < 3; ++root)
            TimeSource_Destroy(TimeSource_Root(root), true);
        Function_Clear();
    }

public:
    // Looks the builtin up by name and calls it through the table with neither self nor other. It
    // is public because the free function DestroyMyself uses it as well.
    static TestValue Call(const char* name, std::initializer_list<TestValue> arguments)
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, index)) << name;
        std::vector<RValue> args;
        for (const TestValue& a : arguments)
            args.push_back(a.v);
        TestValue result;
        g_pBuiltinFunctions[index].function(result.v, nullptr, nullptr, static_cast<int>(args.size()), args.data());
        return result;
    }

    // The callbacks, as method values.
    static TestValue Recorder() { return FunctionValue(Record, -1); }
    static TestValue SelfDestroyer() { return FunctionValue(DestroyMyself, -1); }

    // A source under the parent, started; its id.
    static int32_t Started(int32_t parent, double period, int32_t units, int64_t repetitions)
    {
        // The builtin returns the new id as a real, hence the cast. A repetition count of -1
        // repeats without end, and the expiry argument is left out, so the source still exists
        // after its last firing.
        const int32_t id = static_cast<int32_t>(
            Call("time_source_create", {Num(parent), Num(period), Num(units), Recorder(), TestObjects().Array({}),
                                        Num(static_cast<double>(repetitions))})->real);
        Call("time_source_start", {Num(id)});
        return id;
    }

    static double Get(const char* name, int32_t id) { return Call(name, {Num(id)})->real; }

    // One frame with real time and a step with its delta.
    static void Frame(int64_t realTime, int64_t stepDelta)
    {
        // Real time goes in first, because sources under the real-time root only collect it here
        // and fire in the tick that follows.
        TimeSources_AdvanceRealTime(realTime);
        TimeSources_Tick(stepDelta);
    }
};

void DestroyMyself(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // An empty entry is enough to count the firing.
    s_calls.push_back({});
    TimeSourceTest::Call("time_source_destroy", {Num(s_destroyInCallback)});
    // Lookup must fail at once in both uses, even when the source is the one firing and has only
    // been marked.
    EXPECT_TRUE(TimeSource_Find(s_destroyInCallback) == nullptr);
    s_countInCallback = TimeSources_Count();
}

TEST_F(TimeSourceTest, FrameSourceWithThreeRepetitionsFiresOnThreeStepsThenStops)
{
    const int32_t id = Started(TIME_SOURCE_ROOT_GAME, 1, TIME_SOURCE_FRAMES, 3);
    for (int step = 1; step <= 5; ++step)
    {
        Frame(0, kSecond / 60);
        // Expects 1, 2, 3, 3, 3 calls over the five steps.
        EXPECT_EQ(s_calls.size(), static_cast<size_t>(std::min(step, 3))) << "step " << step;
    }
    // A source that has used up its repetitions stops but is not deleted, so its counters can
    // still be read.
    EXPECT_EQ(Get("time_source_get_state", id), TIME_SOURCE_STOPPED);
    EXPECT_EQ(Get("time_source_get_reps_completed", id), 3);
    EXPECT_EQ(Get("time_source_get_reps_remaining", id), 0);
}

TEST_F(TimeSourceTest, SecondsCarryTheOvershootAndFramesCountOnePerStep)
{
    const int32_t seconds = Started(TIME_SOURCE_ROOT_GAME, 0.5, TIME_SOURCE_SECONDS, -1);
    const int32_t frames = Started(TIME_SOURCE_ROOT_GAME, 2, TIME_SOURCE_FRAMES, -1);
    // 0.7 s against a period of 0.5 s fires once and carries 0.2 s over, which leaves 0.3 s. The
    // next 0.3 s then completes the second period exactly.
    Frame(0, 700000);
    EXPECT_EQ(Get("time_source_get_reps_completed", seconds), 1);
    EXPECT_NEAR(Get("time_source_get_time_remaining", seconds), 0.3, 1e-9);
    // A huge step still counts one frame.
    EXPECT_EQ(Get("time_source_get_time_remaining", frames), 1);
    Frame(0, 300000);
    EXPECT_EQ(Get("time_source_get_reps_completed", seconds), 2);
    EXPECT_EQ(Get("time_source_get_reps_completed", frames), 1);
}

TEST_F(TimeSourceTest, RealTimeRootCountsFramesWithoutStepsAndFiresInTheStep)
{
    const int32_t id = Started(TIME_SOURCE_ROOT_REAL, 1.0, TIME_SOURCE_SECONDS, 1);
    // Two frames of 0.6 s make 1.2 s, past the period of 1 s, yet nothing is called until the
    // tick. A tick with no delta is enough, as the time was already counted.
    TimeSources_AdvanceRealTime(600000);
    TimeSources_AdvanceRealTime(600000);
    EXPECT_TRUE(s_calls.empty());
    TimeSources_Tick(0);
    EXPECT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(Get("time_source_get_state", id), TIME_SOURCE_STOPPED);
}

TEST_F(TimeSourceTest, PausingAParentHoldsItsSubtreeUntilResumed)
{
    // Its period of 100 frames is far longer than this test, so each recorded call comes from the
    // child.
    const int32_t parent = Started(TIME_SOURCE_ROOT_GAME, 100, TIME_SOURCE_FRAMES, 1);
    const int32_t child = Started(parent, 1, TIME_SOURCE_FRAMES, -1);
    // Pausing the root pauses everything below it, and the child itself then reports the paused
    // state.
    Call("time_source_pause", {Num(TIME_SOURCE_ROOT_GAME)});
    EXPECT_EQ(Get("time_source_get_state", child), TIME_SOURCE_PAUSED);
    Frame(0, kSecond);
    EXPECT_TRUE(s_calls.empty());
    // Resuming the parent also wakes its child but leaves the root paused. The child fires in the
    // next frame all the same, so a paused root does not block a resumed branch.
    Call("time_source_resume", {Num(parent)});
    EXPECT_EQ(Get("time_source_get_state", TIME_SOURCE_ROOT_GAME), TIME_SOURCE_PAUSED);
    Frame(0, kSecond);
    EXPECT_EQ(s_calls.size(), 1u);

    // A paused source still passes time to its children.
    Call("time_source_pause", {Num(parent)});
    Call("time_source_resume", {Num(child)});
    Frame(0, kSecond);
    EXPECT_EQ(s_calls.size(), 2u);
}

TEST_F(TimeSourceTest, StartingRenewsAStoppedSourceButNotAPausedOne)
{
    const int32_t id = Started(TIME_SOURCE_ROOT_GAME, 1, TIME_SOURCE_FRAMES, 2);
    Frame(0, 1);
    Call("time_source_pause", {Num(id)});
    // Starting a paused source lets it run on without restoring its count: one of the two
    // repetitions is used, so one remains.
    Call("time_source_start", {Num(id)});
    EXPECT_EQ(Get("time_source_get_reps_remaining", id), 1);
    Frame(0, 1);
    EXPECT_EQ(Get("time_source_get_state", id), TIME_SOURCE_STOPPED);
    // After its last repetition the source is stopped, and starting it now brings back both
    // repetitions.
    Call("time_source_start", {Num(id)});
    EXPECT_EQ(Get("time_source_get_reps_remaining", id), 2);
    EXPECT_EQ(Get("time_source_get_state", id), TIME_SOURCE_ACTIVE);
}

TEST_F(TimeSourceTest, ArgumentsAndMethodCallbacksReachTheCall)
{
    TestObjects objects;
    const TestValue method = FunctionValue(Record, -1);
    const int32_t id = static_cast<int32_t>(
        Call("time_source_create", {Num(TIME_SOURCE_ROOT_GAME), Num(1), Num(TIME_SOURCE_FRAMES), method,
                                    objects.Array({Num(7), Num(8)})})
            ->real);
    Call("time_source_start", {Num(id)});
    Frame(0, 1);
    ASSERT_EQ(s_calls.size(), 1u);
    // The elements of the argument array arrive as separate arguments, in order, and not as one
    // array.
    EXPECT_EQ(s_calls[0], (std::vector<double>{7, 8}));
}

TEST_F(TimeSourceTest, DestroyingInsideItsOwnCallbackOnlyMarksIt)
{
    // The id is known only after creation, so the source is created first and started once the
    // callback's target is set.
    s_destroyInCallback = static_cast<int32_t>(
        Call("time_source_create", {Num(TIME_SOURCE_ROOT_GAME), Num(1), Num(TIME_SOURCE_FRAMES),
                                    SelfDestroyer()})
            ->real);
    Call("time_source_start", {Num(s_destroyInCallback)});
    Frame(0, 1);
    EXPECT_EQ(s_calls.size(), 1u);
    // Only marked: it stayed in the tree until the walk was over.
    EXPECT_EQ(s_countInCallback, 1);
    // The marked source is removed by the end of the tick, so the count falls from 1 inside the
    // callback to 0 here.
    EXPECT_EQ(TimeSources_Count(), 0);
    EXPECT_FALSE(Call("time_source_exists", {Num(s_destroyInCallback)})->real);
}

TEST_F(TimeSourceTest, ASourceDestroyedByAnotherCallbackIsGoneAtOnceAndNeverFires)
{
    // The first source's callback destroys the second, which the same walk
    // would visit next.
    const int32_t first = static_cast<int32_t>(
        Call("time_source_create", {Num(TIME_SOURCE_ROOT_GAME), Num(1), Num(TIME_SOURCE_FRAMES), SelfDestroyer()})
            ->real);
    const int32_t second = Started(TIME_SOURCE_ROOT_GAME, 1, TIME_SOURCE_FRAMES, 1);
    // The first source is started only after its target is set, and both are due in the same
    // frame.
    s_destroyInCallback = second;
    Call("time_source_start", {Num(first)});
    Frame(0, 1);
    // The one call is the first source's own; the second was also due but never ran.
    EXPECT_EQ(s_calls.size(), 1u);
    // Out of the tree at once.
    EXPECT_EQ(s_countInCallback, 1);
    // The first source has fired its single repetition and remains as a stopped source.
    EXPECT_EQ(TimeSources_Count(), 1);
    EXPECT_TRUE(Call("time_source_exists", {Num(first)})->real);
}

TEST_F(TimeSourceTest, CallLaterRepeatsUntilCancelledAndOneShotsDeleteThemselves)
{
    // The fourth argument asks for repetition; the call below leaves it out and gets a one-shot.
    const int32_t repeating =
        static_cast<int32_t>(Call("call_later", {Num(0.5), Num(TIME_SOURCE_SECONDS), Recorder(), Bool(true)})->real);
    Call("call_later", {Num(1), Num(TIME_SOURCE_FRAMES), Recorder()});
    EXPECT_EQ(TimeSources_Count(), 2);
    // Not reachable through the lookup of the other builtins.
    EXPECT_FALSE(Call("time_source_exists", {Num(repeating)})->real);

    // Both fire: half a second of real time completes the first, and any tick counts as one frame
    // for the second even with a delta of 0. The one-shot then leaves the tree, so one source
    // remains.
    Frame(500000, 0);
    EXPECT_EQ(s_calls.size(), 2u);
    EXPECT_EQ(TimeSources_Count(), 1);
    Frame(500000, 0);
    Frame(500000, 0);
    EXPECT_EQ(s_calls.size(), 4u);
    // Another half second after the cancel would have brought a fifth call.
    Call("call_cancel", {Num(repeating)});
    Frame(500000, 0);
    EXPECT_EQ(s_calls.size(), 4u);
    EXPECT_EQ(TimeSources_Count(), 0);
}

TEST_F(TimeSourceTest, FramePeriodsAreClippedAndTruncatedWithAWarning)
{
    struct Case
    {
        double period;
        const char* warning;
    };
    // Both periods end up as 1, by different ways: 0.5 is raised to the minimum, and 1.5 loses its
    // fraction. Each has its own warning.
    for (const Case& c : {Case{0.5, "too low and will be clipped (min: 1)"}, Case{1.5, "Non-integral period"}})
    {
        // A new capture for each case keeps the first warning out of the second check.
        ConsoleCapture console(g_pMainConsole);
        const int32_t id = Started(TIME_SOURCE_ROOT_GAME, c.period, TIME_SOURCE_FRAMES, 1);
        EXPECT_NE(console.Text().find(c.warning), std::string::npos) << console.Text();
        EXPECT_EQ(Get("time_source_get_period", id), 1);
    }
}

TEST_F(TimeSourceTest, ConfigurationErrorsAreScriptErrors)
{
    struct Case
    {
        std::vector<double> args; // parent, period, units, (callback records), repetitions, expiry
        const char* message;
    };
    // Each row has one bad value among good ones, so the message can only come from that value. Of
    // the negative counts -1 is allowed, as the endless sources show, but -2 is not.
    const Case cases[] = {
        {{1, 1, 2, 1, 1}, "Illegal time source unit type: 2"},
        {{1, 1, 0, 0, 1}, "Illegal time source repetition value: 0"},
        {{1, 1, 0, -2, 1}, "Illegal time source repetition value: -2"},
        {{1, 1, 0, 1, 2}, "Illegal time source expiry type: 2"},
    };
    TestObjects objects;
    for (const Case& c : cases)
    {
        const std::string message = ReportedError([&] {
            Call("time_source_create", {Num(c.args[0]), Num(c.args[1]), Num(c.args[2]), Recorder(),
                                        objects.Array({}), Num(c.args[3]), Num(c.args[4])});
        });
        EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(ReportedError([] { Call("time_source_create", {Num(1), Num(1), Num(0), Str("no")}); }),
              "Time source callback must be a method or function");
    EXPECT_EQ(ReportedError([] { Call("time_source_create", {Num(1), Num(1), Num(0), Recorder(), Num(3)}); }),
              "Time source callback arguments must be an array");
    // Three arguments are one short of the minimum, because the callback is missing.
    EXPECT_EQ(ReportedError([] { Call("time_source_create", {Num(1), Num(1), Num(0)}); }),
              "time_source_create: 4-7 arguments are required");
    // A refused call must not leave a half-made source in the tree.
    EXPECT_EQ(TimeSources_Count(), 0);
}

TEST_F(TimeSourceTest, BuiltinsRefuseWhatTheyCannotDoOnTheConsole)
{
    TestObjects objects;
    const int32_t parent = Started(TIME_SOURCE_ROOT_GAME, 10, TIME_SOURCE_FRAMES, 1);
    Started(parent, 10, TIME_SOURCE_FRAMES, 1);
    struct Case
    {
        const char* builtin;
        int32_t id;
        std::string line;
    };
    // The roots have ids of their own but cannot be stopped, reset or destroyed like ordinary
    // sources. The last row gives call_cancel a source made by time_source_create, which it
    // reports as not existing.
    const Case cases[] = {
        {"time_source_stop", 0, "Error: Cannot stop a built-in time source\n"},
        {"time_source_pause", 0, "Error: Cannot change the state of a stateless built-in time source\n"},
        {"time_source_reset", 1, "Error: Cannot reset a built-in time source\n"},
        {"time_source_destroy", 1, "Error: Cannot destroy a built-in time source\n"},
        {"time_source_get_period", 9999, "Error: Index 9999 does not correspond to an existing time source\n"},
        {"call_cancel", parent, "Error: Index " + std::to_string(parent) + " does not correspond to an existing time source\n"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console(g_pMainConsole);
        const TestValue result = Call(c.builtin, {Num(c.id)});
        // Compares the whole console text, so an additional line would fail as well.
        EXPECT_EQ(console.Text(), c.line) << c.builtin;
    }
    // A refused getter returns undefined and not a number, both for an unknown id and for a
    // built-in source.
    EXPECT_EQ(RValue_GetKind(Call("time_source_get_period", {Num(9999)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(Call("time_source_get_period", {Num(0)}).get()), VALUE_UNDEFINED);

    {
        ConsoleCapture console(g_pMainConsole);
        // Without the second argument a source that still has children is refused, and both
        // sources stay in the tree.
        Call("time_source_destroy", {Num(parent)});
        EXPECT_EQ(console.Text(), "Error: Cannot destroy the time source (index " + std::to_string(parent) +
                                      ") until its children have been destroyed\n");
    }
    EXPECT_EQ(TimeSources_Count(), 2);
    const TestValue children = Call("time_source_get_children", {Num(TIME_SOURCE_ROOT_GAME)});
    ASSERT_EQ(RValue_GetKind(children.get()), VALUE_ARRAY);
    objects.Track(children->pArray);
    // Two sources exist but only the parent is listed, so the result holds direct children and not
    // the whole subtree.
    EXPECT_EQ(children->pArray->Length(), 1);
    EXPECT_EQ(children->pArray->ElementAt(0)->real, parent);
    // With true as second argument the child goes together with its parent.
    Call("time_source_destroy", {Num(parent), Bool(true)});
    EXPECT_EQ(TimeSources_Count(), 0);
}

TEST_F(TimeSourceTest, BeatConversionsAreSixtyOverTheValue)
{
    // Both conversions divide 60 by the value, so one expectation serves both: 60 / 120 = 0.5, and
    // 0 gives infinity instead of an error.
    for (const char* name : {"time_bpm_to_seconds", "time_seconds_to_bpm"})
    {
        EXPECT_EQ(Call(name, {Num(120)})->real, 0.5);
        EXPECT_TRUE(std::isinf(Call(name, {Num(0)})->real));
    }
}
} // namespace

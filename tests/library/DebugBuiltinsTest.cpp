/*
 * Checks the debug, collector and external-library builtins by what they print, return and change
 * in global state. Printed captures the console text around a call, ReportedError supplies the
 * text of a reported error, and Member reads a field from a returned struct. Several commands
 * write to runner globals that outlive a test, so the tests save the old values first and put them
 * back at the end.
 */
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/library/ScriptCallback.h"
#include "tests/support/CollectorKeeper.h"

#include <string>
#include <vector>

namespace
{
class DebugBuiltins : public ::testing::Test
{
protected:
    // What the builtin printed on the console.
    template <typename F>
    static std::string Printed(F&& f)
    {
        ::testing::internal::CaptureStdout();
        // gtest allows one stdout capture at a time, so f must not call Printed itself.
        f();
        return ::testing::internal::GetCapturedStdout();
    }

    static TestValue Member(const TestValue& s, const char* name)
    {
        return CallBuiltin("struct_get", {s, Str(name)});
    }

    // Declared ahead of m_table, so it is constructed before that member and destroyed after it.
    FormatAndStore m_settings{true, 0};
    LibraryTable m_table;
};

TEST_F(DebugBuiltins, MessagesArePrintedWholeOrInPieces)
{
    EXPECT_EQ(Printed([] { CallBuiltin("show_debug_message", {Str("{0} + {1}"), Num(1), Num(2)}); }), "1 + 2\n");
    EXPECT_EQ(Printed([] { CallBuiltin("show_debug_message", {Num(2.5)}); }), "2.50\n");
    // With no values to fill in, the message is printed as it stands and the placeholder stays.
    EXPECT_EQ(Printed([] { CallBuiltin("show_debug_message", {Str("{0}")}); }), "{0}\n");
    EXPECT_EQ(Printed([] { CallBuiltin("show_debug_message", {}); }), "");

    TestObjects objects;
    TestValue values = objects.Array({Str("a"), Num(3)});
    // Placeholders index the array, so {1} gives 3 and then {0} gives a.
    EXPECT_EQ(Printed([&] { CallBuiltin("show_debug_message_ext", {Str("{1}{0}"), values}); }), "3a\n");
    // The error carries the name string_build_ext and not that of the builtin called.
    EXPECT_EQ(ReportedError([&] {
                  CallBuiltin("show_debug_message_ext", {Num(1), values});
              }),
              "string_build_ext :: argument 0 is not a string");
    EXPECT_EQ(ReportedError([] {
                  CallBuiltin("show_debug_message_ext", {Str("{0}"), Num(1)});
              }),
              "string_build_ext :: argument 1 is not an array");

    // 2,500 characters: 1023 + 1023 without line breaks, then 454 with one.
    std::string text;
    for (int i = 0; i < 2500; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    EXPECT_EQ(Printed([&] { CallBuiltin("show_debug_message", {Str(text.c_str())}); }), text + "\n");
    // 1024 is one more than a piece holds, so the text splits into 1023 characters and a last one
    // that gets the line break.
    const std::string exactly = std::string(1024, 'x');
    EXPECT_EQ(Printed([&] { CallBuiltin("show_debug_message", {Str(exactly.c_str())}); }), exactly + "\n");
}

TEST_F(DebugBuiltins, CommandsMatchByPrefix)
{
    // Text after a known command name is ignored. The second argument, true, silences the console
    // output, as the ResourceCounts test shows; the struct is returned all the same.
    TestValue memory = CallBuiltin("debug_event", {Str("DumpMeAnything"), Bool(true)});
    ASSERT_EQ(RValue_GetKind(memory.get()), VALUE_OBJECT);
    for (const char* name : {"totalUsed", "free", "peakUsage"})
        EXPECT_EQ(RValue_GetKind(Member(memory, name).get()), VALUE_INT64) << name;

    const uint8_t trace = g_RunnerSettings.vmTrace;
    CallBuiltin("debug_event", {Str("VMTraceOnPlease")});
    EXPECT_EQ(g_RunnerSettings.vmTrace, 1);
    CallBuiltin("debug_event", {Str("VMTraceOff")});
    EXPECT_EQ(g_RunnerSettings.vmTrace, 0);
    g_RunnerSettings.vmTrace = trace;

    // Nothing clears the break-on-error switch once a command sets it.
    const bool breakOnError = g_VMBreakOnError;
    // Cleared first, so that the command's effect can be seen.
    g_VMBreakOnError = false;
    CallBuiltin("debug_event", {Str("BreakOnErrorNow")});
    EXPECT_TRUE(g_VMBreakOnError);
    CallBuiltin("debug_event", {Str("VMBadRefsCrash")});
    EXPECT_TRUE(g_VMBreakOnError);
    g_VMBreakOnError = breakOnError;

    TestValue used = CallBuiltin("debug_event", {Str("GetUsedMem")});
    ASSERT_EQ(RValue_GetKind(Member(used, "usedMem").get()), VALUE_INT64);
    EXPECT_GT(Member(used, "usedMem")->v64, 0);

    // Unknown commands (and a missing one) still give an empty struct.
    for (TestValue r : {CallBuiltin("debug_event", {Str("NoSuchCommand")}), CallBuiltin("debug_event", {})})
    {
        ASSERT_EQ(RValue_GetKind(r.get()), VALUE_OBJECT);
        EXPECT_EQ(CallReal("struct_names_count", {r}), 0);
    }
}

TEST_F(DebugBuiltins, ResourceCountsReportEveryTable)
{
    const std::vector<std::string> keys = {
        "listCount", "listMaxIndex", "listArrayAllocatedSize", "mapCount", "mapMaxIndex", "mapArrayAllocatedSize",
        "queueCount", "queueMaxIndex", "queueArrayAllocatedSize", "gridCount", "gridMaxIndex",
        "gridArrayAllocatedSize", "priorityCount", "priorityMaxIndex", "priorityArrayAllocatedSize", "stackCount",
        "stackMaxIndex", "stackArrayAllocatedSize", "mpGridCount", "mpGridMaxIndex", "mpGridArrayAllocatedSize",
        "bufferCount", "bufferMaxIndex", "bufferArrayAllocatedSize", "surfaceCount", "audioEmitterCount",
        "audioEmitterMaxIndex", "audioEmitterArrayAllocatedSize", "partSystemCount", "partSystemMaxIndex",
        "partSystemArrayAllocatedSize", "partEmitterCount", "partTypeCount", "partTypeMaxIndex",
        "partTypeArrayAllocatedSize", "timeSourceCount", "spriteCount", "pathCount", "fontCount", "roomCount",
        "timelineCount"};
    // Counted before the call instead of assumed to be 0, since the table is global.
    const int32_t lists = g_DsLists.CountInfo(nullptr, nullptr);
    TestValue counts;
    const std::string printed = Printed([&] { counts = CallBuiltin("debug_event", {Str("ResourceCounts"), Bool(false)}); });
    for (const std::string& key : keys)
        EXPECT_EQ(RValue_GetKind(Member(counts, key.c_str()).get()), VALUE_REAL) << key;
    // Equal counts mean that the struct holds these keys and no others, so a new counter has to be
    // added to the list above.
    EXPECT_EQ(CallReal("struct_names_count", {counts}), static_cast<double>(keys.size()));
    EXPECT_EQ(Member(counts, "listCount")->real, lists);
    // rfind with position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(printed.rfind("Resource Counts\nDS Lists: " + std::to_string(lists) + "\n", 0), 0u) << printed;
    EXPECT_NE(printed.find("Timelines: 0\n"), std::string::npos);

    EXPECT_EQ(Printed([] { CallBuiltin("debug_event", {Str("ResourceCounts"), Bool(true)}); }), "");
}

TEST_F(DebugBuiltins, CollectorSwitchesAndStatistics)
{
    const uint8_t automatic = g_RunnerSettings.gcEnabled;
    const int64_t budget = g_GC.targetTime;
    CallBuiltin("gc_enable", {Bool(false)});
    EXPECT_EQ(CallReal("gc_is_enabled", {}), 0);
    CallBuiltin("gc_enable", {Bool(true)});
    EXPECT_EQ(CallReal("gc_is_enabled", {}), 1);

    // A negative budget is stored as 0.
    CallBuiltin("gc_target_frame_time", {Num(-5)});
    TestValue target = CallBuiltin("gc_get_target_frame_time", {});
    ASSERT_EQ(RValue_GetKind(target.get()), VALUE_INT64);
    EXPECT_EQ(target->v64, 0);
    CallBuiltin("gc_target_frame_time", {Int64(250)});
    EXPECT_EQ(CallBuiltin("gc_get_target_frame_time", {})->v64, 250);

    // A forced collection frees what nothing holds, and the statistics of
    // that frame say so.
    CallBuiltin("gc_collect", {});
    // The builtin leaves its request in g_GC; the garbage made below is collected by the
    // GC_CollectAll call.
    EXPECT_TRUE(g_GC.requested);
    EXPECT_EQ(g_GC.generationsToCollect, 3);
    const int32_t generation = GC_CurrentGeneration();
    // The last generation is current only for the call that follows. The old one is put back
    // before the garbage is made, so the new structs start out under the same setting as before.
    GC_SetCurrentGeneration(GC_GENERATION_COUNT - 1);
    Collector_KeepEverythingAlive();
    GC_SetCurrentGeneration(generation);
    for (int i = 0; i < 50; ++i)
    {
        // Each struct loses its only holder when this local goes out of scope, which leaves 50 for
        // the collector.
        RValue garbage;
        RValue_NewStruct(&garbage);
    }
    GC_CollectAll();
    TestValue stats = CallBuiltin("gc_get_stats", {});
    EXPECT_EQ(CallReal("struct_get", {stats, Str("num_generations")}), 5);
    EXPECT_EQ(CallReal("struct_get", {stats, Str("gc_frame")}), g_GC.frame);
    // At least 50, because other unheld objects may be freed in the same run.
    EXPECT_GE(CallReal("struct_get", {stats, Str("objects_collected")}), 50);
    TestValue perGeneration = CallBuiltin("struct_get", {stats, Str("num_objects_in_generation")});
    ASSERT_EQ(RValue_GetKind(perGeneration.get()), VALUE_ARRAY);
    ASSERT_EQ(perGeneration->pArray->Length(), 5);
    double live = 0;
    for (int32_t g = 0; g < 5; ++g)
        live += perGeneration->pArray->ElementAt(g)->real;
    EXPECT_GT(live, 0);

    g_RunnerSettings.gcEnabled = automatic;
    g_GC.targetTime = budget;
}

TEST_F(DebugBuiltins, ExternalCallsWithoutLibraries)
{
    // library, function, convention, result type, n, n types
    EXPECT_EQ(ReportedError([] { CallBuiltin("external_define", {Str("lib.so"), Str("f"), Num(0), Num(0)}); }),
              "Wrong number of arguments to external_define()");
    // n is 2 but only one type follows; the case above stops before n.
    EXPECT_EQ(ReportedError([] { CallBuiltin("external_define", {Str("lib.so"), Str("f"), Num(0), Num(0), Num(2), Num(0)}); }),
              "Wrong number of arguments to external_define()");
    // All 17 types are present, so the argument count is right and the limit itself is what fails.
    EXPECT_EQ(ReportedError(
                  [] {
                      CallBuiltin("external_define", {Str("lib.so"), Str("f"), Num(0), Num(0), Num(17), Num(0), Num(0),
                                                      Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0),
                                                      Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0)});
                  }),
              "DLL functions can have at most 16 arguments");
    // Five parameters with the third of type 1, a string, which the message rules out beyond four.
    EXPECT_EQ(ReportedError(
                  [] {
                      CallBuiltin("external_define", {Str("lib.so"), Str("f"), Num(0), Num(0), Num(5), Num(0), Num(0),
                                                      Num(1), Num(0), Num(0)});
                  }),
              "DLL functions with more than 4 arguments cannot have string arguments");
    // No library can be loaded: a well-formed definition fails as such.
    EXPECT_EQ(ReportedError([] { CallBuiltin("external_define", {Str("lib.so"), Str("f"), Num(0), Num(0), Num(0)}); }),
              "Error defining an external function.");

    // No definition succeeded above, and a call through such an id still gives back a plain
    // number.
    EXPECT_EQ(CallReal("external_call", {Num(-1), Num(5)}), -1);
    EXPECT_EQ(CallReal("external_call", {Num(3), Str("x")}), 0);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("external_free", {Str("lib.so")}).get()), VALUE_UNDEFINED);
}

TEST_F(DebugBuiltins, OverlaySwitchesItsBitOnly)
{
    const int32_t flags = g_DebugFlags;
    // Bit 0x10 plays the part of an unrelated flag: switching on must give 0x10 | 0x02 = 0x12, and
    // switching off must clear 0x02 alone.
    g_DebugFlags = 0x10;
    CallBuiltin("show_debug_overlay", {Bool(true)});
    EXPECT_EQ(g_DebugFlags, 0x12);
    CallBuiltin("show_debug_overlay", {Bool(false)});
    EXPECT_EQ(g_DebugFlags, 0x10);
    g_DebugFlags = flags;
}
} // namespace

namespace
{
// Runs without the fixture, since the command ends the process it runs in. gtest executes the
// statement in a child process and passes when that child dies.
TEST(DebugCrash, CrashNowEndsTheProcessThroughTheFaultPath)
{
    // The threadsafe style starts the test binary afresh for the child instead of only forking, so
    // threads of the parent cannot leave it with locks held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts whatever is written to stderr; only the abnormal end counts. The
    // builtin table is made inside the block because the child is where it is needed.
    EXPECT_DEATH(
        {
            LibraryTable table;
            CallBuiltin("debug_event", {Str("CrashNow")});
        },
        "");
}
} // namespace

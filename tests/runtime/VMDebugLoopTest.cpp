// The loop with debugger, breakpoints and the stack-block pool: the same
// results as the prepared loop, the debugger service every 20000
// instructions, steps and pauses stopping before an instruction, the
// breakpoint table writing and restoring code words, and stack blocks
// taken from and given back to their pool.
#include "tests/runtime/BytecodeBlock.h"

#include "base/gamedata/GameData_Header.h"
#include "base/memory/Bucket.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "base/support/ProcessState.h"
#include "base/time/Timing.h"
#include "host/window/HostMessages.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VMDebugInfo.h"
#include "runtime/code/VM_Breakpoints.h"
#include "runtime/code/VM_Init.h"
#include "runtime/debug/Debug_PauseState.h"
#include "runtime/debug/Profiler.h"
#include "runtime/registry/Code_Function.h"

#include <cstring>
#include <unistd.h>

namespace {

// A loop of 9 instructions per turn, n turns; returns n.
std::string CountingLoop(int n)
{
    return "push.d 0\npop.v.d $i$ #-7\nloop:\npush.v $i$ #-7\npush.d " + std::to_string(n) +
           "\nset.d.v lt\nbf done\npush.v $i$ #-7\npush.d 1\nadd.d.v\npop.v.v $i$ #-7\nb loop\n"
           "done:\npush.v $i$ #-7\nret.v";
}

int32_t s_poolUseSeen = -1;

// Records how many stack blocks the pool has out while a block runs.
void PoolProbe(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    s_poolUseSeen = VM_StackBlocksInUse();
    RValue_FromReal(&result, 1);
}

BytecodeBlock* s_inner = nullptr;

// Runs s_inner in a run of its own.
void RunInner(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    VMExec(&s_inner->Code(), nullptr, nullptr, &result, nullptr, 0, nullptr);
}

class VMDebugLoop : public BytecodeTest
{
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        AddBuiltinOnce("vm_test_pool_probe", PoolProbe, 0);
        AddBuiltinOnce("vm_test_run_inner", RunInner, 0);
        VM_Init();
        Debug_PauseState = DebugPauseState{};
    }

    void TearDown() override
    {
        Debug_Link = nullptr;
        Debug_PauseState = DebugPauseState{};
        VM_ClearBreakpoints();
        g_fFormat2 = false;
        Profiler::SetPaused(false);
        g_ProfileFrame = 0;
        BytecodeTest::TearDown();
    }

    // Runs the listing under the debugger loop.
    static double RunDebugReal(const std::string& listing)
    {
        Debug_Link = &s_link;
        const double value = RunReal(listing);
        Debug_Link = nullptr;
        return value;
    }

    static uint32_t WordAt(BytecodeBlock& block, int32_t offset)
    {
        uint32_t word;
        std::memcpy(&word, block.Code().m_pBytecode->m_pCode + offset, 4);
        return word;
    }

    static inline int s_link = 0;
};

TEST_F(VMDebugLoop, GivesTheResultsOfThePreparedLoop)
{
    const std::string listings[] = {
        "push.d 1.5\npush.i.i -3\nadd.i.d\nret.d",
        CountingLoop(50),
        "push.d 3\nconv.d.v\nbreak #-10\nbt yes\nret.v\nyes:\npush.d 9\nconv.d.v\nret.v",
        "push.s \"ab\"\npush.s \"cd\"\nadd.s.s\npopz.s\ncall.i vm_test_pool_probe #0\nret.v",
    };
    for (const std::string& listing : listings)
        EXPECT_EQ(RunDebugReal(listing), RunReal(listing)) << listing;
}

TEST_F(VMDebugLoop, PollsTheDebuggerEvery20000InstructionsWhenHalfASecondHasPassed)
{
    // A poll more than half a second ago: the run polls, noting the time.
    const int64_t longAgo = Timing_GetTime() - 600000;
    Debug_PauseState.lastPollTime = longAgo;
    EXPECT_EQ(RunDebugReal(CountingLoop(5000)), 5000.0);
    EXPECT_GT(Debug_PauseState.lastPollTime, longAgo);

    // A poll that is never half a second old: no poll however long the run.
    const int64_t recent = Timing_GetTime() + 3600000000;
    Debug_PauseState.lastPollTime = recent;
    EXPECT_EQ(RunDebugReal(CountingLoop(5000)), 5000.0);
    EXPECT_EQ(Debug_PauseState.lastPollTime, recent);

    // Fewer than 20000 instructions since the counter was cleared: no poll.
    VM_Init();
    Debug_PauseState.lastPollTime = longAgo;
    EXPECT_EQ(RunDebugReal(CountingLoop(100)), 100.0);
    EXPECT_EQ(Debug_PauseState.lastPollTime, longAgo);
}

TEST_F(VMDebugLoop, APauseRequestStopsBeforeTheNextInstructionWhichStillRuns)
{
    g_ProfileFrame = 1;
    Debug_PauseState.pauseRequest = 1;
    Debug_PauseState.stepMode = 1;
    EXPECT_EQ(RunDebugReal("push.d 2\npush.d 5\nmul.d.d\nret.d"), 10.0);
    // Stopping paused the profiler and disarmed the request and the step.
    EXPECT_EQ(g_ProfileFrame, 0);
    EXPECT_EQ(Debug_PauseState.pauseRequest, 0);
    EXPECT_EQ(Debug_PauseState.stepMode, -1);
}

TEST_F(VMDebugLoop, StepsStopWhereTheLineChangesAsTheirModeAllows)
{
    // The pushes are on line 1, the mul and ret on line 2.
    const char* const source = "ab\ncd";
    const VMDebugInfoEntry entries[] = {{0, 0}, {24, 3}};
    VMBuffer table;
    table.m_pCode = reinterpret_cast<uint8_t*>(const_cast<VMDebugInfoEntry*>(entries));
    table.m_length = sizeof entries;
    struct Case
    {
        int32_t mode;
        const char* stepSource;
        int32_t stepDepth;
        bool stops;
    };
    const char* const elsewhere = "elsewhere";
    const Case cases[] = {
        {1, source, 5, true},     // over: the line changes at a depth not above the start's
        {1, source, 0, false},    // over: deeper than where the step began
        {2, source, 5, false},    // out: the source must change too
        {2, elsewhere, 5, true},  // out: it did
        {0, source, 0, true},     // into: any other line
    };
    for (const Case& c : cases)
    {
        BytecodeBlock block("push.d 2\npush.d 5\nmul.d.d\nret.d");
        block.Code().m_pSource = source;
        block.Code().m_pDebugInfo = &table;
        Profiler::SetPaused(false);
        g_ProfileFrame = 1;
        Debug_PauseState.stepMode = c.mode;
        Debug_PauseState.stepSource = c.stepSource;
        Debug_PauseState.stepLine = 1;
        Debug_PauseState.stepDepth = c.stepDepth;
        Debug_Link = &s_link;
        RValue result = block.Run();
        Debug_Link = nullptr;
        block.Code().m_pDebugInfo = nullptr;
        EXPECT_EQ(result.real, 10.0);
        EXPECT_EQ(g_ProfileFrame == 0, c.stops) << c.mode << " " << c.stepDepth;
        EXPECT_EQ(Debug_PauseState.stepMode, c.stops ? -1 : c.mode);
    }
    table.m_pCode = nullptr;
}

TEST_F(VMDebugLoop, LineDirectivesNumberTheLinesAfterThem)
{
    const char* const text = "first\n#line other 10\nthird\nfourth";
    struct Case
    {
        int32_t position;
        int32_t line;
        const char* file;
    };
    const Case cases[] = {{0, 1, nullptr}, {7, 10, "other"}, {22, 11, "other"}, {30, 12, "other"}, {99, -1, nullptr}};
    for (const Case& c : cases)
    {
        const VMDebugInfoEntry entry{0, c.position};
        char* file = nullptr;
        EXPECT_EQ(VMDebugInfo_GetSourceLine(&entry, text, &file), c.line) << c.position;
        EXPECT_STREQ(file, c.file) << c.position;
        VM_Free(file);
    }
    const VMDebugInfoEntry third{0, 23};
    EXPECT_STREQ(VMDebugInfo_GetSourceLineText(&third, text), "third");
    EXPECT_STREQ(VMDebugInfo_GetSourceLineText(nullptr, text), "<unknown source line>");
    EXPECT_EQ(VMDebugInfo_FindEntry(nullptr, 4), nullptr);
}

// Line tables are kept by the text's address: once the texts are released
// (the side file unloaded) another text there gets a table of its own.
TEST_F(VMDebugLoop, LineTablesOfForgottenTextsAreBuiltAfresh)
{
    char text[] = "a\nb\nc";
    const VMDebugInfoEntry entry{0, 4};
    EXPECT_EQ(VMDebugInfo_GetSourceLine(&entry, text, nullptr), 3);
    VMDebugInfo_ForgetSources();
    std::strcpy(text, "abc\nd");
    EXPECT_EQ(VMDebugInfo_GetSourceLine(&entry, text, nullptr), 2);
    VMDebugInfo_ForgetSources();
}

TEST_F(VMDebugLoop, BreakpointTableKeepsTheFirstConditionAndRestoresWords)
{
    uint32_t code[VM_BREAKPOINT_COUNT + 1];
    for (uint32_t i = 0; i <= VM_BREAKPOINT_COUNT; ++i)
        code[i] = 0x0C000000u + i;
    auto* bytes = reinterpret_cast<uint8_t*>(code);
    const uint8_t first[] = {1};
    const uint8_t second[] = {2, 2};
    VM_SetBreakpoint(bytes, 1, first);
    VM_SetBreakpoint(bytes, 2, second);
    ASSERT_NE(VM_FindBreakpoint(bytes), nullptr);
    EXPECT_EQ(VM_FindBreakpoint(bytes)->condition, first);
    EXPECT_EQ(VM_FindBreakpoint(bytes)->conditionLength, 1);

    VM_ApplyBreakpoints();
    EXPECT_EQ(code[0], VM_BREAKPOINT_WORD);
    EXPECT_EQ(VM_WordBeneathBreakpoint(bytes, code[0]), 0x0C000000u);
    VM_RemoveAllBreakpoints();
    EXPECT_EQ(code[0], 0x0C000000u);
    ASSERT_NE(VM_FindBreakpoint(bytes), nullptr); // removing the words keeps the entries

    // While the debugger quits no breakpoint word is written.
    Debug_PauseState.quitting = true;
    VM_ApplyBreakpoints();
    EXPECT_EQ(code[0], 0x0C000000u);
    Debug_PauseState.quitting = false;

    VM_ClearBreakpoint(bytes);
    EXPECT_EQ(VM_FindBreakpoint(bytes), nullptr);

    // A full table takes no more.
    for (int i = 0; i <= VM_BREAKPOINT_COUNT; ++i)
        VM_SetBreakpoint(bytes + 4 * i, 0, nullptr);
    EXPECT_NE(VM_FindBreakpoint(bytes + 4 * (VM_BREAKPOINT_COUNT - 1)), nullptr);
    EXPECT_EQ(VM_FindBreakpoint(bytes + 4 * VM_BREAKPOINT_COUNT), nullptr);
    VM_ClearBreakpoints();
    EXPECT_EQ(VM_FindBreakpoint(bytes), nullptr);
}

TEST_F(VMDebugLoop, ABreakpointStopsThenRunsTheInstructionItReplaced)
{
    // Set on the first push before the first run: the check reads the
    // replaced word too.
    BytecodeBlock block("push.d 2\npush.d 5\nmul.d.d\nret.d");
    uint8_t* code = block.Code().m_pBytecode->m_pCode;
    VM_SetBreakpoint(code, 0, nullptr);
    VM_SetBreakpoint(code + 24, 0, nullptr); // the mul
    VM_ApplyBreakpoints();
    g_ProfileFrame = 1;
    Debug_Link = &s_link;
    RValue result = block.Run();
    Debug_Link = nullptr;
    EXPECT_EQ(result.real, 10.0);
    EXPECT_EQ(g_ProfileFrame, 0); // it stopped
    EXPECT_EQ(WordAt(block, 0), VM_BREAKPOINT_WORD);
    EXPECT_EQ(WordAt(block, 24), VM_BREAKPOINT_WORD);
    VM_RemoveAllBreakpoints();
    EXPECT_EQ(WordAt(block, 24), 0x08000000u);
}

TEST_F(VMDebugLoop, AConditionThatGivesNothingRunsWithoutStopping)
{
    BytecodeBlock block("push.d 2\npush.d 5\nmul.d.d\nret.d");
    const uint8_t condition[] = {0, 0, 0, 0};
    VM_SetBreakpoint(block.Code().m_pBytecode->m_pCode + 24, 4, condition);
    VM_ApplyBreakpoints();
    g_fFormat2 = true;
    g_ProfileFrame = 1;
    Debug_Link = &s_link;
    RValue result = block.Run();
    Debug_Link = nullptr;
    EXPECT_EQ(result.real, 10.0);
    EXPECT_EQ(g_ProfileFrame, 1);
    EXPECT_EQ(g_ErrorRaised, 0);
}

TEST_F(VMDebugLoop, ABreakWrittenInTheCodeIsPassedOver)
{
    const std::string listing = "push.d 4\nbreak\npush.d 1\nadd.d.d\nret.d";
    EXPECT_EQ(RunReal(listing), 5.0);
    EXPECT_EQ(RunDebugReal(listing), 5.0);
}

TEST_F(VMDebugLoop, StackBlocksComeFromTheirPoolAndGoBack)
{
    const int32_t before = VM_StackBlocksInUse();
    s_poolUseSeen = -1;
    EXPECT_EQ(RunReal("call.i vm_test_pool_probe #0\nret.v"), 1.0);
    EXPECT_EQ(s_poolUseSeen, before + (MemoryManager::kUsesPools ? 1 : 0));
    EXPECT_EQ(VM_StackBlocksInUse(), before);

    // A stack that grows leaves its first block in the pool and frees the
    // bigger one.
    std::string listing;
    for (int i = 0; i < 6000; ++i)
        listing += "push.d 1\n";
    listing += "call.i vm_test_pool_probe #0\npopz.v\n";
    for (int i = 1; i < 6000; ++i)
        listing += "add.d.d\n";
    listing += "ret.d\n";
    EXPECT_EQ(RunReal(listing), 6000.0);
    EXPECT_EQ(s_poolUseSeen, before);
    EXPECT_EQ(VM_StackBlocksInUse(), before);
}

TEST_F(VMDebugLoop, DebuggerStringsPushCopiesOfTheirTableEntries)
{
    // Every index of the debugger's table holds the text, whichever the operand names.
    const char* const table[] = {"abc", "abc", "abc", "abc"};
    const std::string listing = "push.ds \"abc\"\npush.s \"abc\"\nset.s.ds eq\nbt yes\npush.d 0\nret.d\nyes:\npush.d 1\nret.d";
    Debug_PauseState.strings = table;
    Debug_PauseState.stringCount = 4;
    EXPECT_EQ(RunReal(listing), 1.0);
    // An entry the table does not have pushes a null record, which reads as "".
    Debug_PauseState.stringCount = 0;
    EXPECT_EQ(RunReal(listing), 0.0);
}

// A long loop pumps the window messages: a quit waiting in the queue is
// taken within 4096 branches and ends the loop's block quietly, in either
// loop; the run around it, waiting in a builtin, ends at its next branch.
TEST_F(VMDebugLoop, AQuitEndsALoopingBlockAndTheRunsAroundIt)
{
    const RunnerProcess saved = g_RunnerProcess;
    g_RunnerProcess.mainThreadId = static_cast<int32_t>(gettid());
    g_RunnerProcess.running = 1;
    g_RunnerProcess.quitReceived = 0;
    HostMessage_PostQuit();
    BytecodeBlock endless("loop:\nb loop");
    s_inner = &endless;
    BytecodeBlock outer("loop:\ncall.i vm_test_run_inner #0\npopz.v\nb loop\n");
    g_ErrorRaised = 0;
    for (bool debugger : {false, true})
    {
        Debug_Link = debugger ? &s_link : nullptr;
        RValue result = outer.Run();
        EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED) << debugger;
    }
    Debug_Link = nullptr;
    s_inner = nullptr;
    EXPECT_EQ(g_RunnerProcess.quitReceived, 1);
    EXPECT_EQ(g_RunnerProcess.running, 0);
    EXPECT_EQ(g_ErrorRaised, 0);
    g_RunnerProcess = saved;
}

// The game's end events run after the quit that ended the game: their loops
// run to their end, and only a further quit, taken while they run, stops one.
TEST_F(VMDebugLoop, TheGamesEndEventsRunToTheirEndAfterTheQuit)
{
    const RunnerProcess saved = g_RunnerProcess;
    g_RunnerProcess.mainThreadId = static_cast<int32_t>(gettid());
    g_RunnerProcess.running = 0;
    g_RunnerProcess.quitReceived = 1;
    g_RunnerProcess.gameEnding = 1;
    EXPECT_EQ(RunReal(CountingLoop(3000)), 3000.0); // 6000 branches
    HostMessage_PostQuit();
    BytecodeBlock endless("loop:\nb loop");
    RValue result = endless.Run();
    EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED);
    g_RunnerProcess = saved;
}

} // namespace

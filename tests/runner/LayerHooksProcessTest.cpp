/*
 * Checks how low-level code for errors, console output, debug markers, message pumping and memory
 * counts reaches higher services through hook tables. One test compares the installed entries with
 * the functions they should be. Others swap in recording or default tables, call the low-level
 * functions and look at what arrived, or at what remains without the service. A scoped table lasts
 * until its block ends and the previous one then returns, which two tests confirm by calling again
 * after the block.
 */
#include "base/console/Console.h"
#include "base/console/ErrorHooks.h"
#include "base/console/RemoteDebugger.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/MemoryUsage.h"
#include "base/support/ProcessState.h"
#include "base/time/Timing.h"
#include "base/window/ProcessMessages.h"
#include "graphics/backend/GraphicsOverlay.h"
#include "host/window/HostMessages.h"
#include "net/debugger/DebugCode.h"
#include "net/debugger/DebugLink.h"
#include "net/debugger/DebugServer.h"
#include "net/debugger/Debug_ErrorPause.h"
#include "net/debugger/Debug_Marker.h"
#include "net/debugger/Debug_Poll.h"
#include "platform/window/MessagePump.h"
#include "runner/debug/DebugOverlay.h"
#include "runner/errors/Error_Main.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/debug/DebuggerHooks.h"
#include "runtime/objects/MemberCellPool.h"

#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedHookTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ScopedErrorHooks = ScopedHookTable<ErrorHooks>;
using ScopedRemoteDebugger = ScopedHookTable<RemoteDebugger>;
using ScopedMessagePump = ScopedHookTable<MessagePumpHook>;
using ScopedMemoryUsage = ScopedHookTable<MemoryUsageSource>;

TEST(LayerHooksProcess, EveryEntryIsTheUpperService)
{
    const ErrorHooks& errors = HookTable<ErrorHooks>::Current();
    const RemoteDebugger& debugger = HookTable<RemoteDebugger>::Current();
    const DebuggerHooks& interpreter = HookTable<DebuggerHooks>::Current();
    const GraphicsOverlay& overlay = HookTable<GraphicsOverlay>::Current();
    // The table's pointer type carries the noreturn.
    const decltype(ErrorHooks::endProcess) endProcess = Error_EndProcess;
    // Each row stores the result of its comparison, because the entries have different pointer
    // types and could not share one column as pointers.
    const struct
    {
        const char* entry;
        bool upper;
    } cases[] = {
        {"error handle", errors.handle == &Error_Handle},
        {"error show", errors.show == &Error_Show},
        {"error end process", errors.endProcess == endProcess},
        {"debugger connected", debugger.connected == &Debug_IsConnected},
        {"debugger output", debugger.sendOutput == &Debug_SendOutput},
        {"debugger thread start", debugger.startThread == &Debug_StartThread},
        {"debugger thread stop", debugger.stopThread == &Debug_StopThread},
        {"debugger marker", debugger.addMarker == &Debug_QueueMarker},
        {"debugger restart pending", debugger.restartPending == &Debug_IsRestartPending},
        {"interpreter poll", interpreter.poll == &Debug_Poll},
        {"interpreter pause", interpreter.waitWhilePaused == &Debug_WaitWhilePaused},
        {"interpreter condition", interpreter.evaluateCondition == &Debug_EvaluateBreakpointCondition},
        {"message pump", HookTable<MessagePumpHook>::Current().pump == &MessagePump_Drain},
        {"member cell free bytes", HookTable<MemoryUsageSource>::Current().extraFreeBytes == &MemberCellPool_FreeBytes},
        {"overlay init", overlay.init == &DebugOverlay_Init},
        {"overlay frame", overlay.frame == &DebugOverlay_Frame},
        {"overlay frame rate", overlay.realFrameRate == &DebugOverlay_RealFrameRate},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.upper) << c.entry;
}

// What the lower layers hand to the tables, recorded.
struct Calls
{
    // Each report overwrites this text, while sent is appended to, so only the latest error can be
    // checked but all console output since the reset.
    std::string raised;
    std::string sent;
    std::vector<std::string> markers;
    int threadsStarted = 0;
    int threadsStopped = 0;
    int pumps = 0;
};
// Shared by the recording functions below, since table entries are plain functions and carry no
// state. The test that uses it resets it first.
Calls s_calls;

void RecordRaised(const char* text, bool, bool)
{
    s_calls.raised = text;
}
// Only fills the table's entry; a call would leave no trace in s_calls.
void RecordShown(const char*, bool) {}
// The entry's type promises not to return, so the body has to end the process; a test that reached
// it would abort.
[[noreturn]] void NeverEnds(int32_t)
{
    std::abort();
}
// Fills both the connected and the restartPending entries. The default table answers false to
// both, so a true answer has to come from this function.
bool Connected()
{
    return true;
}
void RecordSent(const char* text)
{
    s_calls.sent += text;
}
void RecordStart()
{
    ++s_calls.threadsStarted;
}
void RecordStop()
{
    ++s_calls.threadsStopped;
}
// Joins both arguments into one string, so that category 2 with "Room start" is compared as "2
// Room start".
void RecordMarker(int32_t category, const char* text)
{
    s_calls.markers.push_back(std::to_string(category) + " " + text);
}
void RecordPump()
{
    ++s_calls.pumps;
}

TEST(LayerHooksProcess, LowerLayersCallThroughTheTables)
{
    s_calls = Calls{};
    {
        // Entries are given by position, so these lists must follow the order of the tables'
        // fields. RecordStart and RecordStop have the same type, and the compiler would not notice
        // them swapped.
        const ScopedErrorHooks errors({RecordRaised, RecordShown, NeverEnds});
        const ScopedRemoteDebugger debugger({Connected, RecordSent, RecordStart, RecordStop, RecordMarker, Connected});
        const ScopedMessagePump pump({RecordPump});

        ReportError("bad value %d", 3);
        EXPECT_EQ(s_calls.raised, "bad value 3");
        // The plain form does no formatting: the %s has no argument and must arrive unchanged.
        ReportError_Plain("%s taken as it stands");
        EXPECT_EQ(s_calls.raised, "%s taken as it stands");

        g_pMainConsole->Output("console line %d\n", 7);
        EXPECT_EQ(s_calls.sent, "console line 7\n");

        {
            // The scope starts the debugger thread when constructed and stops it when destroyed,
            // so the stop count is still 0 inside the block and 1 just after it.
            const DebugThreadScope dialog;
            EXPECT_EQ(s_calls.threadsStarted, 1);
            EXPECT_EQ(s_calls.threadsStopped, 0);
        }
        EXPECT_EQ(s_calls.threadsStopped, 1);

        Debug_AddMarker(2, "Room start");
        EXPECT_EQ(s_calls.markers, std::vector<std::string>{"2 Room start"});
        EXPECT_TRUE(Debug_RestartPending());

        // Two routes lead to the same pump entry, the direct call and the timing source's, which
        // makes the count 2.
        ProcessMessages();
        Timing_SystemSource().pumpMessages();
        EXPECT_EQ(s_calls.pumps, 2);
    }
    // The real services are back: nothing more is recorded.
    ProcessMessages();
    Debug_AddMarker(2, "not recorded");
    EXPECT_EQ(s_calls.pumps, 2);
    EXPECT_EQ(s_calls.markers.size(), 1u);
}

// With default hooks the formatted text still reaches the second main console behind an "ERROR!!!
// :: " prefix, and the call returns to its caller.
TEST(LayerHooksProcess, RaisedErrorWithoutTheHandlerIsOnlyPrinted)
{
    const ScopedErrorHooks errors(ErrorHooks{});
    const ConsoleCapture console(g_pSecondMainConsole);
    // The flag is global to the process: it is cleared so that a change made by this report would
    // show, and put back at the end for other tests.
    const uint8_t quitting = g_ErrorQuitting;
    g_ErrorQuitting = 0;
    ReportError("lost %s", "sprite");
    EXPECT_EQ(console.Text(), "ERROR!!! :: lost sprite\n");
    // The runner's handler would have ended the game.
    EXPECT_EQ(g_ErrorQuitting, 0);
    g_ErrorQuitting = quitting;
}

TEST(LayerHooksProcess, MemberCellsCountAsFreeOnlyWhenInstalled)
{
    MemberCellPool_Init();
    // Allocating a cell and freeing it at once leaves the pool with at least one free cell to
    // count.
    MemberCell_Free(MemberCell_Alloc());
    const int64_t cells = MemberCellPool_FreeBytes();
    // Only a build with pools has to report free bytes here; without them the sums below must
    // still hold, even with a count of 0.
    if constexpr (MemoryManager::kUsesPools) {
        ASSERT_GT(cells, 0);
    }
    uint64_t total = 0;
    uint64_t freeBytes = 0;
    uint64_t peak = 0;
    Debug_GetMemoryUsage(total, freeBytes, peak);
    EXPECT_EQ(freeBytes, static_cast<uint64_t>(MemoryManager::BucketFreeBytes() + cells));

    // The default source adds nothing, so the free count drops to the buckets' bytes alone. It
    // stays installed until the test ends.
    const ScopedMemoryUsage fallback(MemoryUsageSource{});
    Debug_GetMemoryUsage(total, freeBytes, peak);
    EXPECT_EQ(freeBytes, static_cast<uint64_t>(MemoryManager::BucketFreeBytes()));
}

TEST(LayerHooksProcess, WithoutAWindowPumpMessagesWait)
{
    RunnerProcess_SetMainThread();
    HostMessage message;
    // Empties the queue first, so that the quit posted below is the only message waiting.
    while (HostMessage_Peek(message)) {
    }
    // Known starting values, so that both changes checked at the end can be put down to the posted
    // quit.
    g_RunnerProcess.running = 1;
    g_RunnerProcess.quitReceived = 0;
    HostMessage_PostQuit();
    {
        const ScopedMessagePump fallback(MessagePumpHook{});
        ProcessMessages();
        EXPECT_EQ(g_RunnerProcess.quitReceived, 0);
    }
    // The quit waited for the window's pump.
    ProcessMessages();
    EXPECT_EQ(g_RunnerProcess.quitReceived, 1);
    EXPECT_EQ(g_RunnerProcess.running, 0);
}

// Calls the entries of default-constructed tables directly, without installing them. Each has to
// be callable and return a neutral result.
TEST(LayerHooksProcess, WithoutDebuggerOrOverlayNothingWaitsOrDraws)
{
    const DebuggerHooks debugger{};
    EXPECT_EQ(debugger.waitWhilePaused(), 0);
    RValue value{};
    value.kind = VALUE_REAL;
    value.real = 0.25;
    // The default hands back the very pointer it was given and leaves the value alone, so a real
    // 0.25 is still a real 0.25 afterwards.
    EXPECT_EQ(debugger.evaluateCondition(&value, nullptr), &value);
    EXPECT_EQ(value.kind, VALUE_REAL);
    EXPECT_EQ(value.real, 0.25);
    EXPECT_EQ(GraphicsOverlay{}.realFrameRate(), 0.0f);
    EXPECT_FALSE(RemoteDebugger{}.connected());
    EXPECT_FALSE(RemoteDebugger{}.restartPending());
}

// EXPECT_EXIT runs its block in a child process, so the installed table and the redirected output
// do not affect other tests. It matches only stderr, which is why stdout is pointed there;
// flushing first keeps earlier buffered text out of the match. The expected text is a regular
// expression, hence the escaped parentheses.
TEST(LayerHooksProcessDeathTest, UncaughtErrorWithoutTheHandlerPrintsAndExits)
{
    // The line of 92 signs printed above and below the long message; the script's stack entry
    // follows the second one.
    const std::string row(92, '#');
    EXPECT_EXIT(
        {
            HookTable<ErrorHooks>::Install(ErrorHooks{});
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            HandleUncaughtException(ZqTSLException("boom", "long boom\n", "tsl_Script_s", 3, {"tsl_Script_s (line 3)"}));
        },
        ::testing::ExitedWithCode(1),
        "ERROR!!! :: " + row + "\nlong boom\n" + row + "\ntsl_Script_s \\(line 3\\)\n");
}

} // namespace

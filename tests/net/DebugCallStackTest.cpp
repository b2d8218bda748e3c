// The debugger's view of running code: the call stack taken inside nested
// script calls (the current arguments, then one entry per call record, most
// recent first, each with the caller's code, return offset, arguments and
// locals; the marker alone without the request flag), and a step command
// that records where the step began.
#include "net/debugger/DebugGameData.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugServer.h"
#include "net/debugger/DebugState.h"
#include "net/sockets/EngineProtocol.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/debug/Debug_PauseState.h"
#include "tests/runtime/BytecodeBlock.h"

#include <cstring>

namespace
{
std::vector<uint8_t> s_stack;
std::vector<uint8_t> s_marker;

void CaptureStack(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    s_stack.clear();
    DebugPacketWriter out(s_stack);
    VM_WriteCallStack(out, g_pCurrentVMFrame, true);
    s_marker.clear();
    DebugPacketWriter marker(s_marker);
    VM_WriteCallStack(marker, g_pCurrentVMFrame, false);
    RValue_FromReal(&result, 1);
}

struct StepStart
{
    const char* source;
    int32_t line;
    int32_t depth;
    int32_t callDepth;
    int32_t mode;
};
StepStart s_step;

// A step command arriving while this builtin runs inside script code.
void StepHere(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    uint8_t packet[20];
    WriteU32LE(packet, kDebuggerMagic);
    WriteU32LE(packet + 4, kDebuggerHeaderSize);
    WriteU32LE(packet + 8, sizeof packet);
    WriteU32LE(packet + 12, 6);
    WriteU32LE(packet + 16, 2); // step out
    std::vector<uint8_t> reply;
    ProcessDebugPacket(nullptr, reply, packet, sizeof packet);
    s_step = {Debug_PauseState.stepSource, Debug_PauseState.stepLine, Debug_PauseState.stepDepth, VM_CallDepth(),
              Debug_PauseState.stepMode};
    s_step.source = g_pCurrentVMFrame != nullptr && Debug_PauseState.stepSource == VM_CodeSource(g_pCurrentVMFrame)
                        ? "the frame's source"
                        : nullptr;
    Debug_PauseState = DebugPauseState{};
    RValue_FromReal(&result, 1);
}

struct Reader
{
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    template <typename T> T Read()
    {
        T v{};
        EXPECT_LE(at + sizeof v, bytes.size());
        if (at + sizeof v <= bytes.size())
            std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    double Number()
    {
        EXPECT_EQ(Read<uint32_t>(), 0u);
        return Read<double>();
    }
};

class DebugCallStack : public BytecodeTest
{
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        AddBuiltinOnce("debug_capture_stack", CaptureStack, 0);
        AddBuiltinOnce("debug_step_here", StepHere, 0);
    }
    void TearDown() override
    {
        g_Scripts = {};
        BytecodeTest::TearDown();
    }
};

TEST_F(DebugCallStack, CallRecordsComeMostRecentFirst)
{
    int32_t capture = -1;
    ASSERT_TRUE(Function_Find("debug_capture_stack", capture));
    BytecodeScripts scripts;
    // Script 100001 takes one argument and captures; script 100000 calls it
    // with 5 after being called with 3 and 4.
    scripts.Add({{"push.d 5\nconv.d.v\ncall.i 100001 #1\nret.v", 2},
                 {"call.i " + std::to_string(capture) + " #0\nret.v", 1}});
    BytecodeBlock outer("push.d 4\nconv.d.v\npush.d 3\nconv.d.v\ncall.i 100000 #2\nret.v");
    RValue result = outer.Run();
    RValue_Destroy(&result);

    Reader r{s_stack};
    // The current arguments: the inner script's one.
    ASSERT_EQ(r.Read<uint32_t>(), 1u);
    EXPECT_EQ(r.Number(), 5);
    ASSERT_EQ(r.Read<uint32_t>(), 2u); // two call records
    // The most recent: made by script 100000, with its two arguments.
    EXPECT_EQ(r.Read<uint64_t>(), Debug_CodeAddress(scripts.Script(0)->m_pCode));
    EXPECT_GT(r.Read<uint32_t>(), 0u); // return offset past the call
    EXPECT_EQ(r.Read<uint32_t>(), 0xFFFFFFFFu); // self: none
    EXPECT_EQ(r.Read<uint32_t>(), static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(r.Read<uint32_t>(), 0xFFFFFFFFu); // other: none
    EXPECT_EQ(r.Read<uint32_t>(), static_cast<uint32_t>(VALUE_UNSET));
    ASSERT_EQ(r.Read<uint32_t>(), 2u);
    EXPECT_EQ(r.Number(), 3);
    EXPECT_EQ(r.Number(), 4);
    EXPECT_EQ(r.Read<uint32_t>(), 0u); // no locals
    // Then the record made by the outer block, without arguments.
    EXPECT_EQ(r.Read<uint64_t>(), Debug_CodeAddress(&outer.Code()));
    r.Read<uint32_t>();
    r.Read<uint32_t>();
    r.Read<uint32_t>();
    r.Read<uint32_t>();
    r.Read<uint32_t>();
    EXPECT_EQ(r.Read<uint32_t>(), 0u);
    EXPECT_EQ(r.Read<uint32_t>(), 0u);
    EXPECT_EQ(r.at, s_stack.size());

    EXPECT_EQ(s_marker, std::vector<uint8_t>({0xFF, 0xFF, 0xFF, 0xFF}));
}
TEST_F(DebugCallStack, AStepRecordsTheRunningFramesPlaceAndDepth)
{
    int32_t step = -1;
    ASSERT_TRUE(Function_Find("debug_step_here", step));
    BytecodeScripts scripts;
    scripts.Add({{"call.i " + std::to_string(step) + " #0\nret.v", 0}});
    BytecodeBlock outer("call.i 100000 #0\nret.v");
    RValue result = outer.Run();
    RValue_Destroy(&result);
    EXPECT_STREQ(s_step.source, "the frame's source");
    EXPECT_EQ(s_step.depth, s_step.callDepth);
    EXPECT_EQ(s_step.depth, 2); // the block and its script call
    EXPECT_EQ(s_step.line, -1); // code without a debug table
    EXPECT_EQ(s_step.mode, 2);
}
} // namespace

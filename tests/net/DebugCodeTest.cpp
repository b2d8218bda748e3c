// Watches and breakpoint conditions as the debugger sends them: assembled
// bytecode whose variable, function and string places the runner patches,
// run for its value; a block whose patches fall outside its code, that
// names an unknown function, or whose bytecode fails the check answers
// "Unable to evaluate", and counts past the packet end the reply.
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "net/debugger/DebugCode.h"
#include "net/debugger/DebugPacket.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/registry/Code_Function.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tools/bytecode/BytecodeAssembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A fixed number no listing pushes itself, so a 7 in a result shows that the patched call reached
// this function.
void ReturnsSeven(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, 7);
}

// One name and one place in the code where it is used. What the offset points at depends on the
// use: a watch's function offset names the operand, a condition's function offset and a variable
// offset name the instruction word before it.
struct Patch
{
    std::string name;
    int64_t offset; // the debugger's offset, as sent
};

// A code block in the debugger's encoding.
struct BlockBytes
{
    std::string bytes;

    void U32(uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
    // The length counts the closing zero: "w" is sent as 2, then the letter, then the zero byte.
    void Text(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size() + 1));
        bytes += text;
        bytes += '\0';
    }
};

// Every name lookup answers 0, so the operands are only placeholders. The right ids can come only
// from the patches in the block, which is what the tests are after.
AssembledCode Assemble(const std::string& listing)
{
    BytecodeNames names;
    names.stringIndex = [](std::string_view) { return 0u; };
    names.functionIndex = [](std::string_view) { return 0; };
    names.variableId = [](std::string_view) { return 0; };
    AssembledCode code = Bytecode_Assemble(listing, names);
    EXPECT_EQ(code.error, "") << listing;
    return code;
}

// Writes the parts in the order the reader takes them: code, variables, functions, strings, string
// patches, each led by its length or count. Every Patch is written as a name with exactly one
// place, so a name used twice needs two entries.
std::string Block(const std::vector<uint8_t>& code, const std::vector<Patch>& variables,
                  const std::vector<Patch>& functions, const std::vector<std::string>& strings,
                  const std::vector<int64_t>& stringPatches)
{
    BlockBytes b;
    b.U32(static_cast<uint32_t>(code.size()));
    b.bytes.append(reinterpret_cast<const char*>(code.data()), code.size());
    b.U32(static_cast<uint32_t>(variables.size()));
    for (const Patch& p : variables)
    {
        b.Text(p.name);
        b.U32(1);
        b.U32(0); // kind
        b.U32(static_cast<uint32_t>(p.offset));
    }
    b.U32(static_cast<uint32_t>(functions.size()));
    for (const Patch& p : functions)
    {
        b.Text(p.name);
        b.U32(1);
        b.U32(static_cast<uint32_t>(p.offset));
    }
    b.U32(static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings)
        b.Text(s);
    b.U32(static_cast<uint32_t>(stringPatches.size()));
    for (int64_t offset : stringPatches)
        b.U32(static_cast<uint32_t>(offset));
    return b.bytes;
}

// The value that command 10 answers for one watch: its kind and either the
// number or the text.
struct WatchValue
{
    uint32_t id = 0;
    uint32_t kind = 0xFFFFFFFF;
    double number = 0;
    std::string text;
};

// Sends a request for one watch with id 77 and picks the reply apart by fixed offsets: count at 0,
// id at 4, kind at 8, and from 12 the value. A number takes the 8 bytes there; text begins at 16,
// after another four-byte field.
WatchValue Watch(const std::string& block)
{
    BlockBytes request;
    request.U32(1);
    request.U32(77);
    request.Text("w");
    request.bytes += block;
    DebugPacketReader reader(reinterpret_cast<const uint8_t*>(request.bytes.data()), request.bytes.size());
    std::vector<uint8_t> reply;
    DebugPacketWriter out(reply);
    Debug_EvaluateWatches(reader, out);
    WatchValue value;
    EXPECT_GE(reply.size(), 12u);
    // A reply too short for id and kind gives the default value, whose kind is neither number nor
    // text, so the caller's checks fail instead of reading past the end.
    if (reply.size() < 12)
        return value;
    std::memcpy(&value.id, reply.data() + 4, 4);
    std::memcpy(&value.kind, reply.data() + 8, 4);
    // 20 is the 12 bytes before the value plus the 8 of a double.
    if (value.kind == 0 && reply.size() >= 20)
        std::memcpy(&value.number, reply.data() + 12, 8);
    if (value.kind == 1 && reply.size() > 16)
        value.text.assign(reinterpret_cast<const char*>(reply.data() + 16));
    // If the value itself was cut short, number stays 0 or text stays empty.
    return value;
}

class DebugCode : public ::testing::Test
{
protected:
    // The variable map and the test function are added only if absent, because TearDown leaves
    // both in place for the next test. The builtin variables are set up and freed for each test.
    void SetUp() override
    {
        Variable_BuiltIn_Init();
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        int32_t id = 0;
        if (!Function_Find("debug_test_seven", id))
            Function_Add("debug_test_seven", ReturnsSeven, 0, 0);
    }
    void TearDown() override
    {
        Variable_BuiltIn_Free();
        // These are globals, and the last test ends with an error raised on purpose. Clearing them
        // keeps that from reaching the next test.
        g_ErrorsSilenced = 0;
        g_ErrorRaised = 0;
    }
};

TEST_F(DebugCode, WatchesRunWithTheirPatches)
{
    // Needs no patches: 6 * 7 gives 42, which checks the plain path from block to reply first.
    const AssembledCode product = Assemble("push.d 6\npush.d 7\nmul.d.d\nret.d");
    WatchValue value = Watch(Block(product.bytes, {}, {}, {}, {}));
    EXPECT_EQ(value.id, 77u);
    EXPECT_EQ(value.kind, 0u);
    EXPECT_EQ(value.number, 42);

    // The call's operand (offset + 4 of its word) gets the function id.
    const AssembledCode call = Assemble("call.i debug_test_seven #0\nret.v");
    // Fatal, because references[0] is read next.
    ASSERT_FALSE(call.references.empty());
    value = Watch(Block(call.bytes, {}, {{"debug_test_seven", call.references[0].offset + 4}}, {}, {}));
    EXPECT_EQ(value.kind, 0u);
    EXPECT_EQ(value.number, 7);

    // A string push becomes a push of the block's own string.
    const AssembledCode text = Assemble("push.s \"x\"\nret.s");
    // The push is the first instruction: its word takes bytes 0 to 3, so its operand is at 4. The
    // assembled operand is string 0, and string 0 of the block is "watched", so the listing's own
    // x must not appear.
    value = Watch(Block(text.bytes, {}, {}, {"watched"}, {4}));
    EXPECT_EQ(value.kind, 1u);
    EXPECT_EQ(value.text, "watched");
}

// A watch that loops for ever is ended and answers that it failed.
TEST_F(DebugCode, AnEndlessWatchIsEnded)
{
    // The branch targets itself and there is no return, so only a limit from outside can end the
    // run.
    const AssembledCode loop = Assemble("top:\nb top");
    const WatchValue value = Watch(Block(loop.bytes, {}, {}, {}, {}));
    EXPECT_EQ(value.text, "Unable to evaluate");
    // No allowance may be left over once the watch has been ended.
    EXPECT_EQ(g_VMPumpsLeft, 0u);
}

// A block that runs off its end over the debugger's string lets it go.
TEST_F(DebugCode, AStringLeftOnTheStackIsReleased)
{
    // There is no return, so the pushed string is still on the stack when the code ends.
    const AssembledCode text = Assemble("push.s \"x\"");
    const std::string block = Block(text.bytes, {}, {}, {"left behind"}, {4});
    // The first run lets anything allocated only once settle. The second is then measured alone,
    // and a string kept by it would show as a higher count.
    Watch(block);
    const uint64_t before = MemoryManager::HeapBytesInUse();
    Watch(block);
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), before);
}

TEST_F(DebugCode, VariablePatchesKeepTheWordsTopBits)
{
    // The variable gets its slot first, so the id that the patch should write is known.
    const int32_t id = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "debug_watch_variable");
    const AssembledCode read = Assemble("push.v $debug_watch_variable$ #-1\nret.v");
    ASSERT_FALSE(read.references.empty());
    const std::string block = Block(read.bytes, {{"debug_watch_variable", read.references[0].offset}}, {}, {}, {});
    DebugPacketReader reader(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    DebugCodeBlock patched;
    // The block is read without being run, so the patched bytes can be compared with the assembled
    // ones.
    ASSERT_TRUE(Debug_ReadCodeBlock(reader, false, patched));
    uint32_t before = 0;
    uint32_t after = 0;
    std::memcpy(&before, read.bytes.data() + read.references[0].offset + 4, 4);
    std::memcpy(&after, patched.code.data() + read.references[0].offset + 4, 4);
    // The word after the instruction holds the id in its low 27 bits and other data in its top 5.
    // The patch may replace only the low part, so the top is compared with the unpatched word.
    EXPECT_EQ(after & 0x07FFFFFFu, static_cast<uint32_t>(id));
    EXPECT_EQ(after & 0xF8000000u, before & 0xF8000000u);
}

TEST_F(DebugCode, BlocksThatCannotRunAreNotRun)
{
    const AssembledCode call = Assemble("call.i debug_test_seven #0\nret.v");
    const AssembledCode text = Assemble("push.s \"x\"\nret.s");
    // An addition with nothing on the stack fails the check.
    const AssembledCode underflow = Assemble("add.d.d\nret.d");
    // In order: an unknown function, a function place past the code, a string place on the
    // instruction word instead of its operand, one past the code, a variable patch on a string
    // push, code that fails the check, and no code at all.
    const std::string cases[] = {
        Block(call.bytes, {}, {{"no_such_function", call.references[0].offset + 4}}, {}, {}),
        Block(call.bytes, {}, {{"debug_test_seven", 4096}}, {}, {}),
        Block(text.bytes, {}, {}, {"s"}, {0}),
        Block(text.bytes, {}, {}, {"s"}, {100000}),
        Block(text.bytes, {{"never_named_anywhere", 0}}, {}, {}, {}),
        Block(underflow.bytes, {}, {}, {}, {}),
        Block({}, {}, {}, {}, {}),
    };
    for (size_t n = 0; n < std::size(cases); ++n)
    {
        const WatchValue value = Watch(cases[n]);
        // Failure is answered as ordinary text, not as a kind of its own. The streamed index tells
        // which case failed.
        EXPECT_EQ(value.kind, 1u) << n;
        EXPECT_EQ(value.text, "Unable to evaluate") << n;
    }
}

TEST_F(DebugCode, CountsPastThePacketEndTheReply)
{
    BlockBytes request;
    // Claims 0xFFFFFFFF watches with only four bytes behind the count. It is refused before
    // anything is written, so the reply lacks even its count.
    request.U32(0xFFFFFFFF);
    request.U32(1);
    DebugPacketReader reader(reinterpret_cast<const uint8_t*>(request.bytes.data()), request.bytes.size());
    std::vector<uint8_t> reply;
    DebugPacketWriter out(reply);
    Debug_EvaluateWatches(reader, out);
    EXPECT_TRUE(reply.empty());
    EXPECT_TRUE(reader.Failed());

    // A code length past the packet.
    BlockBytes longCode;
    // A count of 1 is believable here, so the reply is begun. The entry then claims 2^30 bytes of
    // code in a packet of a few bytes, and no value is written for it.
    longCode.U32(1);
    longCode.U32(5);
    longCode.Text("w");
    longCode.U32(1u << 30);
    DebugPacketReader second(reinterpret_cast<const uint8_t*>(longCode.bytes.data()), longCode.bytes.size());
    std::vector<uint8_t> secondReply;
    DebugPacketWriter secondOut(secondReply);
    Debug_EvaluateWatches(second, secondOut);
    EXPECT_EQ(secondReply.size(), 4u); // the count only
}

TEST_F(DebugCode, ConditionsGiveTheirValueOrLeaveTheErrorFlag)
{
    const AssembledCode call = Assemble("call.i debug_test_seven #0\nret.v");
    // A condition's function offsets name the instruction word.
    std::string good = Block(call.bytes, {}, {{"debug_test_seven", call.references[0].offset}}, {}, {});
    // Conditions come in an IBuffer instead of a packet reader, but the block inside has the same
    // layout. The size given is exactly that of the block.
    IBuffer condition(reinterpret_cast<uint8_t*>(good.data()), static_cast<int32_t>(good.size()), 0, 1, false);
    ScopedValue value;
    // Cleared first, so the check for 0 below speaks of this run alone.
    g_ErrorRaised = 0;
    Debug_EvaluateBreakpointCondition(&value.value, &condition);
    EXPECT_EQ(RValue_GetKind(&value.value), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(value.value.real, 7);
    EXPECT_EQ(g_ErrorRaised, 0);

    // Unreadable: the failure text, no error.
    std::string bad = Block(call.bytes, {}, {{"no_such_function", call.references[0].offset}}, {}, {});
    IBuffer unreadable(reinterpret_cast<uint8_t*>(bad.data()), static_cast<int32_t>(bad.size()), 0, 1, false);
    Debug_EvaluateBreakpointCondition(&value.value, &unreadable);
    // The same value is used again, so the string kind also shows that the earlier 7 was replaced.
    EXPECT_EQ(RValue_GetKind(&value.value), static_cast<uint32_t>(VALUE_STRING));
    EXPECT_EQ(g_ErrorRaised, 0);

    // An error in the run stays raised for the breakpoint to see.
    const AssembledCode underflow = Assemble("add.d.d\nret.d");
    std::string failing = Block(underflow.bytes, {}, {}, {}, {});
    IBuffer raising(reinterpret_cast<uint8_t*>(failing.data()), static_cast<int32_t>(failing.size()), 0, 1, false);
    // Unlike the unreadable block, this one can be read and fails later. The caller must look at
    // the flag as well as the value to tell the two apart.
    Debug_EvaluateBreakpointCondition(&value.value, &raising);
    EXPECT_NE(g_ErrorRaised, 0);
}
} // namespace

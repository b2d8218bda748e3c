// Preparation of bytecode buffers, the check before the first run, the
// interpreter's stack, and the listing of assembled code.
#include "tests/runtime/BytecodeBlock.h"
#include "tests/support/CapturingConsole.h"

#include "base/console/ReportError.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Listing.h"
#include "runtime/code/VM_Verify.h"

namespace {

// The listing without its address column, which differs per buffer.
std::string ListingOf(BytecodeBlock& block)
{
    CapturingConsole console;
    VMBuffer_WriteListing("test", block.Code().m_pBytecode, &console);
    std::string out;
    size_t start = 0;
    while (start < console.text.size())
    {
        const size_t end = console.text.find('\n', start);
        out += console.text.substr(start + 11, end - start - 10);
        start = end + 1;
    }
    return out;
}

TEST(VMPrepare, IndexesInstructionsAndSharesTablesByCode)
{
    BytecodeBlock block("push.d 1\npush.i.i 2\nconv.i.v\ncall.i 5 #0\nret.d");
    VMBuffer* buffer = block.Code().m_pBytecode;
    VMBuffer::Prepare(buffer);
    const int32_t expected[] = {0, -1, -1, 1, 2, 3, -1, 4, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(buffer->m_pInstructionIndex[i], expected[i]) << "word " << i;
    EXPECT_EQ(buffer->m_pHandlers[5], nullptr);

    VMBuffer sharing;
    sharing.m_length = buffer->m_length;
    sharing.m_pCode = buffer->m_pCode;
    VMBuffer::Prepare(&sharing);
    EXPECT_EQ(sharing.m_pHandlers, buffer->m_pHandlers);
    EXPECT_EQ(sharing.m_pInstructionIndex, buffer->m_pInstructionIndex);
    VMBuffer::ReleasePrepared(&sharing);
    EXPECT_NE(buffer->m_pHandlers, nullptr);
    sharing.m_pCode = nullptr;
}

TEST(VMPrepare, OperandBitWithoutOperandTypeIsOneWord)
{
    // push with type ~ has the operand bit but no operand bytes.
    BytecodeBlock block("push.~\npush.d 4\nret.d");
    VMBuffer::Prepare(block.Code().m_pBytecode);
    EXPECT_EQ(block.Code().m_pBytecode->m_pInstructionIndex[1], 1);
    RValue result = block.Run();
    EXPECT_EQ(result.real, 4.0);
}

TEST(VMStack, GrowsPastItsFirstBlockKeepingArguments)
{
    std::string listing;
    const int count = 6000; // 48000 bytes of doubles
    for (int i = 0; i < count; ++i)
        listing += "push.d 1\n";
    for (int i = 1; i < count; ++i)
        listing += "add.d.d\n";
    listing += "ret.d\n";
    BytecodeBlock block(listing);
    RValue argument;
    RValue_FromReal(&argument, 42);
    RValue result = block.Run({argument});
    EXPECT_EQ(result.real, count);
    EXPECT_EQ(block.Arguments()[0].real, 42.0);
}

TEST(VMListing, ListsMnemonicsTypesAndOperands)
{
    BytecodeBlock block("start:\npush.d 1.5\npush.i.i -3\nadd.i.d\npush.s \"hi\"\nbf start\nchkindex\nret.d");
    const std::string listing = ListingOf(block);
    EXPECT_NE(listing.find("00000000 : 000000c0000000000000f83f push.d 1.500000\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("0000000c : fdff0284      push.i.i  -3\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("00000010 : 0000020c      add.i.d   \n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("push.s \"hi\"\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("bf        0x00000000\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("chkindex.e -1\n"), std::string::npos) << listing;
}

TEST(VMListing, AssemblingAListingGivesItBack)
{
    BytecodeBlock first("top:\npush.d 2.5\npush.l -9\nrem.l.d\nconv.d.s\npush.s \"a b\"\nadd.s.s\n"
                        "push.b true\nbt top\nsetstatic\nneg.v\nret.s");
    const std::string listing = ListingOf(first);
    CapturingConsole raw;
    VMBuffer_WriteListing("test", first.Code().m_pBytecode, &raw);
    BytecodeBlock second(raw.text);
    EXPECT_EQ(ListingOf(second), listing);
}

} // namespace

namespace {

// Blocks that would misuse the bytes of a cell are refused before they run.
TEST(VMCheck, MisusedCellsStopTheBlockBeforeItRuns)
{
    const char* const refused[] = {
        "push.d 1\npush.d 2\nadd.v.v\nret.v",                             // numbers read as values
        "push.s \"x\"\npopz.d\nexit.i",                                   // a string dropped as a number
        "push.d 1\ndup.v #0\nret.v",                                      // a number duplicated as a value
        "push.i.i 1\nconv.i.v\ncall.i 5 #2\nret.v",                       // too few arguments
        "push.d 1\npush.i 0\nbt skip\npush.d 2\nskip:\nret.d",            // paths meet with different stacks
        "push.i -4\npopenv end\nend:\nexit.i",                            // popenv without its with block
        "push.d 1\nconv.d.v\npush.d 2\nsub.d.v\npop.v.d $x$ #-7\nexit.i", // a value stored as a number
        "push.d 1\nconv.i.v\nret.v",                                      // a double read as an int
        "push.l 1\npopz.f\nexit.i",                                       // an int64 dropped as a float
    };
    g_ErrorsSilenced = 1;
    for (const char* listing : refused)
    {
        g_ErrorRaised = 0;
        BytecodeBlock block(listing);
        RValue result = block.Run();
        EXPECT_EQ(g_ErrorRaised, 1) << listing;
        EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED) << listing;
        RValue_Destroy(&result);
    }
    g_ErrorsSilenced = 0;
    g_ErrorRaised = 0;
}

TEST(VMCheck, ReasonNamesTheInstruction)
{
    BytecodeBlock block("push.d 1\npush.d 2\nadd.v.v\nret.v");
    const VMBuffer* buffer = block.Code().m_pBytecode;
    const VMVerifyResult result = VM_VerifyCode(buffer->m_pCode, buffer->m_length, 0);
    EXPECT_EQ(result.offset, 24);
    EXPECT_EQ(result.reason, "a d cell is read as v");
}

// Code of n pushes of a double, then n - 1 adds, and "popz".
std::vector<uint32_t> DeepSum(int32_t n)
{
    std::vector<uint32_t> words;
    for (int32_t i = 0; i < n; ++i)
        words.insert(words.end(), {0xC0000000u, 0u, 0x3ff00000u});
    words.insert(words.end(), static_cast<size_t>(n - 1), 0x0C000000u);
    words.push_back(0x9E000000u);
    return words;
}

VMVerifyResult Verify(const std::vector<uint32_t>& words)
{
    return VM_VerifyCode(reinterpret_cast<const uint8_t*>(words.data()), static_cast<int32_t>(words.size() * 4), 0);
}

// The check keeps a state only where paths may meet, and a state shares the
// cells under its top with the path that made it: its memory grows with the
// code, not with the code times the stack's depth.
TEST(VMCheck, StatesAreKeptOnlyWherePathsMayMeet)
{
    constexpr int32_t kPushes = 20000;
    const VMVerifyResult straight = Verify(DeepSum(kPushes));
    ASSERT_EQ(straight.offset, -1) << straight.reason;
    EXPECT_EQ(straight.keptStates, 1); // the entry's
    EXPECT_LE(straight.cells, 2 * kPushes);

    // In the middle of the pushes, a branch over a push and its "popz":
    // only its target keeps a state.
    std::vector<uint32_t> branching = DeepSum(kPushes);
    const auto middle = branching.begin() + 3 * kPushes / 2;
    branching.insert(middle, {0x84040001u, 0xB8000003u, 0x84040000u, 0x9E040000u});
    const VMVerifyResult branched = Verify(branching);
    ASSERT_EQ(branched.offset, -1) << branched.reason;
    EXPECT_EQ(branched.keptStates, 2);
    EXPECT_LE(branched.cells, 2 * kPushes + 8);
}

// A stack deeper than the check follows is refused at the push that makes it so.
TEST(VMCheck, AStackPastTheDepthBoundIsRefused)
{
    constexpr int32_t kBound = 1 << 20;
    std::vector<uint32_t> words(kBound, 0x840F0001u); // push.i 1
    words.push_back(0x9D020000u);                     // exit.i
    EXPECT_EQ(Verify(words).offset, -1);
    words.insert(words.begin(), 0x840F0001u);
    const VMVerifyResult refused = Verify(words);
    EXPECT_EQ(refused.offset, 4 * kBound);
    EXPECT_EQ(refused.reason, "the stack grows past 1048576 cells");
}

} // namespace

// The last instruction's operand cut off by the code's end: the prepared
// loop reports it instead of reading past the code.
TEST(VMCheck, AnOperandCutOffByTheEndIsReported)
{
    g_ErrorsSilenced = 1;
    g_ErrorRaised = 0;
    BytecodeBlock block("push.d 1");
    block.Code().m_pBytecode->m_length = 4;
    RValue result = block.Run();
    EXPECT_EQ(g_ErrorRaised, 1);
    RValue_Destroy(&result);
    g_ErrorsSilenced = 0;
    g_ErrorRaised = 0;
}

namespace {

// A listing run with errors silenced, with the reference word of the
// variable instruction at refAt (a byte offset) taking its instance from
// the stack when refAt >= 0.
struct CheckRun
{
    bool failed = false;
    RValue result{};
};

CheckRun RunChecked(const std::string& listing, int32_t refAt = -1)
{
    BytecodeBlock block(listing);
    if (refAt >= 0)
    {
        uint8_t* reference = block.Code().m_pBytecode->m_pCode + refAt;
        uint32_t value;
        std::memcpy(&value, reference, 4);
        value &= ~0x20000000u;
        std::memcpy(reference, &value, 4);
    }
    g_ErrorsSilenced = 1;
    g_ErrorRaised = 0;
    CheckRun run;
    run.result = block.Run();
    run.failed = g_ErrorRaised != 0;
    g_ErrorsSilenced = 0;
    g_ErrorRaised = 0;
    return run;
}

struct MisreadCase
{
    const char* what;
    const char* listing;
    int32_t refAt; // the reference word whose instance moves to the stack, -1 for none
};

// Damaged code whose cells the run would read as something they are not:
// the check refuses it, or the instruction stops with the fatal error. The
// check once stopped following a path at these instructions and let what
// came after run unchecked, or followed them with a stack the run does not have.
TEST(VMCheck, CellsTheRunWouldMisreadAreRefusedOrStopTheBlock)
{
    const MisreadCase cases[] = {
        {"a string read as a number, then a number read as a value", "push.d 2\npush.s \"3\"\nsub.s.d\nret.v", -1},
        {"a string repeated, then read as a number", "push.i.i 2\npush.s \"ab\"\nmul.s.i\nret.d", -1},
        {"popz of type 7 leaves the string it names", "push.s \"a\"\nconv.s.v\npush.s \"b\"\npopz.ds\nret.v", -1},
        {"popz of type e leaves the int", "push.d 1\nconv.d.v\npush.i.i 3\npopz.e\nret.v", -1},
        {"a reorder, then the moved cells misread", "push.d 1\npush.i.i 2\npop.e.i #2\nret.v", -1},
        {"a reorder that moves the stack pointer", "push.d 1\npush.i.i 2\npop.e.i #0x802\nret.d", -1},
        {"a reorder through part of a cell", "push.d 1\npush.i.i 2\npop.e.i #1\nret.d", -1},
        {"a with block over a computed stack-top target",
         "push.d 7\nconv.d.v\npush.d 5\nconv.d.v\npush.d -9\nconv.d.i\npushenv end\nstart:\nend:\npopenv start\nret.v",
         -1},
        {"a variable of a computed stack-top target",
         "push.d 7\nconv.d.v\npush.d 5\nconv.d.v\npush.d -9\nconv.d.i\npush.v $a$ #-1\nret.v", 52},
        {"a local written through a stack-top target taken from the stack",
         "push.d 5\nconv.d.v\npush.s \"t\"\nconv.s.v\npush.i.i -9\npop.v.v $x$ #-7\npush.v $x$ #-7\nret.v", 40},
        {"a script conversion of an operand type without a cell", "push.d 1\nconv.d.v\nconv.u.b #0x100\nret.v", -1},
        {"a script subtraction of an operand type without a cell", "push.d 1\nconv.d.v\nsub.u.v #0x100\nret.b", -1},
    };
    for (const MisreadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CheckRun run = RunChecked(c.listing, c.refAt);
        EXPECT_TRUE(run.failed) << c.listing;
        RValue_Destroy(&run.result);
    }
}

struct FollowedCase
{
    const char* what;
    const char* listing;
    double result;
};

// What the check follows now runs as before.
TEST(VMCheck, StringArithmeticReordersAndEmptyPopsRunWithTheirResults)
{
    const FollowedCase cases[] = {
        {"a numeric string subtracted", "push.d 2\npush.s \"3\"\nsub.s.d\nconv.d.v\nret.v", -1},
        {"a string added to an int", "push.i.i 2\npush.s \"3\"\nadd.s.i\nconv.i.v\nret.v", 5},
        {"popz of type 7 leaves the value", "push.d 4\nconv.d.v\npopz.ds\nret.v", 4},
        {"the top int moved below the one under it",
         "push.i.i 3\npush.i.i 1\npush.i.i 2\npop.e.i #1\nsub.i.i\nsub.i.i\nconv.i.v\nret.v", 2},
    };
    for (const FollowedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CheckRun run = RunChecked(c.listing);
        EXPECT_FALSE(run.failed) << c.listing;
        EXPECT_EQ(RValue_GetKind(&run.result), VALUE_REAL) << c.listing;
        EXPECT_EQ(run.result.real, c.result) << c.listing;
        RValue_Destroy(&run.result);
    }
}

// Paths that bring different constants to a with block leave its target
// unknown: the run refuses the stack-top form there, whichever path the
// check follows first.
TEST(VMCheck, ConstantsThatDifferWherePathsMeetAreKnownOnNeither)
{
    // The run takes the branch to the stack-top form, or falls through to it.
    for (const bool branchToStackTop : {true, false})
    {
        SCOPED_TRACE(branchToStackTop ? "branch" : "fall through");
        // The value the stack-top form takes names no instance; the one under it is returned.
        const std::string listing = std::string("push.d 7\nconv.d.v\npush.d -4\nconv.d.v\npush.b ") + (branchToStackTop ? "true" : "false") +
                                    "\nbt other\npush.i " + (branchToStackTop ? "-3" : "-9") +
                                    "\nb join\nother:\npush.i " + (branchToStackTop ? "-9" : "-3") +
                                    "\njoin:\npushenv end\nstart:\nend:\npopenv start\nret.v";
        CheckRun run = RunChecked(listing);
        EXPECT_TRUE(run.failed) << listing;
        RValue_Destroy(&run.result);
    }
}

} // namespace

// Preparation of bytecode buffers, the check before the first run, the
// interpreter's stack, and the listing of assembled code.
#include "tests/runtime/BytecodeBlock.h"
#include "tests/support/CapturingConsole.h"

#include "base/console/ReportError.h"
#include "runtime/Code/VMBuffer.h"
#include "runtime/Code/VM_Listing.h"
#include "runtime/Code/VM_Verify.h"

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
        "push.d 1\npush.d 2\nadd.v.v\nret.v",                       // numbers read as values
        "push.s \"x\"\npopz.d\nexit.i",                               // a string dropped as a number
        "push.d 1\ndup.v #0\nret.v",                                  // a number duplicated as a value
        "push.i.i 1\nconv.i.v\ncall.i 5 #2\nret.v",                   // too few arguments
        "push.d 1\npush.i 0\nbt skip\npush.d 2\nskip:\nret.d",        // paths meet with different stacks
        "push.i -4\npopenv end\nend:\nexit.i",                        // popenv without its with block
        "push.d 1\nconv.d.v\npush.d 2\nsub.d.v\npop.v.d $x$ #-7\nexit.i", // a value stored as a number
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

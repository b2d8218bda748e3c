// With blocks outside a room: a struct as the block's self, targets with
// nothing to visit, leaving a block early, and the targets that are errors.
// Blocks over object instances run in the listing sample game.
#include "tests/runtime/BytecodeBlock.h"

#include "runtime/Code/VMBuffer.h"

namespace {

constexpr uint32_t kStructForm = 0x00800000u;
constexpr uint32_t kLeaveEarly = 0x00F00000u;

// Pushes the struct {a: 7}.
constexpr const char* kStruct = "push.d 7\nconv.d.v\npush.s \"a\"\nconv.s.v\ncall.i @@NewObject@@ #2\n";

class VMWith : public BytecodeTest
{
protected:
    // Sets bits in the instruction word at the byte offset.
    static void Mark(BytecodeBlock& block, int32_t offset, uint32_t bits)
    {
        uint8_t* word = block.Code().m_pBytecode->m_pCode + offset;
        uint32_t value;
        std::memcpy(&value, word, 4);
        value |= bits;
        std::memcpy(word, &value, 4);
    }

    static double RunBlock(BytecodeBlock& block)
    {
        RValue result = block.Run();
        const double value = RValue_GetKind(&result) == VALUE_REAL ? result.real : -1;
        RValue_Destroy(&result);
        return value;
    }
};

TEST_F(VMWith, StructFormMakesTheStructSelf)
{
    // The body returns self.a from inside the block.
    BytecodeBlock block(std::string(kStruct) + "pushenv end\nstart:\npush.v $a$ #-1\nret.v\nend:\npopenv start\nexit.i");
    Mark(block, 36, kStructForm);
    EXPECT_EQ(RunBlock(block), 7.0);
}

TEST_F(VMWith, NothingToVisitSkipsTheBodyAndKeepsTheStack)
{
    for (const char* target : {"push.i -4\n", "push.i 100099\n", "push.i 42\n"})
    {
        BytecodeBlock block(std::string("push.d 1\nconv.d.v\n") + target +
                            "pushenv end\nstart:\npush.d 99\nconv.d.v\nret.v\nend:\npopenv start\nret.v");
        EXPECT_EQ(RunBlock(block), 1.0) << target;
    }
}

TEST_F(VMWith, LeavingEarlyDropsTheSavedScope)
{
    BytecodeBlock block(std::string("push.d 1\nconv.d.v\n") + kStruct +
                        "pushenv end\nstart:\npopenv start\nret.v\nend:\npopenv start\nexit.i");
    Mark(block, 52, kStructForm);
    Mark(block, 56, kLeaveEarly);
    EXPECT_EQ(RunBlock(block), 1.0);
}

TEST_F(VMWith, LocalsGlobalsAndNonStructsAreNoTargets)
{
    g_ErrorsSilenced = 1;
    for (const char* listing : {"push.i -7\npushenv end\nend:\npopenv end", "push.i -5\npushenv end\nend:\npopenv end",
                                "push.d 1\nconv.d.v\npushenv end\nend:\npopenv end"})
    {
        g_ErrorRaised = 0;
        BytecodeBlock block(listing);
        if (std::string(listing).rfind("push.d", 0) == 0)
            Mark(block, 16, kStructForm);
        RValue result = block.Run();
        EXPECT_EQ(g_ErrorRaised, 1) << listing;
        RValue_Destroy(&result);
    }
}

} // namespace

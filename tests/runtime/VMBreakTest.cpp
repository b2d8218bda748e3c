// The special operations of the break opcode: index checks, multi-level
// array reads and writes, the statics marker and the nullish test.
#include "tests/runtime/BytecodeBlock.h"


namespace {

using VMBreak = BytecodeTest;

TEST_F(VMBreak, IndexCheckAcceptsZeroTo31999)
{
    EXPECT_EQ(RunReal("push.i 31999\nchkindex\nconv.i.d\nret.d"), 31999.0);
    EXPECT_EQ(RunReal("push.i 0\nchkindex\nconv.i.d\nret.d"), 0.0);
    EXPECT_TRUE(Fails("push.i 32000\nchkindex\npopz.i"));
    EXPECT_TRUE(Fails("push.i -1\nchkindex\npopz.i"));
}

TEST_F(VMBreak, ArrayElementsReadAndWrittenThroughContainers)
{
    // [10, 20, 30][1]
    EXPECT_EQ(RunReal("push.d 30\nconv.d.v\npush.d 20\nconv.d.v\npush.d 10\nconv.d.v\n"
                      "call.i @@NewTSLArray@@ #3\npush.i 1\npushaf\nret.v"),
              20.0);
    // a[1][2] = 5 on a new array a, then a[1][2] read back; the swap puts the
    // value under the array reached through.
    EXPECT_EQ(RunReal("call.i @@NewTSLArray@@ #0\ndup.v #0\npush.d 5\nconv.d.v\ndup.v #0x8801\n"
                      "push.i 1\npushac\npush.i 2\npopaf\npush.i 1\npushaf\npush.i 2\npushaf\nret.v"),
              5.0);
    g_ErrorsSilenced = 1;
    EXPECT_TRUE(Fails("push.d 1\nconv.d.v\npush.i 0\npushac\nret.v"));
    EXPECT_TRUE(Fails("call.i @@NewTSLArray@@ #0\npush.i 4\npushaf\nret.v"));
    EXPECT_TRUE(Fails("push.d 1\nconv.d.v\npush.d 1\nconv.d.v\npush.i 0\npopaf\nret.v"));
}

TEST_F(VMBreak, StaticsMarkerIsSetOncePerCode)
{
    BytecodeBlock block("isstaticok\nbt done\nsetstatic\npush.d 1\nconv.d.v\nret.v\ndone:\npush.d 2\nconv.d.v\nret.v");
    RValue first = block.Run();
    RValue second = block.Run();
    EXPECT_EQ(first.real, 1.0);
    EXPECT_EQ(second.real, 2.0);
}

TEST_F(VMBreak, NullishTestKeepsTheValue)
{
    EXPECT_EQ(RunReal("push.d 3\nconv.d.v\nbreak #-10\nbt yes\nret.v\nyes:\npush.d 9\nconv.d.v\nret.v"), 3.0);
    // A builtin without a result gives undefined.
    EXPECT_EQ(RunReal("call.i @@try_unhook@@ #0\nbreak #-10\nbt yes\nret.v\nyes:\npush.d 9\nconv.d.v\nret.v"), 9.0);
    EXPECT_TRUE(Fails("break #-11"));
}

} // namespace

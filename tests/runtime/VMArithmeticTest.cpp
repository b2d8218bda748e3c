// Arithmetic, logic, conversion and comparison instructions, written as
// listings and run through the interpreter.
#include "tests/runtime/BytecodeBlock.h"

#include "base/console/ReportError.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ValueOperators.h"
#include "tests/support/CountingMessagePump.h"
#include "tests/support/ValueTestSupport.h"

#include <cinttypes>
#include <cstdio>
#include <unistd.h>

namespace {

std::string Describe(const RValue& v)
{
    char text[128];
    switch (RValue_GetKind(&v))
    {
    case VALUE_REAL: std::snprintf(text, sizeof text, "real:%.10g", v.real); break;
    case VALUE_INT32: std::snprintf(text, sizeof text, "int32:%d", v.v32); break;
    case VALUE_INT64: std::snprintf(text, sizeof text, "int64:%" PRId64, v.v64); break;
    case VALUE_BOOL: std::snprintf(text, sizeof text, "bool:%g", v.real); break;
    case VALUE_STRING: std::snprintf(text, sizeof text, "string:%s", RefString_Text(v.pRefString)); break;
    case VALUE_UNDEFINED: return "undefined";
    default: std::snprintf(text, sizeof text, "kind:%u", RValue_GetKind(&v)); break;
    }
    return text;
}

std::string RunListing(const std::string& listing)
{
    BytecodeBlock block(listing);
    RValue result = block.Run();
    std::string text = Describe(result);
    RValue_Destroy(&result);
    return text;
}

struct Case
{
    const char* listing;
    const char* expected;
};

// Failures name the listing rather than the case's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.listing << '"'; }

// Suffixes name the right (top) operand first, then the left.
const Case kCases[] = {
    {"push.i.i 2\npush.i.i 3\nadd.i.i\nret.i", "real:5"},
    {"push.d 1.5\npush.d 2.25\nadd.d.d\nret.d", "real:3.75"},
    {"push.i 2147483647\npush.i.i 1\nadd.i.i\nret.i", "real:-2147483648"},
    {"push.l 5\npush.i.i 2\nadd.i.l\nret.l", "real:7"},
    {"push.i.i 2\npush.l 5\nadd.l.i\nret.l", "real:7"},
    {"push.s \"ab\"\npush.s \"cd\"\nadd.s.s\nret.s", "string:abcd"},
    {"push.d 1.5\npush.s \"2.7\"\nadd.s.d\nret.d", "real:3.5"},
    {"push.i.i 1\npush.s \"41\"\nadd.s.i\nret.i", "real:42"},
    {"push.i.i 7\nconv.i.v\npush.i.i 2\nadd.i.v\nret.v", "real:9"},
    {"push.l 7\nconv.l.v\npush.i.i 2\nadd.i.v\nret.v", "int64:9"},
    {"push.d 3\npush.s \"ab\"\nmul.s.d\nret.s", "string:ababab"},
    {"push.i.i -1\npush.s \"ab\"\nmul.s.i\nret.s", "string:"},
    {"push.d 10\npush.d 4\nsub.d.d\nret.d", "real:6"},
    {"push.s \"10\"\nconv.s.v\npush.d 4\nsub.d.v\nret.v", "real:6"},
    {"push.d 1\npush.d 0\ndiv.d.d\nret.d", "real:inf"},
    {"push.i.i -7\npush.i.i 2\ndiv.i.i\nret.i", "real:-3"},
    {"push.i.i 7\npush.i.i -2\ndiv.i.i\nret.i", "real:-3"},
    {"push.l -7\npush.l 2\ndiv.l.l\nconv.l.v\nret.v", "int64:-3"},
    {"push.d 7.9\npush.d 2\nrem.d.d\nret.d", "real:3"},
    {"push.i.i 7\npush.d 2.9\nrem.d.i\nret.d", "real:3"},
    {"push.d 7.9\npush.l 2\nrem.l.d\nret.l", "real:3"},
    // Integer quotients and remainders truncate toward zero.
    {"push.i.i -7\npush.i.i 2\nrem.i.i\nret.i", "real:-3"},
    {"push.i.i 7\npush.i.i -2\nrem.i.i\nret.i", "real:-3"},
    {"push.i.i -7\npush.d 2\nrem.d.i\nret.d", "real:-3"},
    {"push.d -7.9\npush.d 2\nrem.d.d\nret.d", "real:-3"},
    {"push.l -7\npush.l 2\nrem.l.l\nconv.l.v\nret.v", "int64:-3"},
    {"push.d 7.5\npush.d 2\nmod.d.d\nret.d", "real:1.5"},
    {"push.i.i -7\npush.i.i 3\nmod.i.i\nret.i", "real:-1"},
    {"push.i.i 7\npush.i.i -3\nmod.i.i\nret.i", "real:1"},
    {"push.l -7\npush.l 3\nmod.l.l\nconv.l.v\nret.v", "int64:-1"},
    {"push.l 7\npush.i.i -3\nmod.i.l\nconv.l.v\nret.v", "int64:1"},
    {"push.i.i 12\npush.i.i 10\nand.i.i\nret.i", "real:8"},
    {"push.i.i 12\npush.i.i 10\nor.i.i\nret.i", "real:14"},
    {"push.i.i 12\npush.i.i 10\nxor.i.i\nret.i", "real:6"},
    {"push.d 6.9\npush.b true\nand.b.d\nret.d", "real:0"},
    {"push.b true\npush.b false\nor.b.b\nret.b", "bool:1"},
    {"push.i.i 1\npush.i.i 4\nshl.i.i\nret.i", "real:16"},
    {"push.i.i 1\npush.i.i 33\nshl.i.i\nret.i", "real:2"},
    {"push.i.i -8\npush.i.i 1\nshr.i.i #0x8000\nret.i", "real:2147483644"},
    {"push.i.i -8\npush.i.i 1\nshr.i.i\nret.i", "real:-4"},
    {"push.d 2.5\nneg.d\nret.d", "real:-2.5"},
    {"push.s \"4\"\nneg.s\nret.v", "real:-4"},
    {"push.b true\nnot.b\nret.b", "bool:0"},
    {"push.i.i 0\nnot.i\nret.i", "real:-1"},
    {"push.f 2.75\nconv.f.d\nret.d", "real:2"},
    {"push.d 0.5\nconv.d.b\nret.b", "bool:0"},
    {"push.d 0.6\nconv.d.b\nret.b", "bool:1"},
    {"push.i.i 7\nconv.i.v\nret.v", "real:7"},
    {"push.l 5\nconv.l.v\nret.v", "int64:5"},
    {"push.b true\nconv.b.v\nret.v", "bool:1"},
    {"push.d 1.5\nconv.d.s\nret.s", "string:1.5"},
    {"push.b true\nconv.b.s\nret.s", "string:true"},
    {"push.s \"12\"\nconv.s.i\nret.i", "real:12"},
    {"push.s \"x\"\nconv.s.v\nconv.v.s\nret.s", "string:x"},
    {"push.d -3.7\nconv.d.i\nret.i", "real:-3"},
    {"push.d 0.1\npush.d 0.2\nadd.d.d\npush.d 0.3\nset.d.d eq\nret.b", "bool:1"},
    {"push.d nan\npush.d nan\nset.d.d eq\nret.b", "bool:0"},
    {"push.d nan\npush.d nan\nset.d.d gt\nret.b", "bool:1"},
    {"push.d nan\npush.d 1\nset.d.d ne\nret.b", "bool:0"},
    {"push.d inf\npush.d inf\nset.d.d eq\nret.b", "bool:1"},
    {"push.i.i 2\npush.i.i 3\nset.i.i lt\nret.b", "bool:1"},
    {"push.s \"abc\"\npush.s \"abd\"\nset.s.s lt\nret.b", "bool:1"},
    {"push.s \"5\"\npush.d 5\nset.d.s eq\nret.b", "bool:1"},
    {"push.s \"five\"\npush.d 5\nset.d.s eq\nret.b", "bool:0"},
    {"push.s \"five\"\npush.d 5\nset.d.s ne\nret.b", "bool:1"},
    {"push.l 4\npush.i.i 4\nset.i.l ge\nret.b", "bool:1"},
};

class VMArithmetic : public ::testing::TestWithParam<Case>
{
};

TEST_P(VMArithmetic, GivesTheExpectedResult) { EXPECT_EQ(RunListing(GetParam().listing), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, VMArithmetic, ::testing::ValuesIn(kCases));

// Errors end the block (errors silenced) and leave the result unwritten.
const char* const kFatal[] = {
    "push.s \"x\"\npush.d 1\nadd.d.s\nret.d",         // string on the left of a number
    "push.d 1\npush.d 0.5\nrem.d.d\nret.d",            // divisor below one
    "push.d 5\npush.d 1e-11\nmod.d.d\nret.d",          // divisor below 1e-10
    "push.i.i 5\npush.i.i 0\ndiv.i.i\nret.i",          // integer division by zero
    "push.d 1\npush.s \"x\"\nsub.s.d\nret.d",          // a string that is no number
    "add.d.d\nret.d",                                  // stack underflow
    "b 0x100\nret.d",                                  // branch outside the block
    "push.d 1\npush.d 1\nadd.~.~\nret.d",              // types without cells
    "push.d 1\nb 0x04\nret.d",                         // branch into an operand
    "push.d 1\npush.d 1\nset.d.d\nret.b",              // no comparison kind
    // 40000 times 65536 characters: longer than a string can be
    "push.d 40000\npush.d 65536\npush.s \"x\"\nmul.s.d\nmul.s.d\nret.s",
};

// A string result longer than a string holds is the fatal error naming the
// operation and the sizes; a count past int32 is not wrapped. (The runner
// prints its errors on standard output: the child sends it to standard error,
// which death tests match.)
TEST(VMArithmeticLimitsDeathTest, TooLongStringsNameTheOperationAndTheSizes)
{
    struct Case
    {
        const char* listing;
        const char* error;
    };
    const Case cases[] = {
        {"push.d 1e9\nconv.d.v\npush.s \"abcdefgh\"\nconv.s.v\nmul.v.v\nret.v",
         "DoMul :: a string of 8 bytes repeated 1000000000 times is too long"},
        {"push.d 1e10\npush.s \"a\"\nmul.s.d\nret.s", "DoMul :: a string of 1 bytes repeated 10000000000 times is too long"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                dup2(STDERR_FILENO, STDOUT_FILENO);
                RunListing(c.listing);
            },
            ::testing::ExitedWithCode(255), c.error)
            << c.listing;
    // Nothing is refused where the text is empty or the count is not positive.
    EXPECT_EQ(RunListing("push.d 1e10\npush.s \"\"\nmul.s.d\nret.s"), "string:");
    EXPECT_EQ(RunListing("push.d -1e10\npush.s \"ab\"\nmul.s.d\nret.s"), "string:");
}

// A quit taken while a repetition writes hundreds of megabytes stops the
// writing and ends the block, as a quit at a loop's branch does.
TEST(VMArithmeticLimits, AQuitDuringAVeryLongRepetitionEndsTheBlock)
{
    CountingMessagePump pump(true);
    EXPECT_EQ(RunListing("push.d 2e8\npush.s \"ab\"\nmul.s.d\nret.s"), "undefined");
    EXPECT_EQ(pump.Pumps(), 1);
    // In-place repetition (*=) leaves the empty text.
    pump.Restart();
    TestValue left = Num(2e8);
    RValue_MulAssign(left.get(), Str("ab").get());
    EXPECT_EQ(pump.Pumps(), 1);
    EXPECT_STREQ(RValue_GetStringText(left.get()), "");
}

class VMArithmeticError : public ::testing::TestWithParam<const char*>
{
};

TEST_P(VMArithmeticError, EndsTheBlockWithAnError)
{
    g_ErrorsSilenced = 1;
    g_ErrorRaised = 0;
    EXPECT_EQ(RunListing(GetParam()), "undefined");
    EXPECT_EQ(g_ErrorRaised, 1);
    g_ErrorsSilenced = 0;
    g_ErrorRaised = 0;
}

INSTANTIATE_TEST_SUITE_P(Cases, VMArithmeticError, ::testing::ValuesIn(kFatal));

TEST(VMLoop, BranchesFollowTheCondition)
{
    EXPECT_EQ(RunListing("push.b false\nbf skip\npush.d 1\nret.d\nskip:\npush.d 2\nret.d"), "real:2");
    EXPECT_EQ(RunListing("push.b true\nbf skip\npush.d 1\nret.d\nskip:\npush.d 2\nret.d"), "real:1");
    EXPECT_EQ(RunListing("push.b true\nbt skip\npush.d 1\nret.d\nskip:\nexit.i"), "undefined");
}

} // namespace

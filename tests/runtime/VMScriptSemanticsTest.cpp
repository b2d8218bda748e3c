// The script-semantics modes of the arithmetic, logic, conversion and
// comparison instructions: values converted as the script-object runtime
// converts them, results as values (or bool cells for tests).
#include "tests/runtime/BytecodeBlock.h"


#include <cmath>
#include <sstream>

namespace {

class VMScriptSemantics : public BytecodeTest,
                          public ::testing::WithParamInterface<std::pair<const char*, const char*>>
{
};

// The result as "kind:value" text.
std::string Describe(const RValue& v)
{
    std::ostringstream out;
    out.precision(15);
    switch (RValue_GetKind(&v))
    {
    case VALUE_REAL: out << "num:" << v.real; break;
    case VALUE_BOOL: out << "bool:" << v.real; break;
    case VALUE_STRING: out << "str:" << RValue_GetStringText(&v); break;
    default: out << "kind" << RValue_GetKind(&v); break;
    }
    return out.str();
}

// Pushes the listing's left then right operand as values.
std::string Values(const char* left, const char* right)
{
    auto push = [](const char* operand) {
        return operand[0] == '"' ? std::string("push.s ") + operand + "\nconv.s.v\n"
                                 : std::string("push.d ") + operand + "\nconv.d.v\n";
    };
    return push(left) + push(right);
}

TEST_P(VMScriptSemantics, GivesTheScriptResult)
{
    const auto& [listing, expected] = GetParam();
    BytecodeBlock block(listing);
    RValue result = block.Run();
    EXPECT_EQ(Describe(result), expected) << listing;
    RValue_Destroy(&result);
}

const std::string kCases[][2] = {
    // add: mode 1 concatenates when either side is a string, mode 2 adds numbers
    {Values("\"1\"", "2") + "add.v.v #0x100\nret.v", "str:12"},
    {Values("1", "2") + "add.v.v #0x100\nret.v", "num:3"},
    {Values("\"3\"", "4") + "add.v.v #0x200\nret.v", "num:7"},
    {Values("\"10\"", "4") + "sub.v.v #0x100\nret.v", "num:6"},
    {Values("\"3\"", "2") + "mul.v.v #0x100\nret.v", "num:6"},
    {Values("1", "0") + "div.v.v #0x100\nret.v", "num:inf"},
    // mod: zero divisor NaN, infinite divisor or zero dividend the dividend
    {Values("5.5", "2") + "mod.v.v #0x100\nret.v", "num:1.5"},
    {Values("5", "0") + "mod.v.v #0x100\nret.v", "num:nan"},
    {Values("0", "5") + "mod.v.v #0x100\nret.v", "num:0"},
    {Values("6", "3") + "and.v.v #0x100\nret.v", "num:2"},
    {Values("6", "3") + "or.v.v #0x100\nret.v", "num:7"},
    {Values("6", "3") + "xor.v.v #0x100\nret.v", "num:5"},
    {Values("1", "33") + "shl.v.v #0x100\nret.v", "num:2"},
    {Values("-8", "1") + "shr.v.v #0x100\nret.v", "num:-4"},
    {Values("-8", "1") + "shr.v.v #0x8100\nret.v", "num:2147483644"},
    // unary
    {"push.s \"4\"\nconv.s.v\nneg.v #0x100\nret.v", "num:-4"},
    {"push.s \"4\"\nconv.s.v\nneg.v #0x200\nret.v", "num:4"},
    {"push.d 0\nconv.d.v\nnot.v #0x100\nret.b", "bool:1"},
    {"push.d 5\nconv.d.v\nnot.v #0x200\nret.v", "num:-6"},
    // conv: bit 8 to bool, bit 9 to number
    {"push.s \"\"\nconv.s.v\nconv.v.b #0x100\nret.b", "bool:0"},
    {"push.s \"12\"\nconv.s.v\nconv.v.d #0x200\nret.v", "num:12"},
    // comparisons 7 to 15
    {Values("1", "2") + "set.v.v #0x700\nret.b", "bool:1"},
    {Values("1", "2") + "set.v.v #0x800\nret.b", "bool:0"},
    {Values("2", "2") + "set.v.v #0x900\nret.b", "bool:1"},
    {Values("1", "2") + "set.v.v #0xa00\nret.b", "bool:0"},
    {Values("\"1\"", "1") + "set.v.v #0xc00\nret.b", "bool:1"},
    {Values("\"1\"", "1") + "set.v.v #0xd00\nret.b", "bool:0"},
    {Values("\"1\"", "1") + "set.v.v #0xe00\nret.b", "bool:0"},
    {Values("\"1\"", "1") + "set.v.v #0xf00\nret.b", "bool:1"},
    {"push.s \"a\"\nconv.s.v\npush.d 7\nconv.d.v\npush.s \"a\"\nconv.s.v\ncall.i @@NewObject@@ #2\nset.v.v #0xb00\nret.b",
     "bool:1"},
};

std::vector<std::pair<const char*, const char*>> Cases()
{
    std::vector<std::pair<const char*, const char*>> cases;
    for (const auto& c : kCases)
        cases.emplace_back(c[0].c_str(), c[1].c_str());
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, VMScriptSemantics, ::testing::ValuesIn(Cases()));

class VMScriptErrors : public VMScriptSemantics
{
};

TEST_F(VMScriptErrors, UnsetOperandsRaiseCatchableReferenceErrors)
{
    // Each body raises inside a try block whose catch returns what it caught.
    const std::string bodies[] = {
        "push.d 1\nconv.d.v\nadd.~.v #0x100",        // a cell of type ~ reads as unset
        "push.d 1\nconv.d.v\nset.~.v #0xe00\nconv.b.v",
        "neg.~ #0x100",
        "conv.~.b #0x100\nconv.b.v",
        Values("\"a\"", "1") + "set.v.v #0xb00\nconv.b.v", // "in" needs an object on the right
    };
    for (const std::string& body : bodies)
    {
        BytecodeBlock block("push.i -1\nconv.i.v\npush.i catch\nconv.i.v\ncall.i @@try_hook@@ #2\npopz.v\n" + body +
                            "\npopz.v\npush.d 0\nconv.d.v\nret.v\n"
                            "catch:\ncall.i @@try_unhook@@ #0\npopz.v\ncall.i @@finish_catch@@ #0\npopz.v\nret.v");
        RValue caught = block.Run();
        EXPECT_EQ(RValue_GetKind(&caught), VALUE_OBJECT) << body;
        RValue_Destroy(&caught);
    }
}

TEST_F(VMScriptErrors, AnUncaughtErrorWithErrorsSilencedEndsTheBlock)
{
    // The failing instruction takes its operands and pushes nothing: what
    // follows must not run over the stack it leaves, whatever it reads.
    const std::string bodies[] = {
        "conv.~.b #0x100\npush.d 5\nconv.d.v\nret.v",
        "push.d 1\nconv.d.v\npush.s \"x\"\nconv.s.v\nconv.~.b #0x100\npopz.b\npopz.s\npush.d 5\nconv.d.v\nret.v",
        Values("\"a\"", "1") + "set.v.v #0xb00\npopz.b\npush.d 5\nconv.d.v\nret.v",
        "push.d 1\nconv.d.v\nadd.~.v #0x100\npopz.v\npush.d 5\nconv.d.v\nret.v",
    };
    for (const std::string& body : bodies) {
        g_ErrorsSilenced = 1;
        g_ErrorRaised = 0;
        BytecodeBlock block(body);
        RValue result = block.Run();
        EXPECT_NE(g_ErrorRaised, 0) << body;
        EXPECT_NE(RValue_GetKind(&result), VALUE_REAL) << "the code after the error ran: " << body;
        RValue_Destroy(&result);
        g_ErrorsSilenced = 0;
    }
}

} // namespace

// Variable and stack instructions: locals, globals, arguments, array
// elements, duplication and reordering of cells.
#include "tests/runtime/BytecodeBlock.h"

#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/code/RefString.h"
#include "base/console/ReportError.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/Variable_Global.h"

namespace {

// Builds a Variable_Global object for each test on top of the base fixture. It is created after
// the base SetUp and released before the base TearDown, so it exists only while the base fixture
// is up.
class VMVariables : public BytecodeTest
{
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        Variable_Global_CreateObject(1, 16);
    }

    void TearDown() override
    {
        Variable_Global_Release();
        BytecodeTest::TearDown();
    }

    // The kind check is an EXPECT, so a wrong kind is recorded with the listing and the real field
    // is still read and returned. Use it only for listings whose result is a real; other kinds are
    // run through a BytecodeBlock directly.
    static double RunReal(const char* listing, std::vector<RValue> args = {})
    {
        BytecodeBlock block(listing);
        RValue result = block.Run(std::move(args));
        EXPECT_EQ(RValue_GetKind(&result), VALUE_REAL) << listing;
        return result.real;
    }
};

TEST_F(VMVariables, LocalsStoreAndRead)
{
    // Scope -7 is the local scope. The plain push with that scope and the push.l form must both
    // find the variable stored by the pop.
    EXPECT_EQ(RunReal("push.d 5\npop.v.d $x$ #-7\npush.v $x$ #-7\nret.v"), 5.0);
    EXPECT_EQ(RunReal("push.d 5\npop.v.d $x$ #-7\npush.l.v $x$\nret.v"), 5.0);
    // Value first: an int32 stored as a real.
    EXPECT_EQ(RunReal("push.i.i 4\npop.i.i $x$ #-7\npush.v $x$ #-7\nret.v"), 4.0);
    // Reading a local that was never stored is an error in both forms, not an undefined value.
    EXPECT_TRUE(Fails("push.l.v $never$\nret.v"));
    EXPECT_TRUE(Fails("push.v $never$ #-7\nret.v"));
}

TEST_F(VMVariables, ArrayElementsByIndex)
{
    // The index is pushed after the value, so a store finds it on top. Element 2 is written before
    // element 0, which makes the first store reach past the start of a new array. The reads then
    // give 7 + 1 = 8.
    EXPECT_EQ(RunReal("push.d 7\npush.i.i 2\npop.v.d $a$[] #-7\n"
                      "push.d 1\npush.i.i 0\npop.v.d $a$[] #-7\n"
                      "push.i.i 2\npush.v $a$[] #-7\npush.i.i 0\npush.v $a$[] #-7\nadd.v.v\nret.v"),
              8.0);
}

TEST_F(VMVariables, GlobalsStoreAndRead)
{
    // A store under scope -5 must be visible to both global read forms: 3 * 3 = 9.
    EXPECT_EQ(RunReal("push.d 3\npop.v.d $g$ #-5\npush.g.v $g$\npush.v $g$ #-5\nmul.v.v\nret.v"), 9.0);
}

TEST_F(VMVariables, ArgumentsReadAndWriteBack)
{
    RValue a;
    RValue b;
    RValue_FromReal(&a, 1);
    RValue_FromReal(&b, 2);
    // Argument names count from 0, so argument1 is the second value passed.
    EXPECT_EQ(RunReal("push.v $argument1$ #-15\nret.v", {a, b}), 2.0);
    // An argument beyond the two passed reads as undefined and is no error, unlike an unknown
    // local.
    BytecodeBlock missing("push.v $argument3$ #-15\nret.v");
    RValue undefined = missing.Run({a, b});
    EXPECT_EQ(RValue_GetKind(&undefined), VALUE_UNDEFINED);
    // Arguments are passed by reference.
    BytecodeBlock writes("push.d 9\npop.v.d $argument0$ #-15\nexit.i");
    // The listing returns nothing; the effect is read from the block's own argument values, which
    // outlive the run.
    writes.Run({a, b});
    EXPECT_EQ(writes.Arguments()[0].real, 9.0);
}

TEST_F(VMVariables, DuplicateAndSwapCells)
{
    // The extra operand 1 copies two doubles, not one: 1 2 becomes 1 2 1 2, and three adds leave
    // 6.
    EXPECT_EQ(RunReal("push.d 1\npush.d 2\ndup.d #1\nadd.d.d\nadd.d.d\nadd.d.d\nret.d"), 6.0);
    // Unswapped: 3 - (1 - 2) = 4. Swapped, the top 2 moves below 1 and 3:
    // (3 - 1) - 2 = 0.
    EXPECT_EQ(RunReal("push.i.i 3\npush.i.i 1\npush.i.i 2\nsub.i.i\nsub.i.i\nret.i"), 4.0);
    // Each sub takes the top cell from the one beneath it. With 2, 3, 1 from the bottom up, 3 - 1
    // = 2 comes first and then 2 - 2 = 0.
    EXPECT_EQ(RunReal("push.i.i 3\npush.i.i 1\npush.i.i 2\ndup.i #0x9001\nsub.i.i\nsub.i.i\nret.i"), 0.0);
    BytecodeBlock strings("push.s \"ab\"\nconv.s.v\ndup.v #0\nadd.v.v\nret.v");
    RValue text = strings.Run();
    EXPECT_STREQ(RefString_Text(text.pRefString), "abab");
    // The result holds a string, so it must be destroyed after the last use of its text.
    RValue_Destroy(&text);
    // The reordering form needs cells beneath the top ones; a single double on the stack is an
    // error.
    EXPECT_TRUE(Fails("push.d 1\ndup.d #0x8001\nret.d"));
}

TEST_F(VMVariables, PopDiscardsCells)
{
    // Each popz must drop exactly the cell of its own type, or the 2 at the bottom would not come
    // back intact.
    EXPECT_EQ(RunReal("push.d 2\npush.s \"x\"\npopz.s\npush.i.i 1\npopz.i\nret.d"), 2.0);
    EXPECT_TRUE(Fails("popz.v\nret.d"));
}

} // namespace

namespace {

bool TestSeven(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_FromReal(out, 7);
    return true;
}

// Resets the tolerance flag after each test, because it is a global and would change how bad
// targets behave in later tests.
class VMStackTargets : public VMVariables
{
protected:
    void TearDown() override
    {
        g_VMBadRefsIgnore = false;
        VMVariables::TearDown();
    }
};

// A local array "a" and a local struct "s" {a: 7}.
constexpr const char* kContainers = "call.i @@NewTSLArray@@ #0\npop.v.v $a$ #-7\n"
                                    "push.d 7\nconv.d.v\npush.s \"a\"\nconv.s.v\ncall.i @@NewObject@@ #2\n"
                                    "pop.v.v $s$ #-7\n";

TEST_F(VMStackTargets, BuiltinVariablesReadThroughTheirGetter)
{
    // Registered with a getter and no setter, as the test only reads it. A name that is not
    // registered is an error under push.b.
    Variable_BuiltIn_Add("vm_test_seven", TestSeven, nullptr);
    EXPECT_EQ(RunReal("push.b.v $vm_test_seven$\nret.v"), 7.0);
    EXPECT_TRUE(Fails("push.b.v $not_builtin$\nret.v"));
}

TEST_F(VMStackTargets, KeyedTargetsReadAndWriteArraysAndStructs)
{
    // The container goes on top, the key below it and, for a store, the value below both. Here 9
    // goes to key 1 of the array and is read back.
    const std::string array = std::string(kContainers) +
                              "push.d 9\nconv.d.v\npush.d 1\nconv.d.v\npush.v $a$ #-7\npopv.v.v #-10\n"
                              "push.d 1\nconv.d.v\npush.v $a$ #-7\npushv.v #-10\nret.v";
    EXPECT_EQ(RunReal(array.c_str()), 9.0);
    // Adds a member b to the struct and then reads both: 3 + 7 = 10, so the new member must leave
    // a as it was.
    const std::string member = std::string(kContainers) +
                               "push.d 3\nconv.d.v\npush.s \"b\"\nconv.s.v\npush.v $s$ #-7\npopv.v.v #-10\n"
                               "push.s \"b\"\nconv.s.v\npush.v $s$ #-7\npushv.v #-10\n"
                               "push.s \"a\"\nconv.s.v\npush.v $s$ #-7\npushv.v #-10\nadd.v.v\nret.v";
    EXPECT_EQ(RunReal(member.c_str()), 10.0);
    // A member the struct does not have reads as undefined.
    BytecodeBlock missing((std::string(kContainers) + "push.s \"zz\"\nconv.s.v\npush.v $s$ #-7\npushv.v #-10\nret.v").c_str());
    RValue undefined = missing.Run();
    EXPECT_EQ(RValue_GetKind(&undefined), VALUE_UNDEFINED);
}

TEST_F(VMStackTargets, StackTopNamesTheObjectOfAVariable)
{
    // Scope -9 takes the object from the stack top. The local a is an array, so the real 7 can
    // only come from the struct's member a.
    const std::string read = std::string(kContainers) + "push.v $s$ #-7\npush.v $a$ #-9\nret.v";
    EXPECT_EQ(RunReal(read.c_str()), 7.0);
    const std::string write = std::string(kContainers) +
                              "push.d 4\nconv.d.v\npush.v $s$ #-7\npop.v.v $a$ #-9\npush.v $s$ #-7\npush.v $a$ #-9\nret.v";
    EXPECT_EQ(RunReal(write.c_str()), 4.0);
    // An undefined target is an error, or undefined under the tolerance flag.
    const char* undefinedTarget = "call.i @@try_unhook@@ #0\npush.v $a$ #-9\nret.v";
    EXPECT_TRUE(Fails(undefinedTarget));
    g_VMBadRefsIgnore = true;
    BytecodeBlock tolerated(undefinedTarget);
    // Cleared after the failing run above, so that the check below sees only errors of the
    // tolerated run.
    g_ErrorRaised = 0;
    RValue result = tolerated.Run();
    EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED);
    EXPECT_EQ(g_ErrorRaised, 0);
}

TEST_F(VMStackTargets, ArgumentSlotsAndTheUnsetTarget)
{
    BytecodeBlock slot("push.v $x$ #-13\nret.v");
    // The operand follows the 4-byte instruction word. It is overwritten because the listing can
    // only put a variable name there, while scope -13 reads an argument slot from it.
    uint8_t* operand = slot.Code().m_pBytecode->m_pCode + 4;
    const uint32_t argumentOne = 0xA0000001u;
    std::memcpy(operand, &argumentOne, 4);
    RValue a{};
    RValue b{};
    RValue_FromReal(&a, 10);
    RValue_FromReal(&b, 20);
    RValue result = slot.Run({a, b});
    EXPECT_EQ(result.real, 20.0);
    EXPECT_TRUE(Fails("push.v $x$ #-14\nret.v"));
    EXPECT_TRUE(Fails("push.d 1\nconv.d.v\npop.v.v $x$ #-14"));
}


TEST_F(VMStackTargets, ArgumentSlotsOfEnclosingScopes)
{
    // Scope one level up: its member 0 holds an object whose member 1 holds
    // the arguments object, argument 2 being 42.
    ZqObjectBase* scope = VM_NewLocals();
    ZqObjectBase* holder = VM_NewLocals();
    ZqObjectBase* arguments = VM_NewLocals();
    RValue link{};
    link.kind = VALUE_OBJECT;
    link.pObj = holder;
    // The assignment stores the link's current value, so the same local can be pointed at the next
    // object and used again.
    RValue_Assign(scope->GetMemberSlot(0), &link);
    link.pObj = arguments;
    RValue_Assign(holder->GetMemberSlot(1), &link);
    RValue_FromReal(arguments->GetMemberSlot(2), 42);
    ZqObjectBase* locals = VM_NewLocals();
    // This link is how a slot one level up finds its scope from the running locals.
    locals->m_pPoolPrev = scope;

    BytecodeBlock block("push.v $x$ #-13\npush.d 5\nconv.d.v\npop.v.v $x$ #-13\npush.v $x$ #-13\nadd.v.v\nret.v");
    // The low 2 selects the argument and the 1 at bit 8 the number of scopes to go up.
    const uint32_t levelOneArgumentTwo = 0xA0000102u;
    // Operand positions of the three slot instructions. The first push takes bytes 0 to 7, the
    // push.d 8 to 19 and the conv 20 to 23, so the pop's operand is at 28 and the last push's at
    // 36.
    for (int32_t offset : {4, 28, 36})
        std::memcpy(block.Code().m_pBytecode->m_pCode + offset, &levelOneArgumentTwo, 4);
    RValue result{};
    // VMExec is called directly to pass in the prepared locals. The first read sees 42 and the
    // second sees the 5 stored between them, hence 47.
    VMExec(&block.Code(), nullptr, nullptr, &result, locals, 0, nullptr);
    EXPECT_EQ(result.real, 47.0);
    EXPECT_EQ(arguments->FindMemberById(2)->real, 5.0);

    // Without the scope a write is fatal.
    locals->m_pPoolPrev = nullptr;
    g_ErrorsSilenced = 1;
    g_ErrorRaised = 0;
    VMExec(&block.Code(), nullptr, nullptr, &result, locals, 0, nullptr);
    EXPECT_EQ(g_ErrorRaised, 1);
    for (ZqObjectBase* object : {locals, scope, holder, arguments})
        object->ReleaseToPool(false);
}


TEST_F(VMStackTargets, DeleteRemovesAStructMemberAndTestsALocal)
{
    BytecodeBlock member((std::string(kContainers) + "push.s \"a\"\nconv.s.v\npush.v $s$ #-7\npopv.v.~ #-10\n"
                                                     "push.s \"a\"\nconv.s.v\npush.v $s$ #-7\npushv.v #-10\nret.v")
                             .c_str());
    RValue result = member.Run();
    EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED);
    // A local that holds an array is no undefined local.
    BytecodeBlock local((std::string(kContainers) + "pop.v.~ $a$ #-7\nret.b").c_str());
    // The earlier result was undefined and holds nothing to destroy, so it can be overwritten.
    result = local.Run();
    EXPECT_EQ(RValue_GetKind(&result), VALUE_BOOL);
    EXPECT_EQ(result.real, 0.0);
}

} // namespace

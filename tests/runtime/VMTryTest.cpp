// Try blocks in bytecode: the hook's catch and finally offsets, thrown values
// and runtime errors caught across inline calls and nested runs, and values
// that no try block takes leaving the interpreter natively.
#include "tests/runtime/BytecodeBlock.h"

#include "base/memory/MemoryManager.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Main.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VMDebugInfo.h"
#include "runtime/code/VM_ErrorPosition.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/ObjectPool.h"

#include <memory>

namespace {

// Raises a runtime error from inside a builtin.
void TestFail(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) { ReportError("test failure %d", 7); }

BytecodeBlock* s_nested = nullptr;

// Runs s_nested in a run of its own, as event code called from a builtin does.
void TestNested(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    VMExec(&s_nested->Code(), nullptr, nullptr, &result, nullptr, 0, nullptr);
}

// Hooks a try block whose catch returns the caught value; BODY throws.
std::string Guarded(const std::string& body)
{
    return "push.i fin\nconv.i.v\npush.i catch\nconv.i.v\ncall.i @@try_hook@@ #2\npopz.v\n" + body +
           "\ncall.i @@try_unhook@@ #0\npopz.v\npush.s \"no throw\"\nconv.s.v\nret.v\n"
           "catch:\ncall.i @@try_unhook@@ #0\npopz.v\ncall.i @@finish_catch@@ #0\npopz.v\nret.v\n"
           "fin:\npush.s \"finally\"\nconv.s.v\nret.v\n";
}

constexpr const char* kThrowBoom = "push.s \"boom\"\nconv.s.v\ncall.i @@throw@@ #1\npopz.v";
// Blocks assembled apart share no string table: other blocks throw a number.
constexpr const char* kThrow42 = "push.d 42\nconv.d.v\ncall.i @@throw@@ #1\npopz.v";

class VMTry : public BytecodeTest
{
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        AddBuiltinOnce("vm_test_fail", TestFail, 0);
        AddBuiltinOnce("vm_test_nested", TestNested, 0);
    }

    void TearDown() override
    {
        g_Scripts = {};
        JS_ClearPendingException();
        BytecodeTest::TearDown();
    }

    void AddScript(const std::string& listing, int32_t arguments)
    {
        m_block = std::make_unique<BytecodeBlock>(listing, arguments);
        m_script = std::make_unique<CScript>("script", 0);
        m_script->m_pCode = &m_block->Code();
        m_table = m_script.get();
        g_Scripts.count = 1;
        g_Scripts.scripts = &m_table;
        g_Scripts.names = &m_name;
    }

    static std::string RunText(const std::string& listing)
    {
        BytecodeBlock block(listing);
        RValue result = block.Run();
        std::string text = RValue_GetKind(&result) == VALUE_STRING ? RValue_GetStringText(&result) : "<not a string>";
        RValue_Destroy(&result);
        return text;
    }

    // The message of the exception struct that the catch receives when body
    // raises a runtime error.
    static std::string CaughtMessage(const std::string& body)
    {
        BytecodeBlock block(Guarded(body));
        RValue caught = block.Run();
        EXPECT_EQ(RValue_GetKind(&caught), VALUE_OBJECT);
        const RValue* message =
            RValue_GetKind(&caught) == VALUE_OBJECT ? caught.pObj->FindMemberByName("message") : nullptr;
        std::string text = message != nullptr ? RValue_GetStringText(message) : "<no message>";
        RValue_Destroy(&caught);
        return text;
    }

    std::unique_ptr<BytecodeBlock> m_block;
    std::unique_ptr<CScript> m_script;
    CScript* m_table = nullptr;
    char m_nameText[8] = "thrower";
    char* m_name = m_nameText;
};

TEST_F(VMTry, CatchReceivesTheThrownValueInPlaceOfTheHooksResult)
{
    EXPECT_EQ(RunText(Guarded(kThrowBoom)), "boom");
    EXPECT_FALSE(g_JSExceptionPending);
    // Without a throw the body runs through and unhooks.
    EXPECT_EQ(RunText(Guarded("push.d 1\npopz.d")), "no throw");
}

TEST_F(VMTry, ThrowInsideAnInlineCallPopsTheCallsUpToTheTry)
{
    // The script pushes some cells and throws from two calls down.
    AddScript(std::string("push.d 1\nconv.d.v\npush.d 2\nconv.d.v\n") + kThrow42 + "\nexit.i", 0);
    EXPECT_EQ(RunReal(Guarded("push.d 5\nconv.d.v\ncall.i 100000 #0\npopz.v")), 42.0);
}

TEST_F(VMTry, RuntimeErrorOfABuiltinIsCaughtAsTheExceptionStruct)
{
    EXPECT_EQ(CaughtMessage("call.i vm_test_fail #0\npopz.v"), "test failure 7");
}

TEST_F(VMTry, StackOverflowIsCaughtAsTheExceptionStruct)
{
    AddScript("call.i 100000 #0\nret.v", 0);
    EXPECT_EQ(CaughtMessage("call.i 100000 #0\npopz.v"), "stack overflow in test");
    ZqObjectBase_FreeAllPools(); // the calls' locals, kept for reuse
}

// A script that returns from inside two try blocks, its value a constant or
// a pushed one: the return frees both records, as the unhooks would.
TEST_F(VMTry, AReturnFromInsideTryBlocksFreesTheirRecords)
{
    const std::string hook = "push.i fin\nconv.i.v\npush.i catch\nconv.i.v\ncall.i @@try_hook@@ #2\npopz.v\n";
    const std::string handlers = "\ncatch:\ncall.i @@finish_catch@@ #0\nret.v\nfin:\npush.d 2\nconv.d.v\nret.v";
    const std::string calls = "call.i 100000 #0\ncall.i 100000 #0\nadd.v.v\nret.v";
    for (const char* value : {"push.d 1\nconv.d.v\nret.v", "push.s \"1\"\nconv.s.v\npopz.v\npush.d 1\nconv.d.v\n"
                                                           "conv.v.i\nconv.i.v\nret.v"}) {
        AddScript(hook + hook + value + handlers, 0);
        EXPECT_EQ(RunReal(calls), 2.0) << value; // prepares and checks the script
        const uint64_t before = MemoryManager::HeapBytesInUse();
        EXPECT_EQ(RunReal(calls), 2.0) << value;
        EXPECT_EQ(MemoryManager::HeapBytesInUse(), before) << value;
    }
}

TEST_F(VMTry, ThrowInANestedRunIsCaughtByTheOuterRun)
{
    BytecodeBlock inner(kThrow42);
    s_nested = &inner;
    EXPECT_EQ(RunReal(Guarded("call.i vm_test_nested #0\npopz.v")), 42.0);
    s_nested = nullptr;
}

TEST_F(VMTry, FinallyRunsWhenThereIsNoCatch)
{
    std::string listing = "push.i fin\nconv.i.v\npush.i -1\nconv.i.v\ncall.i @@try_hook@@ #2\npopz.v\n" +
                          std::string(kThrowBoom) +
                          "\nexit.i\nfin:\npopz.v\ncall.i @@try_unhook@@ #0\npopz.v\npush.s \"finally\"\nconv.s.v\nret.v";
    // The thrown value stands where the hook's result was.
    EXPECT_EQ(RunText(listing), "finally");
}

TEST_F(VMTry, ARuntimeErrorInsideABlockNamesTheBlock)
{
    BytecodeBlock block("push.s \"a\"\nconv.s.v\npush.i 1\nconv.i.v\nsub.v.v\nret.v");
    try {
        block.Run();
        ADD_FAILURE() << "subtracting a number from a string raised nothing";
    } catch (const ZqTSLException& e) {
        EXPECT_NE(std::string(e.LongMessage()).find("\nat test\n"), std::string::npos) << e.LongMessage();
    }
    // Outside the interpreter there is no block to name.
    VMErrorPosition position;
    EXPECT_FALSE(VM_GetErrorPosition(&position));
}

// Also after a return, where the caller's code gives the line again: the
// same error after a call on line 1 of a script that has no lines.
TEST_F(VMTry, ARuntimeErrorInABlockWithLinesGivesTheLineAndItsText)
{
    AddScript("push.d 1\nconv.d.v\nret.v", 0);
    // The pushes stand on line 1, the subtraction on line 2, whose entry
    // starts at the offset given (the call and its discard take 12 bytes).
    const std::pair<const char*, int32_t> cases[] = {
        {"push.s \"a\"\nconv.s.v\npush.i 1\nconv.i.v\nsub.v.v\nret.v", 16},
        {"call.i 100000 #0\npopz.v\npush.s \"a\"\nconv.s.v\npush.i 1\nconv.i.v\nsub.v.v\nret.v", 28},
    };
    const char* const source = "x = \"a\"\ny = x - 1";
    for (const auto& [listing, lineTwo] : cases) {
        const VMDebugInfoEntry entries[] = {{0, 0}, {lineTwo, 9}};
        VMBuffer table;
        table.m_pCode = reinterpret_cast<uint8_t*>(const_cast<VMDebugInfoEntry*>(entries));
        table.m_length = sizeof entries;
        BytecodeBlock block(listing);
        block.Code().m_pSource = source;
        block.Code().m_pDebugInfo = &table;
        std::string text;
        try {
            block.Run();
        } catch (const ZqTSLException& e) {
            text = e.LongMessage();
        }
        block.Code().m_pDebugInfo = nullptr;
        table.m_pCode = nullptr;
        EXPECT_NE(text.find("(line 2) - y = x - 1\n"), std::string::npos) << listing << "\n" << text;
    }
}

// A method called as a member of a struct local (the fused call) that
// throws, or that calls itself without end: the caller's try block takes
// it, and the caller's local and arguments are its own again.
TEST_F(VMTry, ThrowsAndOverflowsFromMethodCallsComeBackToTheCallersTry)
{
    const std::string call = "push.l.v $s$\npush.l.v $s$\npush.l.v $s$\npush.v $m$ #-9\ncall.v #1\n";
    // Script 0 is the method: it throws 42, or calls argument0.m(argument0)
    // (through no local: a locals object per level would take long).
    const std::string endless =
        "push.v $argument0$ #-15\npush.v $argument0$ #-15\npush.v $argument0$ #-15\npush.v $m$ #-9\ncall.v #1\nret.v";
    const std::string body = "push.v $argument0$ #-15\npush.s \"m\"\nconv.s.v\ncall.i @@NewObject@@ #2\n"
                             "pop.v.v $s$ #-7\npush.d 3\npop.v.d $x$ #-7\n"
                             "push.i fin\nconv.i.v\npush.i catch\nconv.i.v\ncall.i @@try_hook@@ #2\npopz.v\n" +
                             call +
                             "popz.v\ncall.i @@try_unhook@@ #0\npopz.v\npush.d -1\nconv.d.v\nret.v\n"
                             "catch:\ncall.i @@try_unhook@@ #0\npopz.v\ncall.i @@finish_catch@@ #0\n"
                             "push.v $argument0$ #-15\npopz.v\npush.l.v $x$\npush.v $argument1$ #-15\nadd.v.v\n"
                             "pop.v.v $x$ #-7\npush.l.v $x$\nret.v\nfin:\npush.d -2\nconv.d.v\nret.v";
    for (const std::string& method : {std::string(kThrow42) + "\nexit.i", endless}) {
        AddScript(method, 1);
        auto* function = new CScriptRef();
        function->m_pScriptRecord = m_script.get();
        RValue value{};
        value.kind = VALUE_OBJECT;
        value.pObj = function;
        RValue ten{};
        RValue_FromReal(&ten, 10);
        BytecodeBlock block(body, 2);
        RValue result = block.Run({value, ten});
        // The catch leaves the caught value under x + argument1.
        EXPECT_EQ(RValue_GetKind(&result), VALUE_REAL) << method;
        EXPECT_EQ(result.real, 13.0) << method;
        RValue_Destroy(&result);
        JS_ClearPendingException();
        ZqObjectBase_FreeAllPools(); // the calls' locals, kept for reuse
    }
}

TEST_F(VMTry, WithoutATryTheValueLeavesTheInterpreterNatively)
{
    BytecodeBlock block(kThrowBoom);
    EXPECT_THROW(block.Run(), ZqTSLException);
    // An unhooked try record (both offsets -1) takes nothing either.
    BytecodeBlock unhooked(std::string("push.i -1\nconv.i.v\npush.i -1\nconv.i.v\ncall.i @@try_hook@@ #2\npopz.v\n") +
                           kThrowBoom);
    EXPECT_THROW(unhooked.Run(), ZqTSLException);
}

} // namespace

// Calls inside the interpreter: builtins, scripts nesting and recursing on
// one loop, results of returns, exits and running off the end.
#include "tests/runtime/BytecodeBlock.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedTempDir.h"
#include "tests/support/ValueTestSupport.h"

#include "runtime/debug/Debug_PauseState.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/debug/Profiler.h"
#include "base/options/Options.h"
#include "runtime/registry/Script_Main.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/code/CurrentArguments.h"
#include "runtime/code/DebugCallstack.h"
#include "runtime/code/TranslatedFrame.h"
#include "runtime/code/JS_Object.h"
#include "base/console/ReportError.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/ObjectPool.h"

#include <fstream>
#include <map>
#include <memory>

namespace {

void TestPair(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_FromReal(&result, argc == 2 ? args[0].real * 10 + args[1].real : -1);
}

void TestNothing(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*) { RValue_FromReal(&result, 77); }

// What a builtin sees of the running script's arguments (the count times
// 100 plus argument 0), as the argument builtin variables read them.
void TestScriptArguments(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    const RValue* first = CurrentArguments_At(0);
    RValue_FromReal(&result, g_CurrentArguments.count * 100.0 + (first != nullptr ? first->real : 0.0));
}

// self's member "num", -1 without a self or member.
void TestSelfNum(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    const RValue* num = self != nullptr ? self->FindMemberByName("num") : nullptr;
    RValue_FromReal(&result, num != nullptr ? num->real : -1);
}

// What a builtin declaring two arguments sees: the count passed times 100,
// plus the kinds of its two argument cells.
void TestArgumentKinds(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_FromReal(&result, argc * 100.0 + RValue_GetKind(&args[0]) * 10.0 + RValue_GetKind(&args[1]));
}
BytecodeBlock* s_reentered = nullptr;

// Runs s_reentered in a run of its own, as a builtin that calls back into
// script code does.
void TestReenter(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    VMExec(&s_reentered->Code(), nullptr, nullptr, &result, nullptr, 0, nullptr);
}

// Script 100000 when added first: sum(n) = n <= 0 ? 0 : n + sum(n - 1).
constexpr const char* kSum = "push.v $argument0$ #-15\npush.d 0\nset.d.v le\nbf more\npush.d 0\nconv.d.v\nret.v\n"
                             "more:\npush.v $argument0$ #-15\npush.v $argument0$ #-15\npush.d 1\nsub.d.v\n"
                             "call.i 100000 #1\nadd.v.v\nret.v";

class VMCalls : public BytecodeTest
{
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        AddBuiltinOnce("vm_test_pair", TestPair, 2);
        AddBuiltinOnce("vm_test_nothing", TestNothing, 0);
        AddBuiltinOnce("vm_test_script_arguments", TestScriptArguments, 0);
        AddBuiltinOnce("vm_test_self_num", TestSelfNum, 0);
        AddBuiltinOnce("vm_test_argument_kinds", TestArgumentKinds, 2);
        AddBuiltinOnce("vm_test_reenter", TestReenter, 0);
    }

    void TearDown() override
    {
        g_Scripts = {};
        BytecodeTest::TearDown();
    }

    // Scripts 0, 1, ... in the order given.
    void AddScripts(std::initializer_list<std::pair<const char*, int32_t>> listings)
    {
        std::vector<std::pair<std::string, int32_t>> scripts;
        for (const auto& [listing, arguments] : listings)
            scripts.emplace_back(listing, arguments);
        m_scripts.Add(scripts);
    }

    static double RunReal(const char* listing)
    {
        BytecodeBlock block(listing);
        RValue result = block.Run();
        EXPECT_EQ(RValue_GetKind(&result), VALUE_REAL) << listing;
        return result.real;
    }

    BytecodeScripts m_scripts;
};

int32_t BuiltinId(const char* name)
{
    int32_t id = -1;
    Function_Find(name, id);
    return id;
}

TEST_F(VMCalls, BuiltinsTakeArgumentZeroFromTheTop)
{
    const std::string pair = "push.d 2\nconv.d.v\npush.d 1\nconv.d.v\ncall.i " + std::to_string(BuiltinId("vm_test_pair")) +
                             " #2\nret.v";
    EXPECT_EQ(RunReal(pair.c_str()), 12.0);
    // Without arguments the result is pushed as a new cell.
    const std::string nothing = "push.d 5\ncall.i " + std::to_string(BuiltinId("vm_test_nothing")) + " #0\nconv.v.d\nadd.d.d\nret.d";
    EXPECT_EQ(RunReal(nothing.c_str()), 82.0);
}

TEST_F(VMCalls, TheRunningScriptsArgumentsFollowCallsAndReturns)
{
    const std::string probe = "call.i " + std::to_string(BuiltinId("vm_test_script_arguments")) + " #0\n";
    AddScripts({{(probe + "ret.v").c_str(), 2}}); // 100000
    // Inside the script: its two arguments; back in the caller: none again.
    const std::string listing = "push.d 1\nconv.d.v\npush.d 7\nconv.d.v\ncall.i 100000 #2\n" + probe + "add.v.v\nret.v";
    EXPECT_EQ(RunReal(listing.c_str()), 207.0);
    EXPECT_EQ(g_CurrentArguments.count, 0) << "nothing stays published after the run";
}

TEST_F(VMCalls, ScriptsNestAndReturn)
{
    AddScripts({
        {"push.v $argument0$ #-15\npush.v $argument1$ #-15\nsub.v.v\nret.v", 2},   // 100000: a - b
        {"push.d 1\nconv.d.v\npush.d 10\nconv.d.v\ncall.i 100000 #2\nret.v", 0},  // 100001: 10 - 1
        {"push.d 4\npopz.d", 0},                                                   // 100002: runs off its end
        {"exit.i", 0},                                                             // 100003: exits
        {"push.v $argument2$ #-15\nret.v", 3},                                     // 100004: padded argument
    });
    EXPECT_EQ(RunReal("push.d 3\nconv.d.v\npush.d 10\nconv.d.v\ncall.i 100000 #2\nret.v"), 7.0);
    EXPECT_EQ(RunReal("call.i 100001 #0\ncall.i 100001 #0\nmul.v.v\nret.v"), 81.0);
    EXPECT_EQ(RunReal("call.i 100002 #0\nret.v"), 0.0);
    BytecodeBlock exits("call.i 100003 #0\nret.v");
    RValue undefined = exits.Run();
    EXPECT_EQ(RValue_GetKind(&undefined), VALUE_UNDEFINED);
    BytecodeBlock padded("push.d 1\nconv.d.v\ncall.i 100004 #1\nret.v");
    undefined = padded.Run();
    EXPECT_EQ(RValue_GetKind(&undefined), VALUE_UNDEFINED);
    // The 499999 form takes the script index from argument 0.
    EXPECT_EQ(RunReal("push.d 2\nconv.d.v\npush.d 5\nconv.d.v\npush.d 100000\nconv.d.v\ncall.i 499999 #3\nret.v"), 3.0);
}

TEST_F(VMCalls, DeepRecursionStaysInOneLoopAndGrowsTheStack)
{
    AddScripts({{kSum, 1}});
    EXPECT_EQ(RunReal("push.d 3000\nconv.d.v\ncall.i 100000 #1\nret.v"), 3000.0 * 3001 / 2);
}

TEST_F(VMCalls, RecursionAHundredThousandDeepReturnsItsValue)
{
    AddScripts({{kSum, 1}});
    EXPECT_EQ(RunReal("push.d 100000\nconv.d.v\ncall.i 100000 #1\nret.v"), 100000.0 * 100001 / 2);
    ZqObjectBase_FreeAllPools(); // the calls' locals, kept for reuse
}

// A script that calls itself without end, each level holding the string it
// was given, ends in the overflow error naming it, however the error is
// taken; every level's reference is released on the way out.
TEST_F(VMCalls, EndlessRecursionEndsInStackOverflowNamingTheScript)
{
    AddScripts({{"push.v $argument0$ #-15\npush.v $argument0$ #-15\ncall.i 100000 #1\npopz.v\nret.v", 1}});
    RValue text;
    RValue_InitString(&text, "held");
    BytecodeBlock block("push.v $argument0$ #-15\ncall.i 100000 #1\nret.v", 1);
    try {
        block.Run({text});
        ADD_FAILURE() << "endless recursion raised nothing";
    } catch (const ZqTSLException& e) {
        EXPECT_STREQ(e.Message(), "stack overflow in test");
    }
    EXPECT_EQ(text.pRefString->m_refCount, 1);
    // With errors silenced the whole block ends.
    g_ErrorsSilenced = 1;
    g_ErrorRaised = 0;
    RValue result = block.Run({text});
    g_ErrorsSilenced = 0;
    EXPECT_EQ(g_ErrorRaised, 1);
    EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED);
    EXPECT_EQ(text.pRefString->m_refCount, 1);
    RValue_Destroy(&text);
    ZqObjectBase_FreeAllPools();
}

// Code may leave cells on its operand stack when it returns or runs off its
// end (bytecode from a file or a debugger); they are released then, in the
// block itself and in the scripts it calls, through either loop.
TEST_F(VMCalls, ValuesLeftUnderAReturnAreReleased)
{
    AddScripts({
        // 100000: exits over its argument.
        {"push.v $argument0$ #-15\nexit.i", 1},
        // 100001: returns a number over its argument.
        {"push.v $argument0$ #-15\npush.d 1\nret.d", 1},
        // 100002: returns its argument over a copy of it.
        {"push.v $argument0$ #-15\npush.v $argument0$ #-15\nret.v", 1},
        // 100003: runs off its end over its argument.
        {"push.v $argument0$ #-15\npush.i 0\npopz.i", 1},
    });
    RValue text;
    RValue_InitString(&text, "held");
    const char* const listings[] = {
        "push.v $argument0$ #-15",
        "push.v $argument0$ #-15\npush.s \"left\"\nexit.i",
        "push.v $argument0$ #-15\npush.v $argument0$ #-15\nret.v",
        "push.v $argument0$ #-15\npush.d 2\nret.d",
        "push.v $argument0$ #-15\ncall.i 100000 #1\npopz.v\nexit.i",
        "push.v $argument0$ #-15\ncall.i 100001 #1\npopz.v\nexit.i",
        "push.v $argument0$ #-15\ncall.i 100002 #1\npopz.v\nexit.i",
        "push.v $argument0$ #-15\ncall.i 100003 #1\npopz.v\nexit.i",
    };
    int link = 0;
    for (const bool debugLoop : {false, true})
    {
        Debug_Link = debugLoop ? &link : nullptr;
        for (const char* listing : listings)
        {
            BytecodeBlock block(listing, 1);
            RValue result = block.Run({text});
            RValue_Destroy(&result);
            EXPECT_EQ(text.pRefString->m_refCount, 1) << listing << (debugLoop ? " (debug loop)" : "");
        }
    }
    Debug_Link = nullptr;
    RValue_Destroy(&text);
}

// Each nested run also takes the thread's own stack: a block that reenters
// itself through a builtin ends in the overflow error before that runs out.
TEST_F(VMCalls, RecursionThroughNestedRunsEndsInStackOverflow)
{
    BytecodeBlock block("call.i vm_test_reenter #0\nret.v");
    s_reentered = &block;
    try {
        block.Run();
        ADD_FAILURE() << "endless reentry raised nothing";
    } catch (const ZqTSLException& e) {
        EXPECT_STREQ(e.Message(), "stack overflow in test");
    }
    s_reentered = nullptr;
}

TEST_F(VMCalls, BadCallsRaiseErrors)
{
    g_ErrorsSilenced = 1;
    for (const char* listing : {"call.i 100007 #0\nret.v", "call.i -5 #0\nret.v", "call.i 90000 #0\nret.v",
                                "call.i 100000 #3\nret.v", "call.v #0\nret.v"})
    {
        g_ErrorRaised = 0;
        BytecodeBlock block(listing);
        RValue result = block.Run();
        EXPECT_EQ(g_ErrorRaised, 1) << listing;
        RValue_Destroy(&result);
    }
}


TEST_F(VMCalls, FunctionValuesCallBuiltinsMethodsAndScripts)
{
    // A number names a builtin; the self value below it is unused here.
    const std::string byNumber = "push.d 2\nconv.d.v\npush.d 1\nconv.d.v\npush.i -1\nconv.i.v\npush.d " +
                                 std::to_string(BuiltinId("vm_test_pair")) + "\nconv.d.v\ncall.v #2\nret.v";
    ZqObjectBase* self = VM_NewLocals();
    BytecodeBlock numbered(byNumber.c_str());
    EXPECT_EQ(numbered.Run({}, self).real, 12.0);

    // Method values arrive as argument 0: a wrapped builtin, then a script
    // that runs inline.
    AddScripts({{"push.v $argument0$ #-15\npush.v $argument1$ #-15\nsub.v.v\nret.v", 2}});
    CScriptRef* builtin = JS_NewBuiltinFunction(TestPair, 2, false);
    auto* script = new CScriptRef();
    script->m_pScriptRecord = m_scripts.Script(0);
    const char* callArgument0 =
        "push.d 3\nconv.d.v\npush.d 10\nconv.d.v\npush.i -1\nconv.i.v\npush.v $argument0$ #-15\ncall.v #2\nret.v";
    for (const auto& [method, expected] : {std::pair{static_cast<CScriptRef*>(builtin), 103.0}, std::pair{script, 7.0}})
    {
        BytecodeBlock block(callArgument0, 1);
        RValue value{};
        value.kind = VALUE_OBJECT;
        value.pObj = method;
        RValue result = block.Run({value}, self);
        EXPECT_EQ(result.real, expected);
    }
    delete script;
    delete builtin;
    self->ReleaseToPool(false);
}

TEST_F(VMCalls, BadFunctionValuesAndExtensionsGiveUndefined)
{
    g_ErrorsSilenced = 1;
    g_ErrorRaised = 0;
    BytecodeBlock text("push.d 1\nconv.d.v\npush.i -1\nconv.i.v\npush.s \"f\"\nconv.s.v\ncall.v #1\nret.v");
    RValue result = text.Run();
    EXPECT_EQ(g_ErrorRaised, 1);
    EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED);
    // No extension functions are bound: the call gives undefined.
    BytecodeBlock extension("push.d 1\nconv.d.v\ncall.i 500003 #1\nret.v");
    result = extension.Run();
    EXPECT_EQ(RValue_GetKind(&result), VALUE_UNDEFINED);
}


TEST_F(VMCalls, TraceNamesEachBlockAndScriptCall)
{
    AddScripts({{"exit.i", 0}});
    BytecodeBlock block("call.i 100000 #0\nret.v");
    ConsoleCapture capture(g_pDebugConsole);
    g_fTrace = 1;
    RValue result = block.Run();
    g_fTrace = 0;
    EXPECT_EQ(capture.Text(), "script = test\nscript call = test\n");
    RValue_Destroy(&result);
}


// A bound script method without a scope gets locals of its own at its first
// write to one, fresh for every call.
TEST_F(VMCalls, MethodCallsEachWriteTheirOwnLocals)
{
    AddScripts({{"push.v $argument0$ #-15\npop.v.v $t$ #-7\npush.l.v $t$\npush.l.v $t$\nadd.v.v\nret.v", 1}});
    // The name is known, as it is once any method has bound arguments.
    Code_Variable_FindAlloc_Slot_From_Name(nullptr, "[[BoundArgs]]");
    ZqObjectBase* self = VM_NewLocals();
    auto* method = new CScriptRef();
    method->m_pScriptRecord = m_scripts.Script(0);
    method->BindSelf(self);
    const std::string call = "push.i -1\nconv.i.v\npush.v $argument0$ #-15\ncall.v #1\n";
    BytecodeBlock block("push.d 3\nconv.d.v\n" + call + "push.d 4\nconv.d.v\n" + call + "add.v.v\nret.v", 1);
    RValue value{};
    value.kind = VALUE_OBJECT;
    value.pObj = method;
    RValue result = block.Run({value});
    EXPECT_EQ(result.real, 14.0);
    EXPECT_EQ(method->m_pMembers, nullptr) << "a call leaves the method's members alone";
    delete method;
    self->ReleaseToPool(false);
}

TEST_F(VMCalls, BoundArgumentsComeBeforeTheCallsOwn)
{
    // A builtin method bound to a struct, with "[[BoundArgs]]" holding (1):
    // called with (2) it sees (1, 2).
    CScriptRef* method = JS_NewBuiltinFunction(TestPair, 2, false);
    ZqObjectBase* self = VM_NewLocals();
    method->BindSelf(self);
    ZqObjectBase* boundArgs = VM_NewLocals();
    ZqObjectBase* elements = ZqObjectBase_Allocate(1, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue_FromReal(elements->GetMemberSlot(0), 1);
    RValue link{};
    link.kind = VALUE_OBJECT;
    link.pObj = elements;
    RValue_Assign(boundArgs->GetMemberSlot(1), &link);
    link.pObj = boundArgs;
    method->SetMemberValue("[[BoundArgs]]", &link, 0);

    BytecodeBlock block("push.d 2\nconv.d.v\npush.i -1\nconv.i.v\npush.v $argument0$ #-15\ncall.v #1\nret.v", 1);
    RValue value{};
    value.kind = VALUE_OBJECT;
    value.pObj = method;
    RValue result = block.Run({value});
    EXPECT_EQ(result.real, 12.0);
    delete method;
    for (ZqObjectBase* object : {self, boundArgs, elements})
        object->ReleaseToPool(false);
}

// An error that ends a block releases the values left on every level's
// operand stack and in the inline calls still open: the string passed in
// has its one reference again afterwards.
TEST_F(VMCalls, AnErrorEndingTheBlockReleasesWhatItsStacksHold)
{
    AddScripts({
        // 100000: holds its argument and a copy of it when the index check fails.
        {"push.v $argument0$ #-15\npush.i 32000\nchkindex\npopz.i\nret.v", 1},
        // 100001: an array read out of range raises a catchable error.
        {"push.v $argument0$ #-15\ncall.i @@NewTSLArray@@ #0\npush.i 4\npushaf\npopz.v\nret.v", 1},
    });
    RValue text;
    RValue_InitString(&text, "held");
    const auto references = [&] { return text.pRefString->m_refCount; };
    struct Case
    {
        const char* listing;
        bool throws;
    };
    const Case cases[] = {
        // A fatal error in the block itself, with errors silenced.
        {"push.v $argument0$ #-15\npush.d 1\npush.i 32000\nchkindex\npopz.i\npopz.d\nret.v", false},
        // The same inside a script called with the value, under a copy in the caller.
        {"push.v $argument0$ #-15\npush.v $argument0$ #-15\ncall.i 100000 #1\npopz.v\nret.v", false},
        // A runtime error that leaves the interpreter for the native caller.
        {"push.v $argument0$ #-15\npush.v $argument0$ #-15\ncall.i 100001 #1\npopz.v\nret.v", true},
    };
    for (const Case& c : cases)
    {
        BytecodeBlock block(c.listing, 1);
        g_ErrorsSilenced = c.throws ? 0 : 1;
        if (c.throws)
            EXPECT_THROW(block.Run({text}), ZqTSLException) << c.listing;
        else
            block.Run({text});
        g_ErrorsSilenced = 0;
        EXPECT_EQ(references(), 1) << c.listing;
    }
    RValue_Destroy(&text);
}

// Builtin calls and inline script calls are profiled as nodes of their own.
TEST_F(VMCalls, CallsOpenProfilerNodes)
{
    ScopedTempDir dir;
    const std::string file = (dir.Path() / "profile.txt").string();
    const std::string pair = "call.i " + std::to_string(BuiltinId("vm_test_pair")) + " #2\n";
    AddScripts({{"push.d 3\nconv.d.v\nret.v", 0}}); // 100000
    Profiler::Init(file.c_str(), 0);
    Profiler::FrameBegin();
    const std::string listing = "push.d 2\nconv.d.v\npush.d 1\nconv.d.v\n" + pair +
                                "push.d 2\nconv.d.v\ncall.i 100000 #0\n" + pair + "ret.v";
    EXPECT_EQ(RunReal(listing.c_str()), 32.0);
    Profiler::FrameEnd();
    Profiler::Dump();
    Profiler::Free();
    std::ifstream in(file);
    std::map<std::string, std::string> callsPerFrame;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 50)
            callsPerFrame[line.substr(0, line.find(' '))] = line.substr(line.rfind(' ') + 1);
    EXPECT_EQ(callsPerFrame["vm_test_pair"], "2.000");
    EXPECT_EQ(callsPerFrame["<?>"], "1.000"); // the test's code objects are in no code table
}

} // namespace

namespace {

// A struct or instance whose member "num" holds n.
void SetNum(ZqObjectBase* object, double n)
{
    RValue value;
    RValue_FromReal(&value, n);
    object->SetMemberValue("num", &value, 7);
}

RValue ObjectValue(ZqObjectBase* object)
{
    RValue value{};
    value.kind = VALUE_OBJECT;
    value.pObj = object;
    return value;
}

RValue NumberValue(double n)
{
    RValue value;
    RValue_FromReal(&value, n);
    return value;
}

// "call.v" chooses self as a method value would: a bound self first, else
// the self value below the function (a struct, or a number naming an
// instance); a number that names none leaves a script the caller's self and
// is an error for a native function. Numbers naming a builtin or a script
// stand for unbound methods.
TEST_F(VMCalls, FunctionValuesChooseTheirSelf)
{
    AddScripts({{"push.v $num$ #-1\nret.v", 0}}); // 100000: self.num
    Code_Variable_FindAlloc_Slot_From_Name(nullptr, "num");
    ZqObjectBase* caller = VM_NewLocals();
    ZqObjectBase* target = VM_NewLocals();
    ZqObjectBase* bound = VM_NewLocals();
    auto* instance = new CInstance(0, 0, 100123, 0, false);
    Instance_IdTable().Insert(instance->m_id, instance);
    SetNum(caller, 1);
    SetNum(target, 2);
    SetNum(instance, 3);
    SetNum(bound, 4);

    auto* script = new CScriptRef();
    script->m_pScriptRecord = m_scripts.Script(0);
    auto* boundScript = new CScriptRef();
    boundScript->m_pScriptRecord = m_scripts.Script(0);
    boundScript->BindSelf(bound);
    CScriptRef* native = JS_NewBuiltinFunction(TestSelfNum, 0, false);
    CScriptRef* boundNative = JS_NewBuiltinFunction(TestSelfNum, 0, false);
    boundNative->BindSelf(bound);

    struct Target
    {
        const char* what;
        RValue function;
        bool isBound;
        bool isNative;
    };
    const Target targets[] = {
        {"builtin number", NumberValue(BuiltinId("vm_test_self_num")), false, true},
        {"script number", NumberValue(100000), false, false},
        {"unbound script method", ObjectValue(script), false, false},
        {"bound script method", ObjectValue(boundScript), true, false},
        {"native method", ObjectValue(native), false, true},
        {"bound native method", ObjectValue(boundNative), true, true},
    };
    struct Self
    {
        const char* what;
        RValue value;
        double num; // self.num when the target is not bound
    };
    const Self selves[] = {
        {"struct", ObjectValue(target), 2},
        {"instance id", NumberValue(100123), 3},
        {"instance value", ObjectValue(instance), 3},
        {"self", NumberValue(-1), 1},
        {"unknown instance", NumberValue(100999), 1},
    };
    const char* listing = "push.v $argument1$ #-15\npush.v $argument0$ #-15\ncall.v #0\nret.v";
    for (const Target& t : targets)
        for (const Self& s : selves)
        {
            BytecodeBlock block(listing, 2);
            const bool unresolved = std::string(s.what) == "unknown instance";
            if (unresolved && t.isNative && !t.isBound)
            {
                EXPECT_EQ(ReportedError([&] { block.Run({t.function, s.value}, caller); }),
                          "Unable to get object for index 100999\n")
                    << t.what;
                continue;
            }
            RValue result = block.Run({t.function, s.value}, caller);
            EXPECT_EQ(result.real, t.isBound ? 4 : s.num) << t.what << " with " << s.what;
        }
    // The caller's self is back after each call.
    BytecodeBlock after("push.v $argument1$ #-15\npush.v $argument0$ #-15\ncall.v #0\npopz.v\npush.v $num$ #-1\nret.v", 2);
    EXPECT_EQ(after.Run({ObjectValue(boundScript), ObjectValue(target)}, caller).real, 1.0);

    delete script;
    delete boundScript;
    delete native;
    delete boundNative;
    Instance_DeleteAll();
    for (ZqObjectBase* object : {caller, target, bound})
        object->ReleaseToPool(false);
}

// Returns the top value, the given number of values below it dropped.
std::string ReturnOver(int below)
{
    std::string listing = "pop.v.v $r$ #-7\n";
    for (int i = 0; i < below; ++i)
        listing += "popz.v\n";
    return listing + "push.v $r$ #-7\nret.v";
}

// A builtin called with fewer arguments than it declares reads undefined
// cells, whatever lies below on the stack; its argument count is the one
// passed. The same through a function value and a builtin method.
TEST_F(VMCalls, MissingBuiltinArgumentsReadUndefined)
{
    const int32_t kinds = BuiltinId("vm_test_argument_kinds");
    const std::string below = "push.s \"below\"\nconv.s.v\npush.d 7\nconv.d.v\n";
    const std::string byIndex = "call.i " + std::to_string(kinds);
    struct Case
    {
        std::string listing;
        double expected;
    };
    const Case cases[] = {
        {below + byIndex + " #0\n" + ReturnOver(2), 0 * 100 + 55},
        {below + byIndex + " #1\n" + ReturnOver(1), 1 * 100 + 0 + 5},
        {below + "push.i -1\nconv.i.v\npush.d " + std::to_string(kinds) + "\nconv.d.v\ncall.v #0\n" + ReturnOver(2),
         55},
        {below + "push.i -1\nconv.i.v\npush.v $argument0$ #-15\ncall.v #0\n" + ReturnOver(2), 55},
    };
    CScriptRef* method = JS_NewBuiltinFunction(TestArgumentKinds, 2, false);
    ZqObjectBase* self = VM_NewLocals();
    for (const Case& c : cases)
    {
        BytecodeBlock block(c.listing, 1);
        RValue result = block.Run({ObjectValue(method)}, self);
        EXPECT_EQ(result.real, c.expected) << c.listing;
    }
    self->ReleaseToPool(false);
    // What lies below is untouched: the string is still there after the call.
    BytecodeBlock intact((below + byIndex + " #0\npopz.v\npopz.v\nret.v").c_str());
    RValue text = intact.Run();
    ASSERT_EQ(RValue_GetKind(&text), VALUE_STRING);
    EXPECT_STREQ(RValue_GetStringText(&text), "below");
    RValue_Destroy(&text);
    // Translated code's calls by index pad the same way.
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    CallBuiltinByIndex(nullptr, nullptr, &result, 0, kinds, nullptr);
    EXPECT_EQ(result.real, 55.0);
    delete method;
}

// A builtin called from bytecode is on the stack trace while it runs, as
// its name alone: debug_get_callstack sees itself, then the translated
// functions around the interpreter, then the closing 0.
TEST_F(VMCalls, BuiltinsCalledFromBytecodeAreOnTheStackTrace)
{
    AddBuiltinOnce("debug_get_callstack", F_DebugGetCallstack, 0);
    const auto text = [](const RValue& array, int32_t i) {
        const RValue* element = array.pArray->ElementAt(i);
        return RValue_GetKind(element) == VALUE_STRING ? std::string(RValue_GetStringText(element)) : "";
    };
    BytecodeBlock block("call.i debug_get_callstack #0\nret.v");
    RValue alone = block.Run();
    ASSERT_EQ(RValue_GetKind(&alone), VALUE_ARRAY);
    ASSERT_EQ(alone.pArray->Length(), 2);
    EXPECT_EQ(text(alone, 0), "debug_get_callstack");
    EXPECT_TRUE(SameValue(alone.pArray->ElementAt(1), Num(0).get()));
    RValue_Destroy(&alone);

    RValue nested;
    {
        TranslatedFrame outer("tsl_Object_o_hero_Step_0", nullptr);
        outer.SetLine(4);
        nested = block.Run();
    }
    ASSERT_EQ(nested.pArray->Length(), 3);
    EXPECT_EQ(text(nested, 0), "debug_get_callstack");
    EXPECT_EQ(text(nested, 1), "tsl_Object_o_hero_Step_0:5");
    RValue_Destroy(&nested);
    EXPECT_EQ(g_pStackTraceHead, nullptr);
}

} // namespace

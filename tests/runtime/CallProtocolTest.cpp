/*
 * Checks how an error, a builtin call or a method call leaves the shared call state: the stack
 * trace head, the current self and the current builtin name. Translated frames and root scopes
 * push on construction and pop on destruction, so the tests read the globals before, during and
 * after a block or a throw and compare. Errors are raised with ReportError and caught as
 * ZqTSLException, or gathered by the ReportedError and RaisedWhileSilenced helpers. The builtin
 * tests swap in a two-entry table of their own and put the old one back. The last tests cover the
 * temporary frame memory and the collector's root stack, whose state is also global and may
 * already be in use when a test starts.
 */
#include "base/console/ReportError.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/FrameTemp.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/StackTrace.h"
#include "runtime/code/TranslatedFrame.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/registry/Code_Function.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Made-up addresses that the tests compare but never read through. Code that is handed one of them
// must treat it as a plain pointer value, or the test crashes.
ZqObjectBase* const kSelfA = reinterpret_cast<ZqObjectBase*>(0x1000);
ZqObjectBase* const kSelfB = reinterpret_cast<ZqObjectBase*>(0x2000);
ZqObjectBase* const kSelfC = reinterpret_cast<ZqObjectBase*>(0x3000);

// Three translated scripts calling each other; the innermost raises an error.
void ScriptC()
{
    TranslatedFrame frame("tsl_Script_c", kSelfC);
    frame.SetLine(7);
    // Throws, so control leaves all three scripts through their frame destructors and no line
    // after a nested call runs.
    ReportError("bad %s at %d", "thing", 42);
}

void ScriptB()
{
    TranslatedFrame frame("tsl_Script_b", kSelfB);
    frame.SetLine(5);
    ScriptC();
}

void ScriptA()
{
    TranslatedFrame frame("tsl_Script_a", kSelfA);
    frame.SetLine(3);
    ScriptB();
}

TEST(CallProtocol, ErrorThreeCallsDeepCarriesTheStackAndUnwindsToTheOuterState)
{
    ZqObjectBase* const outerSelf = reinterpret_cast<ZqObjectBase*>(0x9000);
    TranslatedFrame outer("tsl_Object_o_player_Step_0", outerSelf);
    // A negative line means the trace shows the name alone: this frame appears below without the
    // "(line ...)" part the other three have.
    outer.SetLine(-1);
    // Taken after the outer frame is pushed, so the check after the catch proves that three frames
    // were popped and this one was kept.
    StackTraceFrame* const headBefore = g_pStackTraceHead;

    try {
        ScriptA();
        FAIL() << "no exception";
    } catch (const ZqTSLException& e) {
        ASSERT_TRUE(e.IsError());
        EXPECT_STREQ(e.Message(), "bad thing at 42");
        EXPECT_STREQ(e.Script(), "tsl_Script_c");
        // The line number reaches the exception in the trace text; Line() itself stays 0 although
        // the raising frame was set to 7.
        EXPECT_EQ(e.Line(), 0);
        // Innermost frame first. The exception holds finished strings, so the list can still be
        // read here, after the frames it describes are gone.
        const std::vector<std::string> expected = {"tsl_Script_c (line 7)", "tsl_Script_b (line 5)",
                                                   "tsl_Script_a (line 3)", "tsl_Object_o_player_Step_0"};
        EXPECT_EQ(e.StackTrace(), expected);
        EXPECT_NE(std::string(e.LongMessage()).find("bad thing at 42"), std::string::npos);
    }
    EXPECT_EQ(g_pStackTraceHead, headBefore);
    // Restoring self matters as much as the head: each script had set its own, and the outer frame
    // must find 0x9000 again and not a self from a script that was unwound.
    EXPECT_EQ(g_pCurrentSelf, outerSelf);
}

TEST(CallProtocol, NormalExitRestoresHeadAndSelf)
{
    StackTraceFrame* const head = g_pStackTraceHead;
    ZqObjectBase* const self = g_pCurrentSelf;
    {
        TranslatedFrame frame("tsl_Script_x", kSelfA);
        EXPECT_EQ(g_pCurrentSelf, kSelfA);
        EXPECT_STREQ(g_pStackTraceHead->name, "tsl_Script_x");
        EXPECT_EQ(g_pStackTraceHead->line, 0);
        // Depth is counted from whatever was there before. The formula allows for no frame or a
        // single one outside this test, giving 1 or 2.
        EXPECT_EQ(StackTrace_Depth(), 1 + (head != nullptr ? 1 : 0));
    }
    EXPECT_EQ(g_pStackTraceHead, head);
    EXPECT_EQ(g_pCurrentSelf, self);
}

TEST(CallProtocol, ExceptionStructHoldsTheMembers)
{
    try {
        ScriptA();
        FAIL() << "no exception";
    } catch (const ZqTSLException& e) {
        RValue value;
        // Turns the caught exception into the struct a script would see in its own catch, with the
        // details as named members.
        e.ScriptValue(&value);
        ASSERT_EQ(RValue_GetKind(&value), VALUE_OBJECT);
        ZqObjectBase* object = value.pObj;
        // No collector runs here: the test frees the struct, its stack array and its prototype.
        TestObjects objects;
        // Tracked before the first check that can leave the test, so a failed ASSERT still frees
        // the struct.
        objects.Track(object);
        EXPECT_STREQ(object->m_pClassName, "ZqTSLException");
        ASSERT_NE(object->m_pPrototype, nullptr);
        EXPECT_STREQ(object->m_pPrototype->m_pClassName, "[[ZqTSLException]]");
        RValue* message = object->FindMemberByName("message");
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(RValue_GetStringText(message), "bad thing at 42");
        RValue* script = object->FindMemberByName("script");
        ASSERT_NE(script, nullptr);
        EXPECT_STREQ(RValue_GetStringText(script), "tsl_Script_c");
        RValue* line = object->FindMemberByName("line");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->real, 0.0);
        RValue* stack = object->FindMemberByName("stacktrace");
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(RValue_GetKind(stack), VALUE_ARRAY);
        // The array may be tracked only once its kind is known, because pArray is meaningful for
        // an array value alone.
        objects.Track(stack->pArray);
        objects.Track(object->m_pPrototype);
        // No outer frame is pushed in this test, so the trace has the three scripts and nothing
        // more, unlike the four entries of the first test.
        ASSERT_EQ(stack->pArray->Length(), 3);
        EXPECT_STREQ(RValue_GetStringText(stack->pArray->ElementAt(0)), "tsl_Script_c (line 7)");
        EXPECT_STREQ(RValue_GetStringText(stack->pArray->ElementAt(2)), "tsl_Script_a (line 3)");
    }
}

TEST(CallProtocol, SilencedErrorOnlySetsTheRaisedFlag)
{
    // Both ways of raising are tried, since the formatted and the plain call must each honour the
    // silenced state and set the flag without throwing.
    EXPECT_TRUE(RaisedWhileSilenced([] { ReportError("never seen %d", 1); }));
    EXPECT_TRUE(RaisedWhileSilenced([] { ReportError_Plain("never seen"); }));
}

// A formatted message is never read as a format again and is cut at 1023 bytes.
TEST(CallProtocol, MessageTextIsNeverReformatted)
{
    // The argument itself contains format codes. If the finished text went through a formatter a
    // second time, "%s" would read an argument that was never passed and "%n" would write through
    // one.
    EXPECT_EQ(ReportedError([] { ReportError("%s", "100%s %d %n"); }), "100%s %d %n");
    EXPECT_EQ(ReportedError([] { ReportError_Plain("50%s of %n"); }), "50%s of %n");
    const std::string longText(5000, 'x');
    // 5000 characters go in and 1023 come out, with the formatted and the plain call cut at the
    // same length.
    EXPECT_EQ(ReportedError([&] { ReportError("%s", longText.c_str()); }), std::string(1023, 'x'));
    EXPECT_EQ(ReportedError([&] { ReportError_Plain(longText.c_str()); }), std::string(1023, 'x'));
}

// An error on another thread is logged there: a throw would end the process.
TEST(CallProtocol, ErrorOnAnotherThreadIsLoggedNotThrown)
{
    ::testing::internal::CaptureStdout();
    bool threw = false;
    // The catch has to be inside the worker: an exception that leaves a std::thread function calls
    // std::terminate, which would end the whole test run instead of failing one test.
    std::thread worker([&] {
        try {
            ReportError("worker failed %d", 9);
        } catch (...) {
            threw = true;
        }
    });
    // Joining first makes it valid to read threw without a lock and ensures that the worker's
    // output is complete before the capture ends.
    worker.join();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(threw);
    EXPECT_NE(output.find("ERROR!!! :: worker failed 9"), std::string::npos);
}

// Builtins for the table below.
const char* s_nameDuringCall = nullptr;
// What the last BuiltinSum call received. It is cleared at the start of that call, so values from
// an earlier test cannot mix in.
std::vector<double> s_seenArgs;

// Takes its arguments as one contiguous array, while the caller passes an array of pointers. The
// call in between has to lay the values out side by side in the right order.
void BuiltinSum(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    s_nameDuringCall = g_pCurrentBuiltinName;
    s_seenArgs.clear();
    double sum = 0;
    for (int i = 0; i < argc; ++i) {
        s_seenArgs.push_back(args[i].real);
        sum += args[i].real;
    }
    RValue_FromReal(&result, sum);
}

// Builds its message from the current builtin name, so the text shows that the name was already
// set when the error was raised.
void BuiltinFails(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    ReportError("%s failed", g_pCurrentBuiltinName);
}

// Replaces the global builtin table for the length of one test. Entry 0 sums its arguments and
// entry 1 raises an error; the tests call them by these numbers.
class BuiltinTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pointer, count and capacity belong together and are saved and restored as a set, or
        // later code would index one table with the size of another.
        m_saved = {g_pBuiltinFunctions, g_BuiltinFunctionCount, g_BuiltinFunctionCapacity};
        // The zero fill also ends the names: AddEntry copies at most BUILTIN_NAME_SIZE - 1 bytes,
        // so the last byte stays 0 even for a name that fills the field.
        std::memset(m_entries, 0, sizeof m_entries);
        AddEntry(0, "sum", BuiltinSum);
        AddEntry(1, "fails", BuiltinFails);
        g_pBuiltinFunctions = m_entries;
        g_BuiltinFunctionCount = 2;
        g_BuiltinFunctionCapacity = 2;
    }
    void TearDown() override
    {
        g_pBuiltinFunctions = m_saved.entries;
        g_BuiltinFunctionCount = m_saved.count;
        g_BuiltinFunctionCapacity = m_saved.capacity;
    }
    void AddEntry(int i, const char* name, TSLBuiltinFunction function)
    {
        std::strncpy(m_entries[i].name, name, BUILTIN_NAME_SIZE - 1);
        m_entries[i].function = function;
        m_entries[i].argumentCount = -1;
        m_entries[i].trailing = -1;
    }

    BuiltinFunctionEntry m_entries[2];

private:
    struct Saved
    {
        BuiltinFunctionEntry* entries;
        int32_t count;
        int32_t capacity;
    } m_saved{};
};

TEST_F(BuiltinTable, CallByIndexPassesTheArgumentsAndNamesTheBuiltin)
{
    TestValue a = Num(2), b = Num(3.5);
    // The result slot starts with a string so that the call has an old value to replace with the
    // number.
    TestValue result = Str("old result is released");
    RValue* args[] = {a.get(), b.get()};
    // A name that is neither null nor "sum" shows that the call puts back its caller's name and
    // does not merely clear it.
    g_pCurrentBuiltinName = "caller";
    RValue* returned = CallBuiltinByIndex(nullptr, nullptr, result.get(), 2, 0, args);
    EXPECT_EQ(returned, result.get());
    EXPECT_TRUE(SameValue(result.get(), Num(5.5).get()));
    EXPECT_STREQ(s_nameDuringCall, "sum");
    EXPECT_EQ(s_seenArgs, (std::vector<double>{2, 3.5}));
    EXPECT_STREQ(g_pCurrentBuiltinName, "caller");
    // The name is global, so it is cleared here to keep "caller" out of the next test.
    g_pCurrentBuiltinName = nullptr;
}

TEST_F(BuiltinTable, BuiltinNameIsRestoredWhenTheBuiltinRaises)
{
    TestValue result;
    g_pCurrentBuiltinName = nullptr;
    // Runs entry 1 with no arguments. The error leaves the call by a throw, so the name has to be
    // restored on that path as well.
    EXPECT_EQ(ReportedError([&] { CallBuiltinByIndex(nullptr, nullptr, result.get(), 0, 1, nullptr); }),
              "fails failed");
    EXPECT_EQ(g_pCurrentBuiltinName, nullptr);
}

TEST_F(BuiltinTable, CallingAnInvalidFunctionNumberIsReported)
{
    TestValue result = Num(7);
    // A number as callee is taken as a function number, and 99999 matches no function. The string
    // further down is neither a number nor a method and gets the other message.
    TestValue callee = Num(99999);
    EXPECT_EQ(ReportedError([&] { CallMethodValue(nullptr, nullptr, result.get(), 0, callee.get(), nullptr); }),
              "attempting to call invalid function with script index 99999");
    TestValue notMethod = Str("f");
    EXPECT_EQ(ReportedError([&] { CallMethodValue(nullptr, nullptr, result.get(), 0, notMethod.get(), nullptr); }),
              "argument is not a method, unable to call");
    EXPECT_TRUE(SameValue(result.get(), Num(7).get())); // left as it was
}

ZqObjectBase* s_methodSelf = nullptr;
int s_methodArgc = -1;

// Records what it was called with and returns twice the first argument, or -1 without arguments,
// so a lost argument shows up in the result.
RValue* NativeMethod(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** args)
{
    s_methodSelf = self;
    s_methodArgc = argc;
    RValue_FromReal(result, argc > 0 ? args[0]->real * 2 : -1);
    return result;
}

TEST(CallProtocol, MethodValueCallsItsNativeEntryWithTheBoundSelf)
{
    auto* ref = new CScriptRef();
    ref->m_pNativeEntry = NativeMethod;
    TestValue method = Object(ref);
    TestValue arg = Num(21);
    RValue* args[] = {arg.get()};
    TestValue result;
    // With no bound self in the method value, the self of the call is passed on: kSelfA arrives,
    // and 21 comes back as 42.
    CallMethodValue(kSelfA, kSelfB, result.get(), 1, method.get(), args);
    EXPECT_TRUE(SameValue(result.get(), Num(42).get()));
    EXPECT_EQ(s_methodSelf, kSelfA);
    EXPECT_EQ(s_methodArgc, 1);

    auto* bound = new CScriptRef();
    ref->m_boundSelf.pObj = bound; // any object stands for the bound self
    ref->m_boundSelf.kind = VALUE_OBJECT;
    // The same call with a bound self: the bound object now wins over kSelfA.
    CallMethodValue(kSelfA, kSelfB, result.get(), 1, method.get(), args);
    EXPECT_EQ(s_methodSelf, bound);
    // Unset before the delete, so ref never holds a pointer to a freed object while it is
    // destroyed itself.
    RValue_InitUnset(&ref->m_boundSelf);
    delete bound;
    delete ref;
}

TEST(FrameTemp, BlocksGrowByHalfAndTheBaseKeepsTheLargest)
{
    // Starts from a known state, as earlier code in the same process may have left blocks behind.
    FrameTemp_Reset();
    const int32_t base = FrameTemp_BaseCapacity();
    ASSERT_EQ(base, FrameTemp_LastBlockSize()) << "a reset leaves the base block as the last block";
    // A fresh run is modelled by requests larger than the base.
    if (base == 0) {
        // With nothing allocated yet the size comes from the request: 10 bytes plus half is 15.
        char* first = static_cast<char*>(FrameTemp_Alloc(10));
        EXPECT_EQ(FrameTemp_LastBlockSize(), 15);
        // 20 bytes do not fit in the first block. Its size grown by half is 22, rounded down,
        // which is enough, so the new block follows the last size and not the request.
        char* second = static_cast<char*>(FrameTemp_Alloc(20));
        EXPECT_EQ(FrameTemp_LastBlockSize(), 22);
        std::memset(first, 1, 10);
        std::memset(second, 2, 20);
        // Growing adds a block and leaves the old one in place, so pointers handed out earlier
        // stay valid until the reset.
        EXPECT_EQ(first[9], 1);
        FrameTemp_Reset();
        EXPECT_EQ(FrameTemp_BaseCapacity(), 22);
    }
    // Requests that fit are served from the base block, one after the other.
    char* a = static_cast<char*>(FrameTemp_Alloc(4));
    char* b = static_cast<char*>(FrameTemp_Alloc(4));
    // Blocks are handed out back to back with no padding, so a caller cannot count on more than
    // the bytes it asked for.
    EXPECT_EQ(b, a + 4);
    const int32_t capacity = FrameTemp_BaseCapacity();
    // Far too large for the last size plus half, so the request sets the size: with a base of 22,
    // 88 bytes are asked for and 88 plus half, 132, is 22 * 6.
    FrameTemp_Alloc(capacity * 4);
    EXPECT_EQ(FrameTemp_LastBlockSize(), capacity * 6);
    FrameTemp_Reset();
    EXPECT_EQ(FrameTemp_BaseCapacity(), capacity * 6);
}

TEST(GCRootStack, PopOneNeverGoesBelowEmpty)
{
    const int depth = GC_RootDepth();
    {
        // The scope roots the pointer until the closing brace, where the depth must fall back by
        // one.
        GC_RootScope scope(kSelfA);
        EXPECT_EQ(GC_RootTop(), kSelfA);
        EXPECT_EQ(GC_RootDepth(), depth + 1);
    }
    EXPECT_EQ(GC_RootDepth(), depth);
    GC_PopRoots(depth);
    // The stack is meant to be empty by now, so this extra pop has nothing to take and must leave
    // the depth at 0 and not at -1.
    GC_PopRootOne();
    EXPECT_EQ(GC_RootDepth(), 0);
    EXPECT_EQ(GC_RootTop(), nullptr);
}

} // namespace

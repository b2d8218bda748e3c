/*
 * Checks the builtins that test and convert value kinds, name classes, make and call methods, and
 * handle weak references. Scripts are stood in for by recording functions placed in a temporary
 * script table; they append the text of their arguments to s_scriptCalls, which the fixture clears
 * before each test. In these tests scripts are numbered from 100000 in the order of their names,
 * while small numbers name builtins. The last test runs the collector and controls by hand which
 * objects are roots.
 */
#include "base/memory/VMString.h"
#include "base/options/RunnerSettings.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CWeakRef.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Script_Main.h"
#include "tests/library/ScriptCallback.h"
#include "tests/support/CollectorKeeper.h"
#include "tests/support/ScopedScriptTable.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
// Shared by all recording scripts, since they are plain functions and can carry no state of their
// own.
std::vector<std::string> s_scriptCalls;

// Translated scripts (a function of their own each): note their arguments' text.
template <int N>
RValue* RecordingScript(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** args)
{
    std::string call;
    // Arguments are joined with commas, as in "2,3", and a call without arguments is noted as an
    // empty text. The result value is passed back untouched.
    for (int i = 0; i < argc; ++i)
        call += (i ? "," : "") + TextOf(args[i]);
    s_scriptCalls.push_back(call);
    return result;
}

// A script table of recording scripts for the test's life.
class ScopedScripts : public ScopedScriptTable
{
public:
    // Supplies three functions for the base to pair with the names; the tests here name one or two
    // scripts.
    explicit ScopedScripts(const std::vector<const char*>& names)
        : ScopedScriptTable(names, {&RecordingScript<0>, &RecordingScript<1>, &RecordingScript<2>})
    {
    }
};

class TypeBuiltins : public ::testing::Test
{
protected:
    void SetUp() override { s_scriptCalls.clear(); }
    void TearDown() override { CallbackBodies().clear(); }

    LibraryTable m_table;
    TestObjects m_objects;
};

// A struct made by a constructor: its prototype carries the class name.
TestValue ConstructedStruct(TestObjects& objects, const char* className)
{
    TestValue prototype;
    JS_NewObject(&prototype.v);
    prototype->pObj->m_pClassName = className;
    TestValue instance;
    // The instance gets no name itself; instanceof and is_instanceof have to find the class
    // through the prototype.
    JS_NewObjectWithPrototype(&instance.v, prototype->pObj);
    GC_AddToRootContainer(prototype->pObj); // kept for the objects that point at it
    (void)objects;
    return instance;
}

std::string Kind(const TestValue& v) { return RValue_GetStringText(CallBuiltin("typeof", {v}).get()); }

TEST_F(TypeBuiltins, KindTestsAndTypeNames)
{
    TestValue structValue;
    JS_NewObject(&structValue.v);
    TestValue method = CallBuiltin("method", {Undefined(), Num(0)});
    TestValue weak = CallBuiltin("weak_ref_create", {structValue});
    // A few kinds answer in ways that are easy to break: a ref is numeric but not callable, a
    // method is also a struct although typeof says "method", and a weak reference looks like any
    // other struct.
    const struct
    {
        TestValue value;
        const char* kind;
        const char* trueFor; // the kind tests that answer true, by name
    } cases[] = {
        // Numbers that name a builtin are callable.
        {Num(1), "number", "is_real is_numeric is_callable"},
        {Str("5"), "string", "is_string"},
        {m_objects.Array({}), "array", "is_array"},
        {Ptr(nullptr), "ptr", "is_ptr"},
        {Undefined(), "undefined", "is_undefined"},
        {Int32(3), "int32", "is_int32 is_numeric is_callable"},
        {Int64(3), "int64", "is_int64 is_numeric is_callable"},
        {Bool(true), "bool", "is_bool is_numeric is_callable"},
        {Ref(2), "ref", "is_numeric"},
        {structValue, "struct", "is_struct"},
        {method, "method", "is_struct is_method is_callable"},
        {weak, "struct", "is_struct"},
    };
    // Each of the 12 tests runs on each of the 12 values, so a wrong true is caught as well as a
    // wrong false.
    const char* tests[] = {"is_bool", "is_real", "is_numeric", "is_string", "is_array", "is_undefined", "is_int32",
                           "is_int64", "is_ptr", "is_struct", "is_method", "is_callable"};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Kind(c.value), c.kind);
        for (const char* test : tests)
        {
            // The spaces around both texts make a test name match only as a whole word of the
            // list.
            const bool expected = (" " + std::string(c.trueFor) + " ").find(" " + std::string(test) + " ") != std::string::npos;
            TestValue r = CallBuiltin(test, {c.value});
            EXPECT_EQ(RValue_GetKind(r.get()), VALUE_BOOL);
            EXPECT_EQ(r->real != 0, expected) << test << " of a " << c.kind;
        }
    }
    EXPECT_TRUE(CallBuiltin("is_callable", {Num(0)})->real) << "a number naming a builtin";
    // 99999 lies just below the first script number and names no builtin either.
    EXPECT_FALSE(CallBuiltin("is_callable", {Num(99999)})->real);
    EXPECT_EQ(ReportedError([] { CallBuiltin("typeof", {Unset()}); }), "typeof : argument is unset");

    // Starts as true, so the false checked below can only come from RaisedWhileSilenced.
    bool raised = true;
    TestValue nan;
    // Text that is no number is not NaN for is_nan: the answer is false and no error reaches the
    // user.
    EXPECT_EQ(ReportedError([&] { nan = CallBuiltin("is_nan", {Str("abc")}); }), "");
    EXPECT_FALSE(nan->real);
    raised = RaisedWhileSilenced([] { CallBuiltin("is_nan", {Str("abc")}); });
    EXPECT_FALSE(raised) << "the flag of a suppressed error is restored";
    EXPECT_TRUE(CallBuiltin("is_nan", {Num(std::nan(""))})->real);
    EXPECT_TRUE(CallBuiltin("is_infinity", {Num(-std::numeric_limits<double>::infinity())})->real);
    EXPECT_FALSE(CallBuiltin("is_infinity", {Num(1e308)})->real);
}

TEST_F(TypeBuiltins, Conversions)
{
    TestValue r = CallBuiltin("real", {Str("12.5")});
    EXPECT_EQ(RValue_GetKind(r.get()), VALUE_REAL);
    EXPECT_EQ(r->real, 12.5);
    r = CallBuiltin("bool", {Num(0.2)});
    EXPECT_EQ(RValue_GetKind(r.get()), VALUE_BOOL);
    // The fraction is cut towards zero, so -3.9 gives -3 and not -4.
    r = CallBuiltin("int64", {Num(-3.9)});
    EXPECT_EQ(RValue_GetKind(r.get()), VALUE_INT64);
    EXPECT_EQ(r->v64, -3);
    // Text is read as hexadecimal without a prefix: "ff" is 255.
    r = CallBuiltin("ptr", {Str("ff")});
    EXPECT_EQ(RValue_GetKind(r.get()), VALUE_PTR);
    EXPECT_EQ(r->v64, 255);
    // Widening keeps the sign; without it the result would be 4294967295.
    r = CallBuiltin("ptr", {Int32(-1)});
    EXPECT_EQ(r->v64, -1) << "sign-extended";
}

TEST_F(TypeBuiltins, InstanceofNamesTheClass)
{
    // The names get script numbers 100000 and 100001, used as the class argument below.
    ScopedScripts scripts({"tsl_Script_Point", "tsl_Script_Other"});
    TestValue point = ConstructedStruct(m_objects, "tsl_Script_Point");
    // The prefix of the script name is dropped for the user, and the numbered name of an anonymous
    // struct is shortened to "struct".
    EXPECT_EQ(TextOf(CallBuiltin("instanceof", {point})), "Point");
    EXPECT_EQ(TextOf(CallBuiltin("instanceof", {ConstructedStruct(m_objects, "___struct___12")})), "struct");
    EXPECT_EQ(RValue_GetKind(CallBuiltin("instanceof", {Num(5)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(TextOf(CallBuiltin("instanceof", {CallBuiltin("method", {Undefined(), Num(0)})})), "function");
    EXPECT_EQ(TextOf(CallBuiltin("instanceof", {CallBuiltin("weak_ref_create", {point})})), "weakref");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("instanceof", {point, point}); }), "too many arguments to instanceof");

    // The class can be given as a script number, a method of that script or a code index. All
    // three must lead to the first script, the one whose name the prototype carries, while 100001
    // leads to the other.
    EXPECT_TRUE(CallBuiltin("is_instanceof", {point, Num(100000)})->real);
    EXPECT_FALSE(CallBuiltin("is_instanceof", {point, Num(100001)})->real);
    EXPECT_TRUE(CallBuiltin("is_instanceof", {point, CallBuiltin("method", {Undefined(), Num(100000)})})->real);
    EXPECT_TRUE(CallBuiltin("is_instanceof", {point, Num(ScopedScripts::kFirstCodeIndex)})->real)
        << "a code index names its script";
    EXPECT_FALSE(CallBuiltin("is_instanceof", {point, Num(0)})->real) << "a small index names a builtin";
    EXPECT_FALSE(CallBuiltin("is_instanceof", {point, Num(-1)})->real);
    EXPECT_FALSE(CallBuiltin("is_instanceof", {Num(1), Num(100000)})->real);
}

TEST_F(TypeBuiltins, MethodsAreCachedWhenUnboundAndReportTheirIndexAndSelf)
{
    ScopedScripts scripts({"tsl_Script_a", "tsl_Script_b"});
    TestValue first = CallBuiltin("method", {Undefined(), Num(100001)});
    TestValue second = CallBuiltin("method", {Undefined(), Num(100001)});
    ASSERT_EQ(RValue_GetKind(first.get()), VALUE_OBJECT);
    // Without a self there is nothing to tell two methods of one script apart, so the same object
    // is returned.
    EXPECT_EQ(first->pObj, second->pObj);
    EXPECT_EQ(CallReal("method_get_index", {first}), 100001);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("method_get_self", {first}).get()), VALUE_UNDEFINED);

    TestValue self;
    JS_NewObject(&self.v);
    TestValue bound = CallBuiltin("method", {self, Num(100001)});
    TestValue boundAgain = CallBuiltin("method", {self, Num(100001)});
    // Bound methods carry their self and are made anew each time, even for the same self and
    // script.
    EXPECT_NE(bound->pObj, boundAgain->pObj);
    EXPECT_NE(bound->pObj, first->pObj);
    EXPECT_EQ(CallBuiltin("method_get_self", {bound})->pObj, self->pObj);
    EXPECT_EQ(CallReal("method_get_index", {bound}), 100001);
    EXPECT_EQ(CallBuiltin("method", {Undefined(), first})->pObj != first->pObj, true)
        << "a script method given as the function makes a new method";

    // Builtins: a new function object each time, named by its table index.
    int32_t lengthIndex = -1;
    ASSERT_TRUE(Function_Find("string_length", lengthIndex));
    TestValue builtin = CallBuiltin("method", {Undefined(), Num(lengthIndex)});
    EXPECT_EQ(CallReal("method_get_index", {builtin}), lengthIndex);
    EXPECT_NE(CallBuiltin("method", {Undefined(), Num(lengthIndex)})->pObj, builtin->pObj);
    // A builtin's method passed as the function comes back as the same object, whereas a script's
    // method gives a new one, as checked above.
    EXPECT_EQ(CallBuiltin("method", {Undefined(), builtin})->pObj, builtin->pObj);

    // Numbers that name no function give undefined and not an error. 100009 is in the range of
    // scripts, but only 100000 and 100001 exist here.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("method", {Undefined(), Num(-1)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("method", {Undefined(), Num(0x1000000 | 3)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("method", {Undefined(), Num(100009)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("method_get_index", {Num(1)}).get()), VALUE_UNDEFINED);
    // An unknown instance as self is an error, in contrast to an unknown function. The self -16
    // below is accepted and gives a method.
    EXPECT_EQ(ReportedError([] { CallBuiltin("method", {Num(123456), Num(100000)}); }),
              "Unable to find instance for id 123456");
    EXPECT_EQ(RValue_GetKind(CallBuiltin("method", {Num(-16), Num(100000)}).get()), VALUE_OBJECT);
}

TEST_F(TypeBuiltins, ScriptMethodsCarryTheScriptsNameAndConstructorFlag)
{
    ScopedScripts scripts({"tsl_Script_Plain", "tsl_Script_Hero"});
    // The top bit of the code index marks the script as a constructor; the rest is still the
    // index. Only Hero gets it, so Plain shows the method without the flag. The script number
    // stays 100001.
    g_Scripts.scripts[1]->m_codeIndex = static_cast<int32_t>(0x80000000u | (ScopedScripts::kFirstCodeIndex + 1));
    // Bound, so that no method cached by an earlier test answers.
    TestValue self;
    JS_NewObject(&self.v);
    TestValue plain = CallBuiltin("method", {self, Num(100000)});
    TestValue hero = CallBuiltin("method", {self, Num(100001)});
    // The cast holds because method returns CScriptRef objects for scripts.
    const auto* plainMethod = static_cast<const CScriptRef*>(plain->pObj);
    const auto* heroMethod = static_cast<const CScriptRef*>(hero->pObj);
    EXPECT_STREQ(plainMethod->m_pName, "tsl_Script_Plain");
    EXPECT_EQ(plainMethod->m_flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
    EXPECT_STREQ(heroMethod->m_pName, "tsl_Script_Hero");
    EXPECT_NE(heroMethod->m_flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
    EXPECT_EQ(heroMethod->m_pPrototype, CScriptRef::GetPrototype());
    EXPECT_EQ(CallReal("method_get_index", {hero}), 100001);
    EXPECT_EQ(CallBuiltin("method_get_self", {hero})->pObj, self->pObj);
}

TEST_F(TypeBuiltins, MethodCallPassesTheArrayRange)
{
    ScopedScripts scripts({"tsl_Script_m"});
    TestValue m = CallBuiltin("method", {Undefined(), Num(100000)});
    TestValue args = m_objects.Array({Num(1), Num(2), Num(3)});
    // The third argument is the offset, counted from 0 and from the end if negative, and the
    // fourth the length, backwards if negative. Offset 1 passes 2,3; -1 with -2 passes 3,2. Offset
    // 3 with -2 covers indexes 3 and 2, of which only 2 exists, so 3 alone is passed. Offset 9
    // passes nothing, yet the script still runs and notes an empty text.
    CallBuiltin("method_call", {m, args, Num(1)});
    CallBuiltin("method_call", {m, args, Num(-1), Num(-2)});
    CallBuiltin("method_call", {m, args});
    CallBuiltin("method_call", {m, args, Num(3), Num(-2)});
    CallBuiltin("method_call", {m, args, Num(9)});
    EXPECT_EQ(s_scriptCalls, (std::vector<std::string>{"2,3", "3,2", "1,2,3", "3", ""}));
    EXPECT_EQ(ReportedError([&] { CallBuiltin("method_call", {m, Num(1)}); }),
              "method_call : argument 1 must be an array");
    EXPECT_EQ(RValue_GetKind(CallBuiltin("method_call", {m}).get()), VALUE_UNDEFINED);
}

TEST_F(TypeBuiltins, WeakReferenceArgumentRules)
{
    TestValue target;
    JS_NewObject(&target.v);
    TestValue w = CallBuiltin("weak_ref_create", {target});
    EXPECT_TRUE(CallBuiltin("weak_ref_alive", {w})->real);
    // An ordinary struct is no weak reference, so the answer is undefined and not false.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("weak_ref_alive", {target}).get()), VALUE_UNDEFINED);
    EXPECT_TRUE(CallBuiltin("weak_ref_any_alive", {m_objects.Array({w})})->real);
    // One entry that is not a weak reference makes the whole answer undefined, although w before
    // it is alive. Only entries within the range matter: offset 1 and length 1 below skip the
    // number and give true.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("weak_ref_any_alive", {m_objects.Array({w, Num(5)})}).get()), VALUE_UNDEFINED);
    // Offset 1 is already past the end of an array with one entry.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("weak_ref_any_alive", {m_objects.Array({w}), Num(1)}).get()), VALUE_UNDEFINED);
    EXPECT_TRUE(CallBuiltin("weak_ref_any_alive", {m_objects.Array({Num(5), w}), Num(1), Num(1)})->real);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("weak_ref_any_alive", {m_objects.Array({})}); }),
              "array passed to weak_ref_any_alive is invalid");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("weak_ref_any_alive", {Num(1)}); }),
              "first argument to weak_ref_any_alive is not an array");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("weak_ref_any_alive", {}); }),
              "incorrect number of arguments to weak_ref_any_alive");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("weak_ref_create", {Num(1)}); }),
              "invalid argument passed to weak_ref_create");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("weak_ref_create", {}); }),
              "incorrect number of arguments to weak_ref_create");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("weak_ref_alive", {w, w}); }),
              "incorrect number of arguments to weak_ref_alive");
}

TEST_F(TypeBuiltins, WeakReferencesReadDeadOnceTheCollectorFreesTheirTarget)
{
    ScopedCollectorRoots roots;

    // target is never added to the roots, which is what lets the collection free it, while held is
    // added and must survive.
    RValue target;
    target.flags = 0;
    JS_NewObject(&target);
    RValue held;
    held.flags = 0;
    JS_NewObject(&held);
    GC_AddToRootContainer(held.pObj);
    RValue weakTarget = CallBuiltin("weak_ref_create", {Raw(VALUE_OBJECT, target.v64)}).v;
    RValue weakHeld = CallBuiltin("weak_ref_create", {Raw(VALUE_OBJECT, held.v64)}).v;
    // The weak references need roots too. Otherwise the collection could free them, and the checks
    // below would read freed objects.
    GC_AddToRootContainer(weakTarget.pObj);
    GC_AddToRootContainer(weakHeld.pObj);

    // From here on target.pObj is dangling and may be asked about only through weakTarget.
    GC_CollectAll();
    EXPECT_FALSE(CallBuiltin("weak_ref_alive", {Raw(VALUE_OBJECT, weakTarget.v64)})->real);
    EXPECT_TRUE(CallBuiltin("weak_ref_alive", {Raw(VALUE_OBJECT, weakHeld.v64)})->real);
    TestValue both = m_objects.Array({Raw(VALUE_OBJECT, weakTarget.v64), Raw(VALUE_OBJECT, weakHeld.v64)});
    EXPECT_TRUE(CallBuiltin("weak_ref_any_alive", {both})->real);
    // Offset 0 and length 1 cover only the dead reference, so the live one behind it does not
    // count.
    EXPECT_FALSE(CallBuiltin("weak_ref_any_alive", {both, Num(0), Num(1)})->real);
}
} // namespace

/*
 * Checks how script structs, functions, prototypes, accessors and exceptions behave, mostly by
 * running internal builtins through CallBuiltin and reading the outcome back with Get or Text.
 * Values are held in TestValue wrappers, and the tests reach into the raw object where flags,
 * prototypes or counts matter. Refusals are compared by message: ReportedError runs a lambda and
 * returns the text of the error it raised. Some tests change global state such as the variable
 * tables, the static structs or the unhandled exception handler, so a new test should set up what
 * it reads.
 */
#include "base/memory/MemoryManager.h"
#include "runtime/code/CCode.h"
#include "runtime/code/JS_Accessor.h"
#include "runtime/code/JS_ArrayLike.h"
#include "runtime/code/Builtins_JS.h"
#include "runtime/code/JS_Exception.h"
#include "runtime/code/JS_Operators.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/StaticStruct.h"
#include "runtime/code/StructText.h"
#include "runtime/code/UncaughtException.h"
#include "runtime/code/ValueText.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/CWeakRef.h"
#include "tests/support/ScriptObjectTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The flags that JS_Put and "@@NewObject@@" give to a member they create, as tests below confirm.
constexpr uint32_t kAll = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// Calls the internal builtin of that name.
TestValue CallBuiltin(const char* name, std::initializer_list<TestValue> arguments, ZqObjectBase* self = nullptr)
{
    for (int32_t i = 0; i < g_JSInternalBuiltinCount; ++i)
    {
        if (std::strcmp(g_JSInternalBuiltins[i].name, name) != 0)
            continue;
        // args holds the TestValues until the builtin returns, while raw is the contiguous array
        // of bare RValues that its count and pointer parameters need.
        std::vector<TestValue> args(arguments);
        std::vector<RValue> raw;
        for (TestValue& a : args)
            raw.push_back(a.v);
        TestValue result = Undefined();
        // The same object goes into both object parameters. With the default null the builtin runs
        // without one, which does for the calls here except "@@CopyStatic@@".
        g_JSInternalBuiltins[i].function(result.v, self, self, static_cast<int>(raw.size()), raw.data());
        return result;
    }
    // A misspelled name fails the test without stopping it, and the caller goes on with undefined.
    ADD_FAILURE() << "no builtin " << name;
    return Undefined();
}

// Turns a value into text with RValue_AppendToString, which starts from a null buffer of capacity
// 0 and hands the one it allocates back through start. The text is copied before that buffer is
// freed, and a start that is still null gives the empty string.
std::string Text(const TestValue& v)
{
    char* start = nullptr;
    char* position = nullptr;
    int32_t capacity = 0;
    RValue_AppendToString(&position, &start, &capacity, v.get());
    std::string text = start != nullptr ? start : "";
    MemoryManager::Free(start);
    return text;
}

// Reads a member as a script would: inherited members are found and getters run, and a missing
// name gives an unset value. The value passed in must hold an object, since pObj is used without a
// look at the kind.
TestValue Get(const TestValue& object, const char* name)
{
    TestValue out;
    JS_GetPropertyValue(object.v.pObj, &out.v, name);
    return out;
}

bool Delete(const TestValue& object, const char* name, bool strict)
{
    TestValue out;
    JS_DeleteProperty(object.v.pObj, &out.v, name, strict);
    EXPECT_EQ(RValue_GetKind(out.get()), VALUE_BOOL);
    // A bool value keeps its truth in the real field, as 0 or not 0.
    return out.v.real != 0.0;
}

// Serves as getter and as plain callable. A result of 7 proves that a self was passed on to the
// function, and -1 that none was.
void ReturnSelfCount(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    RValue_Destroy(&result);
    RValue_FromReal(&result, self != nullptr ? 7.0 : -1.0);
}

// Holds the last value RecordSet received. It outlives a single test, so a test must trigger the
// setter before reading it.
TestValue g_lastSet;
void RecordSet(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc > 0)
        RValue_Assign(&g_lastSet.v, &args[0]);
}

// A constructor script: self.hp := argument 0.
RValue* SetHp(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** args)
{
    // Without arguments self is left alone, so no hp member appears.
    if (argc > 0)
        self->SetMemberValue("hp", args[0], kAll);
    return result;
}

// Builds a script function that "@@NewTSLObject@@" accepts: SetHp is the body, the statics become
// the prototype of the objects it makes, and the constructor flag is what the builtin insists on.
CScriptRef* NewConstructor(ZqObjectBase* statics)
{
    auto* method = new CScriptRef();
    method->m_pNativeEntry = &SetHp;
    method->m_pStatics = statics;
    method->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
    return method;
}

class StructRuntime : public ScriptObjectTest
{
};
} // namespace

// Pins the struct text to the character: member names are bare, strings are quoted, and an empty
// struct has two spaces between its braces.
TEST_F(StructRuntime, DefaultStructTextOfEmptySingleNestedAndRecursiveStructs)
{
    TestValue empty = NewStruct();
    EXPECT_EQ(Text(empty), "{  }");

    TestValue single = NewStruct();
    SetMember(single, "a", Num(1));
    EXPECT_EQ(Text(single), "{ a : 1 }");

    TestValue inner = NewStruct();
    // Whole numbers print without decimals and others with two, so 1 and 2.5 become 1 and 2.50 in
    // the same array.
    SetMember(inner, "b", CallBuiltin("@@NewTSLArray@@", {Num(1), Str("x"), Num(2.5)}));
    TestValue outer = NewStruct();
    SetMember(outer, "a", inner);
    EXPECT_EQ(Text(outer), "{ a : { b : [ 1,\"x\",2.50 ] } }");

    TestValue undefinedMember = NewStruct();
    SetMember(undefinedMember, "u", Undefined());
    EXPECT_EQ(Text(undefinedMember), "{ u : undefined }");

    TestValue loop = NewStruct();
    // The struct contains itself, so plain descent would not end. A warning string takes the place
    // of the inner copy.
    SetMember(loop, "self", loop);
    EXPECT_EQ(Text(loop), "{ self : \"Warning: recursive struct found\" }");

    // Unset members are skipped.
    SetMember(single, "gone", Unset());
    EXPECT_EQ(Text(single), "{ a : 1 }");
}

TEST_F(StructRuntime, ObjectPrototypeCarriesToStringAndGenericStructsShareTheirPrototype)
{
    TestValue s = NewStruct();
    ZqObjectBase* prototype = s.v.pObj->m_pPrototype;
    ASSERT_EQ(prototype, g_pObjectPrototype);
    EXPECT_STREQ(s.v.pObj->m_pClassName, "Object");
    EXPECT_EQ(prototype->m_pPrototype, nullptr);
    const RValue* toString = prototype->FindMemberByName("toString");
    ASSERT_NE(toString, nullptr);
    // Comparing the whole flags word also proves that toString is not enumerable.
    EXPECT_EQ(toString->flags, MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
    EXPECT_STREQ(toString->pObj->m_pClassName, "Function");

    auto* weak = new CWeakRef();
    EXPECT_STREQ(weak->m_pClassName, "WeakRef");
    ASSERT_NE(weak->m_pPrototype, nullptr);
    EXPECT_STREQ(weak->m_pPrototype->m_pClassName, "[[Object]]");
    EXPECT_EQ(weak->m_pPrototype, g_pGenericStructPrototype);
    // A weak reference that points at nothing still has a text, with ref shown as undefined.
    EXPECT_EQ(Text(Object(weak)), "{ ref : undefined }");
}

TEST_F(StructRuntime, NewVariableTablesMakeNewSharedPrototypesWhoseMembersAreFound)
{
    // The prototypes' members are keyed by variable ids; new tables (a new
    // game load) give the same names other ids.
    ZqObjectBase* objectPrototype = JS_ObjectPrototype();
    ZqObjectBase* methodPrototype = CScriptRef::GetPrototype();
    ZqObjectBase* instancePrototype = CInstance::GetPrototype();
    ZqObjectBase* errorPrototype = JS_ReferenceErrorPrototype();
    // The ids are read before the reset, because afterwards the same lookup would answer from the
    // new tables.
    const int32_t oldToString = Code_Variable_Find_Slot_From_Name("toString");
    const int32_t oldName = Code_Variable_Find_Slot_From_Name("name");
    Code_Variable_Init(0, 0, 0);
    // Filler names use up the ids from the base to the larger old one, which pushes toString and
    // name to other ids. If the old ones were base + 3 and base + 7, eight fillers take base to
    // base + 7. Without them both names could get their old ids back and a stale prototype would
    // still seem to work.
    for (int32_t i = VARIABLE_ID_BASE; i <= std::max(oldToString, oldName); ++i)
        Code_Variable_FindAlloc_Slot_From_Name(nullptr, ("struct_pad" + std::to_string(i)).c_str());

    TestValue s = NewStruct();
    // The old prototype pointers are only compared as addresses from here on, and the objects
    // behind them are not read again.
    EXPECT_NE(s.v.pObj->m_pPrototype, objectPrototype);
    EXPECT_STREQ(Get(s, "toString").v.pObj->m_pClassName, "Function");
    EXPECT_NE(CScriptRef::GetPrototype(), methodPrototype);
    EXPECT_NE(CScriptRef::GetPrototype()->FindMemberByName("toString"), nullptr);
    EXPECT_NE(CInstance::GetPrototype(), instancePrototype);
    EXPECT_NE(JS_ReferenceErrorPrototype(), errorPrototype);
    const RValue* name = JS_ReferenceErrorPrototype()->FindMemberByName("name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(RValue_GetStringText(name), "ReferenceError");
    auto* weak = new CWeakRef();
    EXPECT_NE(weak->m_pPrototype->FindMemberByName("toString"), nullptr);
}

TEST_F(StructRuntime, ReadOnlyMembersRefuseWritesAndNonConfigurableOnesRefuseRedefinition)
{
    TestValue s = NewStruct();
    SetMember(s, "ro", Num(1), MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE);
    EXPECT_FALSE(JS_CanPut(s.v.pObj, "ro"));
    // With false as the last argument the refused write is dropped quietly; with true the same
    // write raises an error.
    JS_Put(s.v.pObj, Num(2).get(), "ro", false);
    EXPECT_EQ(Get(s, "ro").v.real, 1.0);
    EXPECT_EQ(ReportedError([&] { JS_Put(s.v.pObj, Num(2).get(), "ro", true); }), "NoMessage");

    JS_Put(s.v.pObj, Num(3).get(), "fresh", true);
    EXPECT_EQ(s.v.pObj->FindMemberByName("fresh")->flags, kAll);

    // This member is neither writable nor configurable. Redefining it passes with the same value
    // and flags, but is refused for the value 6, and for the old value 5 once the configurable
    // flag is added.
    SetMember(s, "fixed", Num(5), MEMBER_ENUMERABLE);
    TestValue again = Num(5);
    // JS_DefineOwnProperty has no flags parameter: the wanted flags travel in the value itself.
    again.v.flags = MEMBER_ENUMERABLE;
    EXPECT_TRUE(JS_DefineOwnProperty(s.v.pObj, "fixed", &again.v, false));
    TestValue other = Num(6);
    other.v.flags = MEMBER_ENUMERABLE;
    EXPECT_FALSE(JS_DefineOwnProperty(s.v.pObj, "fixed", &other.v, false));
    TestValue configurable = Num(5);
    configurable.v.flags = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE;
    EXPECT_FALSE(JS_DefineOwnProperty(s.v.pObj, "fixed", &configurable.v, false));
    EXPECT_EQ(Get(s, "fixed").v.real, 5.0);

    // A writable non-configurable member takes new values.
    SetMember(s, "counter", Num(1), MEMBER_WRITABLE | MEMBER_ENUMERABLE);
    JS_Put(s.v.pObj, Num(2).get(), "counter", true);
    EXPECT_EQ(Get(s, "counter").v.real, 2.0);

    // Without the extensible flag the struct is closed to new names, even though the flags asked
    // for would otherwise be fine.
    s.v.pObj->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    TestValue added = Num(1);
    added.v.flags = kAll;
    EXPECT_FALSE(JS_DefineOwnProperty(s.v.pObj, "added", &added.v, false));
    EXPECT_FALSE(JS_CanPut(s.v.pObj, "added"));
}

TEST_F(StructRuntime, DeletionRemovesConfigurableMembersOnly)
{
    TestValue s = NewStruct();
    SetMember(s, "temp", Num(1));
    SetMember(s, "kept", Num(2), MEMBER_ENUMERABLE | MEMBER_WRITABLE);
    EXPECT_TRUE(Delete(s, "temp", true));
    EXPECT_FALSE(s.v.pObj->HasMember("temp"));
    // A deleted member reads as unset, which is a different kind from undefined.
    EXPECT_EQ(RValue_GetKind(Get(s, "temp").get()), VALUE_UNSET);
    // Deleting a name that does not exist counts as success, even in strict mode.
    EXPECT_TRUE(Delete(s, "never_there", true));

    EXPECT_FALSE(Delete(s, "kept", false));
    EXPECT_TRUE(s.v.pObj->HasMember("kept"));
    // The strict refusal raises an error where the other one returned false, and the member keeps
    // its value in both cases.
    EXPECT_EQ(ReportedError([&] { Delete(s, "kept", true); }),
              "Trying to delete a non-configurable variable in a strict mode script.");
    EXPECT_EQ(Get(s, "kept").v.real, 2.0);
}

TEST_F(StructRuntime, AccessorPairsRunTheirGetterAndSetter)
{
    TestValue getter = FunctionValue(&ReturnSelfCount);
    TestValue setter = FunctionValue(&RecordSet, 1);
    TestValue s = NewStruct();
    // "@@NewProperty@@" takes the setter first, then the getter.
    SetMember(s, "both", CallBuiltin("@@NewProperty@@", {setter, getter}));
    SetMember(s, "writeOnly", CallBuiltin("@@NewProperty@@", {setter, Undefined()}));
    SetMember(s, "readOnly", CallBuiltin("@@NewProperty@@", {Undefined(), getter}));

    // FindMemberByName returns the stored pair itself, whereas Get runs the getter, so the pair's
    // kind can only be checked this way.
    const RValue* pair = s.v.pObj->FindMemberByName("both");
    EXPECT_EQ(pair->pObj->m_objectKind, OBJECT_KIND_ACCESSOR_PAIR);
    EXPECT_EQ(RValue_GetKind(JS_AccessorGetter(pair)), VALUE_ACCESSOR);
    EXPECT_EQ(Get(s, "both").v.real, 7.0);
    // A read without a getter gives undefined rather than unset, so the member still differs from
    // an absent one.
    EXPECT_EQ(RValue_GetKind(Get(s, "writeOnly").get()), VALUE_UNDEFINED);

    // The 9 goes to the setter and is not stored in the member, so the next read still gives the
    // getter's 7.
    JS_Put(s.v.pObj, Num(9).get(), "both", true);
    EXPECT_EQ(g_lastSet.v.real, 9.0);
    EXPECT_EQ(Get(s, "both").v.real, 7.0);
    // A pair without a setter is treated like a read-only member: it cannot be put, and a strict
    // put raises the same error.
    EXPECT_FALSE(JS_CanPut(s.v.pObj, "readOnly"));
    EXPECT_EQ(ReportedError([&] { JS_Put(s.v.pObj, Num(1).get(), "readOnly", true); }), "NoMessage");
}

TEST_F(StructRuntime, InstanceofWalksThePrototypeChainOfTheValue)
{
    TestValue function = FunctionValue(&ReturnSelfCount);
    TestValue prototype = NewStruct();
    // Slot 0 of a function holds the prototype object that instanceof looks for in the chain of
    // the tested value.
    RValue* member0 = function.v.pObj->GetMemberSlot(0);
    RValue_Assign(member0, prototype.get());

    TestValue instance = NewStruct();
    // Chained by hand, so the walk meets the prototype at the first step. A plain struct goes to
    // the Object prototype and ends there without a match.
    instance.v.pObj->m_pPrototype = prototype.v.pObj;
    EXPECT_EQ(CallBuiltin("@@instanceof@@", {function, instance}).v.real, 1.0);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("@@instanceof@@", {function, NewStruct()}).get()), VALUE_BOOL);
    EXPECT_EQ(CallBuiltin("@@instanceof@@", {function, NewStruct()}).v.real, 0.0);
    // The function is the first argument and the tested value the second, the reverse of the
    // script operator. A value that is no object gives false, not an error.
    EXPECT_EQ(CallBuiltin("@@instanceof@@", {function, Num(1)}).v.real, 0.0);

    EXPECT_EQ(ReportedError([] { CallBuiltin("@@instanceof@@", {Num(1), NewStruct()}); }),
              "Trying to look for instances of something which isn't an object");
    EXPECT_EQ(ReportedError([] { CallBuiltin("@@instanceof@@", {NewStruct(), NewStruct()}); }),
              "Trying to find instances of something which isn't a function (2)");
    // A CScriptRef with nothing set in it is refused with text (1), while the plain struct above
    // got text (2).
    TestValue bare = Object(new CScriptRef());
    EXPECT_EQ(ReportedError([&] { CallBuiltin("@@instanceof@@", {bare, NewStruct()}); }),
              "Trying to find instances of something which isn't a function (1)");
    // Slot 0 is not filled here, in contrast to the function above, and that is what leads to this
    // error.
    TestValue noPrototype = FunctionValue(&ReturnSelfCount);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("@@instanceof@@", {noPrototype, NewStruct()}); }),
              "Left-hand side of instanceof is not an object");
    EXPECT_NE(ReportedError([&] { CallBuiltin("@@instanceof@@", {function, Unset()}); })
                  .find("lhs of instanceof does not exist"),
              std::string::npos);
    // The flag is global, so one left set by the errors above would still be seen by later code.
    EXPECT_FALSE(g_JSExceptionPending);
}

TEST_F(StructRuntime, NewTSLObjectRunsTheConstructorOnAnObjectChainedToItsStatics)
{
    ZqObjectBase* parentStatics = Code_NewStaticStruct();
    parentStatics->SetMemberReal("kind", 3, kAll);
    ZqObjectBase* childStatics = Code_NewStaticStruct();
    EXPECT_EQ(childStatics->m_pPrototype, g_pObjectPrototype);
    // A new static struct starts out chained to the Object prototype. Redirecting the child gives
    // the chain under test: made object, childStatics, parentStatics, Object prototype.
    childStatics->m_pPrototype = parentStatics;
    CScriptRef* child = NewConstructor(childStatics);

    // The constructor comes first and the remaining arguments go to it, so SetHp sees 25 as its
    // argument 0.
    TestValue made = CallBuiltin("@@NewTSLObject@@", {Object(child), Num(25)});
    ASSERT_EQ(RValue_GetKind(made.get()), VALUE_OBJECT);
    ZqObjectBase* object = made.v.pObj;
    EXPECT_EQ(object->m_pPrototype, childStatics);
    // The constructor also stays bound to the object it has just made.
    EXPECT_EQ(child->m_boundSelf.pObj, object);
    EXPECT_EQ(Get(made, "hp").v.real, 25.0);
    EXPECT_EQ(Get(made, "kind").v.real, 3.0);
    // JS_HasProperty follows the prototype chain: kind lives two steps up, in parentStatics.
    EXPECT_TRUE(JS_HasProperty(object, "kind"));
    EXPECT_FALSE(JS_HasProperty(object, "missing"));
    // The statics chain ends in the Object prototype, so the struct has a text.
    EXPECT_EQ(Text(made), "{ hp : 25 }");

    CScriptRef* plain = NewConstructor(childStatics);
    plain->m_flags &= ~OBJECT_FLAG_CONSTRUCTOR;
    EXPECT_EQ(ReportedError([&] { CallBuiltin("@@NewTSLObject@@", {Object(plain)}); }),
              "target function for 'new' must be a constructor");
    EXPECT_EQ(ReportedError([] { CallBuiltin("@@NewTSLObject@@", {Num(5)}); }),
              "Trying to construct something that isn't a function");
    EXPECT_NE(ReportedError([] { CallBuiltin("@@NewTSLObject@@", {Unset()}); })
                  .find("Trying to find a constructor which does not exist"),
              std::string::npos);
}

TEST_F(StructRuntime, CopyStaticChainsAConstructorsStaticsToItsParents)
{
    CCode parentCode(7777, 0);
    // The builtin is given 7777, while the static struct is looked up under 107777, which is 7777
    // + 100000. Change both numbers together.
    ZqObjectBase* parentStatics = VM_GetStaticStruct(107777);
    ASSERT_NE(parentStatics, nullptr);
    parentStatics->SetMemberReal("level", 4, kAll);
    ZqObjectBase* childStatics = Code_NewStaticStruct();
    TestValue self = NewStruct();
    self.v.pObj->m_pPrototype = childStatics;

    // The builtin works on self's prototype: childStatics, not self, is chained to the parent's
    // statics, and self then finds level two steps up.
    CallBuiltin("@@CopyStatic@@", {Num(7777)}, self.v.pObj);
    EXPECT_EQ(childStatics->m_pPrototype, parentStatics);
    EXPECT_EQ(Get(self, "level").v.real, 4.0);
    // Static structs are global state, so clearing them keeps the parent made here out of later
    // tests.
    VM_ClearStaticStructs();
}

TEST_F(StructRuntime, NewConstructsThroughTheConstructHook)
{
    // The third argument gives the function its construct hook. The same function without it is
    // refused below, and the object made is a plain struct on the Object prototype.
    TestValue made = CallBuiltin("@@new@@", {FunctionValue(&ReturnSelfCount, 0, true)});
    ASSERT_EQ(RValue_GetKind(made.get()), VALUE_OBJECT);
    EXPECT_EQ(made.v.pObj->m_pPrototype, g_pObjectPrototype);
    EXPECT_EQ(ReportedError([] { CallBuiltin("@@new@@", {FunctionValue(&ReturnSelfCount)}); }),
              "Trying to construct something that does not have a constructor");
    EXPECT_EQ(ReportedError([] { CallBuiltin("@@new@@", {NewStruct()}); }),
              "Trying to construct something that isn't a function");
    EXPECT_EQ(ReportedError([] { CallBuiltin("@@new@@", {Num(1)}); }),
              "Trying to construct something which isn't an object");
}

TEST_F(StructRuntime, StructAndArrayLiterals)
{
    // The arguments alternate between member name and value.
    TestValue s = CallBuiltin("@@NewObject@@", {Str("x"), Num(1), Str("name"), Str("kesh")});
    EXPECT_EQ(Get(s, "x").v.real, 1.0);
    EXPECT_EQ(s.v.pObj->FindMemberByName("name")->flags, kAll);
    EXPECT_STREQ(RValue_GetStringText(Get(s, "name").get()), "kesh");

    TestValue a = CallBuiltin("@@NewTSLArray@@", {Num(1), Str("b"), Num(3)});
    ASSERT_EQ(RValue_GetKind(a.get()), VALUE_ARRAY);
    EXPECT_EQ(a.v.pArray->Length(), 3);
    EXPECT_EQ(a.v.pArray->m_pOwner, nullptr);
    EXPECT_EQ(Text(a), "[ 1,\"b\",3 ]");
    EXPECT_EQ(CallBuiltin("@@NewTSLArray@@", {}).v.pArray->Length(), 0);

    EXPECT_EQ(RValue_GetKind(CallBuiltin("@@Null@@", {}).get()), VALUE_NULL);
    // A null object has the kind of an object and a null pointer, unlike "@@Null@@", which has a
    // kind of its own. Code that sees VALUE_OBJECT must still check pObj.
    TestValue nullObject = CallBuiltin("@@NullObject@@", {});
    EXPECT_EQ(RValue_GetKind(nullObject.get()), VALUE_OBJECT);
    EXPECT_EQ(nullObject.v.pObj, nullptr);
    EXPECT_STREQ(RValue_GetStringText(CallBuiltin("@@typeof@@", {s}).get()), "object");
}

TEST_F(StructRuntime, ArgumentsObjectHoldsTheArgumentsByIndex)
{
    // The function declares 3 parameters but gets 2 arguments. Length is therefore 2 while 3
    // elements exist: index 2 reads as undefined and index 3, past them all, as unset.
    TestValue method = FunctionValue(&ReturnSelfCount, 3);
    RValue args[2] = {Num(10).v, Num(20).v};
    TestValue arguments;
    JS_CreateArguments(&arguments.v, method.v.pObj, 2, args, false);
    ZqObjectBase* object = arguments.v.pObj;
    EXPECT_STREQ(object->m_pClassName, "Arguments");
    EXPECT_EQ(Get(arguments, "length").v.real, 2.0);
    EXPECT_EQ(Get(arguments, "1").v.real, 20.0);
    EXPECT_EQ(RValue_GetKind(Get(arguments, "2").get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(Get(arguments, "3").get()), VALUE_UNSET);
    EXPECT_EQ(Get(arguments, "callee").v.pObj, method.v.pObj);
    EXPECT_EQ(JS_ElementsObject(object)->m_variableCount, 3u);

    JS_Put(object, Num(11).get(), "0", true);
    EXPECT_EQ(Get(arguments, "0").v.real, 11.0);
    // Deleting an element in range leaves undefined in its place. Index 7 is past the end and
    // returns false without an error, unlike an unknown name on a plain struct, whose deletion
    // succeeds.
    EXPECT_TRUE(Delete(arguments, "0", true));
    EXPECT_EQ(RValue_GetKind(Get(arguments, "0").get()), VALUE_UNDEFINED);
    EXPECT_FALSE(Delete(arguments, "7", true));
}

TEST_F(StructRuntime, ArrayElementsGrowByHalfWithUndefinedGaps)
{
    ZqObjectBase elements(0, VALUE_UNSET);
    // Writing index 4 into an empty object makes room for exactly 5 elements and fills the gap
    // below with undefined.
    elements.SetArrayElement(4, Num(5).get());
    EXPECT_EQ(elements.m_variableCount, 5u);
    EXPECT_EQ(elements.m_variableCapacity, 5u);
    EXPECT_EQ(RValue_GetKind(&elements.m_pVariables[2]), VALUE_UNDEFINED);
    EXPECT_EQ(elements.m_pVariables[4].flags, MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
    // Index 5 needs a sixth slot, so the capacity grows by half, 5 + 2 = 7, while the count only
    // rises to 6.
    elements.SetArrayElement(5, Str("six").get());
    EXPECT_EQ(elements.m_variableCapacity, 7u);
    EXPECT_EQ(elements.m_variableCount, 6u);
    // Slot 6 is spare room past the count, so it is unset rather than undefined.
    EXPECT_EQ(RValue_GetKind(&elements.m_pVariables[6]), VALUE_UNSET);
}

TEST_F(StructRuntime, MethodCallRunsBuiltinsAndRefusesOtherValues)
{
    TestValue s = NewStruct();
    TestValue result;
    // Method_Call returns 0 when the value could be called and 1 when it could not. The number is
    // refused through that result, without an error.
    EXPECT_EQ(Method_Call(s.v.pObj, &result.v, FunctionValue(&ReturnSelfCount).get(), 0, nullptr), 0);
    EXPECT_EQ(result.v.real, 7.0);
    EXPECT_EQ(Method_Call(s.v.pObj, &result.v, Num(3).get(), 0, nullptr), 1);

    ZqObjectBase* method = nullptr;
    int32_t index = -1;
    // method starts as null, so the next check shows that the call filled it in.
    EXPECT_TRUE(RValue_IsMethodOrFunction(FunctionValue(&ReturnSelfCount).get(), &method, &index));
    EXPECT_NE(method, nullptr);
    EXPECT_FALSE(RValue_IsMethodOrFunction(Str("f").get(), &method, &index));
}

TEST_F(StructRuntime, GetByKeyReadsMembersByTheKeyText)
{
    TestValue s = NewStruct();
    SetMember(s, "k7", Num(4));
    TestValue out;
    EXPECT_TRUE(JS_GetByKey(s.get(), Str("k7").get(), &out.v));
    EXPECT_EQ(out.v.real, 4.0);
    // An absent key and a holder that is no object are both answered with false, and neither
    // raises an error.
    EXPECT_FALSE(JS_GetByKey(s.get(), Str("k8").get(), &out.v));
    EXPECT_FALSE(JS_GetByKey(Num(1).get(), Str("k7").get(), &out.v));
}

TEST_F(StructRuntime, UnhandledExceptionHandlerIsSwappedAndMustBeCallable)
{
    TestValue handler = FunctionValue(&ReturnSelfCount);
    // The builtin installs its argument and returns the handler it replaces. The first answer must
    // be unset, so no handler may be installed before this test runs.
    TestValue previous = CallBuiltin("exception_unhandled_handler", {handler});
    EXPECT_EQ(RValue_GetKind(previous.get()), VALUE_UNSET);
    EXPECT_EQ(g_UnhandledExceptionHandler.pObj, handler.v.pObj);
    EXPECT_EQ(ReportedError([] { CallBuiltin("exception_unhandled_handler", {Str("nope")}); }),
              "argument needs to be callable");
    // Undefined passes the callable check and takes the handler out. Getting the function back
    // here also shows that the refused string did not replace it.
    previous = CallBuiltin("exception_unhandled_handler", {Undefined()});
    EXPECT_EQ(previous.v.pObj, handler.v.pObj);
    EXPECT_EQ(RValue_GetKind(&g_UnhandledExceptionHandler), VALUE_UNDEFINED);
}

TEST_F(StructRuntime, ThrownExceptionStructsLeaveAsNativeExceptionsAndFailReports)
{
    // Declared outside the try block because the catch clause compares the caught object with it.
    TestValue thrown = Num(0);
    try
    {
        RValue exception;
        ZqTSLException_Create(&exception, "boom", "long", "script", 3, nullptr, 0);
        thrown = TestValue(Undefined());
        // thrown takes its own hold on the struct before the local value is destroyed.
        RValue_Assign(&thrown.v, &exception);
        RValue_Destroy(&exception);
        EXPECT_NE(Text(thrown).find("message : \"boom\""), std::string::npos);
        CallBuiltin("@@throw@@", {thrown});
        ADD_FAILURE() << "no exception";
    }
    catch (const ZqTSLException& e)
    {
        // A value thrown by a script is told apart from a runtime error by IsError, and it carries
        // the same struct, not a copy.
        EXPECT_FALSE(e.IsError());
        EXPECT_EQ(e.m_value.pObj, thrown.v.pObj);
    }
    EXPECT_FALSE(g_JSExceptionPending);
    EXPECT_EQ(ReportedError([] { CallBuiltin("$FAIL", {Str("custom failure")}); }), "custom failure");
    // A thrown number is not an exception struct, so it ends up as an error whose message contains
    // the value's text.
    EXPECT_EQ(ReportedError([] { CallBuiltin("@@throw@@", {Num(5)}); }), "Unable to find a handler for exception 5\n");
}

TEST_F(StructRuntime, BuiltinTableListsTheInternalNamesInOrder)
{
    // The positions are pinned as well as the names, so adding or moving a builtin means updating
    // these numbers.
    ASSERT_EQ(g_JSInternalBuiltinCount, 27);
    EXPECT_STREQ(g_JSInternalBuiltins[0].name, "@@NewTSLObject@@");
    EXPECT_STREQ(g_JSInternalBuiltins[10].name, "@@try_hook@@");
    EXPECT_EQ(g_JSInternalBuiltins[10].argumentCount, 2);
    EXPECT_STREQ(g_JSInternalBuiltins[26].name, "testFailed");
}

/*
 * Calls the script builtins for struct members, globals and instance variables by name and checks
 * what scripts would see from them. The struct tests build their targets with NewStruct, change
 * them through one builtin and read them back through another, so a setter and a getter have to
 * agree on the same storage. The clone test compares pointers as well as values, because sharing
 * and cycles show only there. VariableGlobals adds what globals and instances need: the builtin
 * variable table, the global object and entries in the instance id table, which it takes down in
 * the reverse order.
 */
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/Variable_Global.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/library/ScriptCallback.h"
#include "tests/runner/EventTestWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
TestValue NewStruct()
{
    TestValue value;
    JS_NewObject(&value.v);
    return value;
}

// The texts are copied into std::string, so the result stays valid when the array was only a
// temporary in the caller's expression. The value must hold an array, since its pArray is used
// unchecked, and the order is the array's own.
std::vector<std::string> Names(const TestValue& array)
{
    std::vector<std::string> names;
    RefDynamicArrayOfRValue* a = array->pArray;
    for (int32_t i = 0; i < a->Length(); ++i)
        names.emplace_back(RValue_GetStringText(a->ElementAt(i)));
    return names;
}

// Gives MethodBoundTo something to wrap. The tests that use it look at the binding and not at a
// result.
void NoOp(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}

// A method value bound to the object.
TestValue MethodBoundTo(ZqObjectBase* object)
{
    CScriptRef* method = JS_NewBuiltinFunction(NoOp, 0, false);
    // Pointer and kind are set together: the kind is what marks the bound self as an object.
    method->m_boundSelf.pObj = object;
    method->m_boundSelf.kind = VALUE_OBJECT;
    return Object(method);
}

class VariableBuiltins : public ::testing::Test
{
protected:
    LibraryTable m_table;
};

TEST_F(VariableBuiltins, StructMembersByName)
{
    TestValue s = NewStruct();
    // Both families of names are used on one struct and must reach the same members: n is written
    // below by variable_struct_set_post and read by struct_get.
    CallBuiltin("struct_set", {s, Str("a"), Num(1)});
    CallBuiltin("variable_struct_set", {s, Str("b"), Str("two")});
    EXPECT_EQ(CallReal("struct_get", {s, Str("a")}), 1);
    EXPECT_EQ(TextOf(CallBuiltin("variable_struct_get", {s, Str("b")})), "two");
    // Reading an absent member gives undefined rather than an error.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("struct_get", {s, Str("never_named_anywhere")}).get()), VALUE_UNDEFINED);
    EXPECT_TRUE(CallBuiltin("struct_exists", {s, Str("a")})->real);
    EXPECT_FALSE(CallBuiltin("variable_struct_exists", {s, Str("c")})->real);

    // Set with a result: the old value (unset for a new member) or the new one.
    TestValue old = CallBuiltin("variable_struct_set_post", {s, Str("n"), Num(5)});
    EXPECT_EQ(RValue_GetKind(old.get()), VALUE_UNSET);
    EXPECT_EQ(CallReal("struct_get", {s, Str("n")}), 5);
    // n holds 5 here, so the post form stores 7 and answers 5. The pre form then stores 6 and
    // answers that 6, not the 7 it replaced.
    EXPECT_EQ(CallReal("variable_struct_set_post", {s, Str("n"), Num(7)}), 5);
    EXPECT_EQ(CallReal("variable_struct_set_pre", {s, Str("n"), Num(6)}), 6);
    EXPECT_EQ(CallReal("struct_get", {s, Str("n")}), 6);

    TestValue names = CallBuiltin("struct_get_names", {s});
    // Sorted so that the test does not depend on the order in which the struct lists its members.
    // The names that were only read or asked for above are missing from the list, so a lookup must
    // not create a member.
    std::vector<std::string> sorted = Names(names);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "n"}));
    EXPECT_EQ(CallReal("variable_struct_names_count", {s}), 3);

    // Removing an absent member changes nothing; removing one drops it.
    CallBuiltin("struct_remove", {s, Str("absent_member")});
    EXPECT_EQ(CallReal("struct_names_count", {s}), 3);
    CallBuiltin("variable_struct_remove", {s, Str("a")});
    EXPECT_EQ(CallReal("struct_names_count", {s}), 2);
    EXPECT_FALSE(CallBuiltin("struct_exists", {s, Str("a")})->real);
    // Removing a must leave the other members with their values.
    EXPECT_EQ(CallReal("struct_get", {s, Str("n")}), 6);

    // By hash: the same id the name gets.
    const double hash = CallReal("variable_get_hash", {Str("fresh_member")});
    EXPECT_EQ(hash, Code_Variable_Find_Slot_From_Name("fresh_member"));
    CallBuiltin("struct_set_from_hash", {s, Num(hash), Num(42)});
    EXPECT_EQ(CallReal("struct_get", {s, Str("fresh_member")}), 42);
    EXPECT_EQ(CallReal("struct_get_from_hash", {s, Num(hash)}), 42);

    // The three setters refuse such a name with the same text. The loop shares one expectation, so
    // the streamed name tells which setter failed.
    for (const char* name : {"variable_struct_set", "variable_struct_set_pre", "variable_struct_set_post"})
        EXPECT_EQ(ReportedError([&] { CallBuiltin(name, {s, Str("@@hidden"), Num(1)}); }),
                  "illegal to use internal names (names that start with @@)")
            << name;

    // A missing target: defaults, no error.
    EXPECT_EQ(CallReal("struct_names_count", {Num(-4)}), -1);
    // The count of -1 tells a missing target from an empty struct, which counts 0. The name list
    // is still an array, so a script can loop over it without a test first.
    EXPECT_EQ(CallBuiltin("struct_get_names", {Num(-4)})->pArray->Length(), 0);
    EXPECT_FALSE(CallBuiltin("struct_exists", {Num(-4), Str("a")})->real);
}

TEST_F(VariableBuiltins, StaticStructsBehindConstructedStructs)
{
    // The statics are an ordinary struct, filled before static_set attaches them to a second one.
    TestValue statics = NewStruct();
    CallBuiltin("struct_set", {statics, Str("m"), Num(9)});
    TestValue s = NewStruct();
    CallBuiltin("static_set", {s, statics});
    // Comparing pointers shows that the struct itself was attached, not a copy of it.
    EXPECT_EQ(CallBuiltin("static_get", {s})->pObj, statics->pObj);

    // Members of the static struct exist for the struct and read through it,
    // but are not its own.
    EXPECT_TRUE(CallBuiltin("struct_exists", {s, Str("m")})->real);
    EXPECT_EQ(CallReal("struct_get", {s, Str("m")}), 9);
    // struct_exists and struct_get look through to the static struct, but the count covers own
    // members only: m is found above and the answer here is still 0.
    EXPECT_EQ(CallReal("variable_struct_names_count", {s}), 0);

    EXPECT_EQ(RValue_GetKind(CallBuiltin("static_get", {Num(5)}).get()), VALUE_UNDEFINED);
    // Only that an error is reported matters here; its text is left open.
    EXPECT_NE(ReportedError([&] { CallBuiltin("static_set", {s, Num(3)}); }), "");
}

TEST_F(VariableBuiltins, ForeachVisitsEveryMember)
{
    TestValue s = NewStruct();
    CallBuiltin("struct_set", {s, Str("x1"), Num(1)});
    CallBuiltin("struct_set", {s, Str("x2"), Num(2)});
    CallBuiltin("struct_set", {s, Str("x3"), Num(3)});
    std::vector<std::string> seen;
    // The lambda holds seen and s by reference, so both have to outlive the struct_foreach call.
    TestValue visit = Callback(
        [&](RValue&, int argc, RValue* args)
        {
            // A failed ASSERT leaves only this lambda, not the test. The visit is then not
            // recorded, and the size check after the walk stops the test before it indexes seen.
            ASSERT_EQ(argc, 2);
            // Arguments are the name and then the value, giving "x1=1". The text is copied before
            // the removal below.
            seen.push_back(std::string(RValue_GetStringText(&args[0])) + "=" + TextOf(&args[1]));
            // Removing members while the walk goes on is safe.
            CallBuiltin("struct_remove", {s, Str("x3")});
        });
    CallBuiltin("struct_foreach", {s, visit});
    std::sort(seen.begin(), seen.end());
    // The first visit removes x3, so whether x3 is seen depends on the order of the walk: two or
    // three entries are both right. After sorting, "x3=3" can only come last, which keeps the
    // first two places fixed.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "x1=1");
    EXPECT_EQ(seen[1], "x2=2");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("struct_foreach", {Num(1), visit}); }),
              "struct_foreach :: argument 0 should be of type struct");
}

TEST_F(VariableBuiltins, CloneKeepsCyclesAndSharing)
{
    // Arrays the collector owns: the structs keep referring to them.
    TestValue s = NewStruct();
    TestValue inner = CallBuiltin("array_create", {Num(2), Num(1)});
    // All three slots are filled with inner and the last is then overwritten with a string. Slots
    // 0 and 1 are left to show sharing, slot 2 to show how strings are copied.
    TestValue list = CallBuiltin("array_create", {Num(3), inner});
    CallBuiltin("array_set", {list, Num(2), Str("text")});
    // The struct now contains itself, so a clone that did not remember what it had already copied
    // would never finish.
    CallBuiltin("struct_set", {s, Str("self_ref"), s});
    CallBuiltin("struct_set", {s, Str("list"), list});
    CallBuiltin("struct_set", {s, Str("bound"), MethodBoundTo(s->pObj)});
    TestValue elsewhere = NewStruct();
    CallBuiltin("struct_set", {s, Str("foreign"), MethodBoundTo(elsewhere->pObj)});

    TestValue copy = CallBuiltin("variable_clone", {s});
    ASSERT_EQ(RValue_GetKind(copy.get()), VALUE_OBJECT);
    // Fatal, because the checks below compare against copy and would mean nothing if it were the
    // source.
    ASSERT_NE(copy->pObj, s->pObj);
    // The cycle closes on the copy.
    EXPECT_EQ(CallBuiltin("struct_get", {copy, Str("self_ref")})->pObj, copy->pObj);
    // Arrays are copied once and stay shared within the copy.
    TestValue copiedList = CallBuiltin("struct_get", {copy, Str("list")});
    ASSERT_NE(copiedList->pArray, list->pArray);
    EXPECT_NE(copiedList->pArray->ElementAt(0)->pArray, inner->pArray);
    // The copy has one new inner array in both slots. Copying each slot on its own would give two
    // arrays with equal contents and lose the sharing.
    EXPECT_EQ(copiedList->pArray->ElementAt(0)->pArray, copiedList->pArray->ElementAt(1)->pArray);
    EXPECT_EQ(TextOf(copiedList->pArray->ElementAt(2)), "text");
    // Same text but a different string object, so strings are copied too.
    EXPECT_NE(copiedList->pArray->ElementAt(2)->pRefString, list->pArray->ElementAt(2)->pRefString);
    // Methods bound to the source are bound to the copy; others stay.
    TestValue bound = CallBuiltin("struct_get", {copy, Str("bound")});
    // The cast holds because MethodBoundTo stored a CScriptRef in this member.
    EXPECT_EQ(static_cast<CScriptRef*>(bound->pObj)->m_boundSelf.pObj, copy->pObj);
    TestValue foreign = CallBuiltin("struct_get", {copy, Str("foreign")});
    // elsewhere is reached only through the method's binding, which does not make it part of what
    // is cloned.
    EXPECT_EQ(static_cast<CScriptRef*>(foreign->pObj)->m_boundSelf.pObj, elsewhere->pObj);

    // Depth 1: the struct is new, its arrays are the source's.
    TestValue shallow = CallBuiltin("variable_clone", {s, Num(1)});
    EXPECT_NE(shallow->pObj, s->pObj);
    // The one level is spent on the struct itself, so list is still the very same array.
    EXPECT_EQ(CallBuiltin("struct_get", {shallow, Str("list")})->pArray, list->pArray);
    // Depth 0 (and below): the value itself.
    EXPECT_EQ(CallBuiltin("variable_clone", {s, Num(-3)})->pObj, s->pObj);

    EXPECT_EQ(CallReal("variable_clone", {Num(2.5)}), 2.5);
    EXPECT_EQ(ReportedError([] { CallBuiltin("variable_clone", {Unset()}); }), "STRING argument is unset");
}

// Set-up goes from the base world to the builtin variables to the global object, and TearDown
// undoes it in reverse.
class VariableGlobals : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        Variable_BuiltIn_Init();
        Variable_Global_CreateObject(1, 1);
    }
    void TearDown() override
    {
        // The instance test enters its instances in the id table by hand, so they are taken out by
        // hand before the base class tears down its world. Without instances the loop does
        // nothing.
        for (CInstance* instance : m_instances)
            Instance_IdTable().Delete(instance->m_id, instance);
        Variable_Global_Release();
        Variable_BuiltIn_Free();
        EventTestWorld::TearDown();
    }

    LibraryTable m_table;
};

TEST_F(VariableGlobals, GlobalsByName)
{
    // Asked before the first set, so the later true comes from that set.
    EXPECT_FALSE(CallBuiltin("variable_global_exists", {Str("score_total")})->real);
    CallBuiltin("variable_global_set", {Str("score_total"), Num(12)});
    EXPECT_TRUE(CallBuiltin("variable_global_exists", {Str("score_total")})->real);
    EXPECT_EQ(CallReal("variable_global_get", {Str("score_total")}), 12);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("variable_global_get", {Str("not_a_global_yet")}).get()), VALUE_UNDEFINED);

    // A per-instance builtin is no global; a global builtin reads its getter.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("variable_global_get", {Str("x")}).get()), VALUE_UNDEFINED);
    CallBuiltin("variable_global_set", {Str("x"), Num(3)});
    // The set of x above is dropped without an error: it does not create a global of that name.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("variable_global_get", {Str("x")}).get()), VALUE_UNDEFINED);
    TestValue room;
    // The expected value comes straight from the builtin's getter, so the test needs no fixed room
    // number.
    ASSERT_TRUE(Variable_BuiltIn_Get(Variable_GlobalObject(), Variable_BuiltIn_Find("room"), 0, &room.v));
    EXPECT_TRUE(SameValue(CallBuiltin("variable_global_get", {Str("room")}).get(), room.get()));
}

TEST_F(VariableGlobals, InstanceVariablesByObjectAndId)
{
    const int32_t object = AddObject();
    PrepareEvents();
    CInstance* first = AddInstance(object);
    CInstance* second = AddInstance(object);
    // The calls below that pass m_id as a number depend on these entries.
    for (CInstance* instance : {first, second})
        Instance_IdTable().Insert(instance->m_id, instance);
    EXPECT_FALSE(CallBuiltin("variable_instance_exists", {Num(object), Str("hp")})->real);

    // Set on the second instance; the object index asks all of them.
    CallBuiltin("variable_instance_set", {Object(second), Str("hp"), Num(30)});
    // One instance with the variable is enough for the object index, though the first instance,
    // asked by its own id, has none.
    EXPECT_TRUE(CallBuiltin("variable_instance_exists", {Num(object), Str("hp")})->real);
    EXPECT_FALSE(CallBuiltin("variable_instance_exists", {Num(first->m_id), Str("hp")})->real);
    EXPECT_EQ(CallReal("variable_instance_get", {Num(second->m_id), Str("hp")}), 30);
    // Only hp is counted; builtin variables such as x are not in the count or the names.
    EXPECT_EQ(CallReal("variable_instance_names_count", {Num(second->m_id)}), 1);
    EXPECT_EQ(Names(CallBuiltin("variable_instance_get_names", {Num(second->m_id)})),
              std::vector<std::string>{"hp"});

    // A deactivated instance does not count.
    second->m_instanceFlags |= INSTANCE_DEACTIVATED;
    // hp is still stored on the second instance, but the only holder is now skipped, so the object
    // has no match.
    EXPECT_FALSE(CallBuiltin("variable_instance_exists", {Num(object), Str("hp")})->real);
    second->m_instanceFlags &= ~INSTANCE_DEACTIVATED;

    // Builtin variables go through their setters and getters.
    CallBuiltin("variable_instance_set", {Num(first->m_id), Str("x"), Num(17)});
    EXPECT_EQ(CallReal("variable_instance_get", {Num(first->m_id), Str("x")}), 17);
    // An id and an object value must lead to the same instance.
    EXPECT_EQ(CallReal("variable_instance_get", {Object(first), Str("x")}), 17);

    // No such instance: nothing happens.
    CallBuiltin("variable_instance_set", {Num(999999), Str("hp"), Num(1)});
    EXPECT_EQ(CallReal("variable_instance_names_count", {Num(999999)}), -1);
}
} // namespace

// The expression layer of the game code in the demo game's running first
// room: values on the runtime's operators, variables of every holder,
// elements written as their statement, calls with any number of arguments,
// member calls, with-loops, statics at entry, and struct and array literals
// made by the runtime's literal builtins.
#include "game/Module/GameAssets.h"
#include "game/Module/GameLayer.h"
#include "game/enemies/Enemies_Code.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/StaticStruct.h"
#include "tests/game/DemoRoom.h"
#include "tests/runtime/BytecodeBlock.h"
#include "tests/support/RegisteredBuiltin.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A namespace-scope constant, so one GameString serves the literals of every test below.
const GameString kPunch("punch");

// Runs body as a native script function of the code entry at code (its
// frame, statics and name), with self and other as given; the body's value
// is the result. Errors come back as their message and innermost trace line.
struct Outcome
{
    ScopedValue result;
    // Stays empty when the body finishes. RunLayer writes it only on an error and does not clear
    // it, so an Outcome used for a second run keeps the text of an earlier failure.
    std::string error;
    // The first entry of the error's stack trace, which names the code entry and the line last set
    // with f.Line, or empty if the error has no trace.
    std::string where;
};

using Body = std::function<GameValue(GameFunction&)>;
// Carries the body into RunBody, whose fixed native signature has no room for a callable. It is
// set only while RunLayer runs, and a nested RunLayer would leave it null on its way out.
Body* s_body = nullptr;

RValue* RunBody(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    // Whatever the body is, it runs under this one code entry. The constructors of the struct
    // literals are therefore kept in this entry's statics, and traces name
    // tsl_Object_o_enemy00a_Other_11.
    GameFunction f(CODE_Object_o_enemy00a_Other_11, self, other, result, argc, argv);
    return f.Return((*s_body)(f));
}

// Takes the body by value, so the address put in s_body stays good for the whole call. The same
// object serves as self and other. A ZqTSLException ends here as text in out, so a test has to
// check out.error before it trusts out.result.
void RunLayer(Outcome& out, ZqObjectBase* self, Body body, std::vector<RValue*> args = {})
{
    s_body = &body;
    try {
        RunBody(self, self, &out.result.value, static_cast<int>(args.size()), args.data());
    } catch (const ZqTSLException& e) {
        out.error = e.Message();
        out.where = e.StackTrace().empty() ? "" : e.StackTrace().front();
    }
    s_body = nullptr;
}

std::string Text(const RValue* v)
{
    RValue text = CallRegistered("string", nullptr, nullptr, {*v});
    std::string s = RValue_GetStringText(&text);
    RValue_Free(&text);
    return s;
}

std::vector<std::string> MemberNames(const RValue* object)
{
    RValue names = CallRegistered("variable_struct_get_names", nullptr, nullptr, {*object});
    std::vector<std::string> out;
    // The kind is tested before pArray is touched, so a result that is no array gives an empty
    // list. The names are copied into std::string, which lets the array be freed afterwards.
    for (int32_t i = 0; RValue_GetKind(&names) == VALUE_ARRAY && i < names.pArray->Length(); ++i)
        out.push_back(RValue_GetStringText(names.pArray->ElementAt(i)));
    RValue_Free(&names);
    // Sorted, so that two structs whose members were added in different orders still give equal
    // lists.
    std::sort(out.begin(), out.end());
    return out;
}

// The same value as the game sees it: numbers and strings by the runtime's
// equality, arrays element by element, structs member by member, methods as
// the very same method.
::testing::AssertionResult SameValue(const RValue* a, const RValue* b, const std::string& path = "value")
{
    // Kinds have to match exactly before any value is compared, so a boolean 1 and a real 1 count
    // as different. The recursion keeps no record of visited objects, so the values compared must
    // not contain themselves.
    const uint32_t kind = RValue_GetKind(a);
    if (kind != RValue_GetKind(b))
        return ::testing::AssertionFailure() << path << ": kinds " << kind << " and " << RValue_GetKind(b);
    if (kind == VALUE_ARRAY) {
        if (a->pArray->Length() != b->pArray->Length())
            return ::testing::AssertionFailure() << path << ": lengths differ";
        // The path grows with each level, so a mismatch deep inside is reported by its place, such
        // as value.time[1][0].
        for (int32_t i = 0; i < a->pArray->Length(); ++i)
            if (auto r = SameValue(a->pArray->ElementAt(i), b->pArray->ElementAt(i), path + "[" + std::to_string(i) + "]");
                !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    // A method is an object too, so this test has to come before the struct branch, which would
    // otherwise compare it by its members.
    if (kind == VALUE_OBJECT && a->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF)
        return a->pObj == b->pObj ? ::testing::AssertionSuccess()
                                  : ::testing::AssertionFailure() << path << ": different methods";
    if (kind == VALUE_OBJECT) {
        // The name lists are compared first, so the lookups below ask both structs only for names
        // that both of them listed.
        const std::vector<std::string> names = MemberNames(a);
        if (names != MemberNames(b))
            return ::testing::AssertionFailure() << path << ": members differ";
        for (const std::string& name : names)
            if (auto r = SameValue(a->pObj->FindMemberByName(name.c_str()), b->pObj->FindMemberByName(name.c_str()),
                                   path + "." + name);
                !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    return RValue_Equal(a, b) ? ::testing::AssertionSuccess()
                              : ::testing::AssertionFailure() << path << ": " << Text(a) << " and " << Text(b);
}

class GameLayerTest : public DemoRoomTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to bring up the running room before anything can be spawned in it.
        DemoRoomTest::SetUp();
        m_character = Spawn(OBJ_o_enemy00a, 100, 90);
        ASSERT_NE(m_character, nullptr);
    }

    // Set anew by each SetUp. A test that restarts the game gets a different instance here, and
    // pointers copied from it before the restart no longer count.
    CInstance* m_character = nullptr;
};

// The animation entry of a punch with its update method and a nested entry:
// {event: 2, image: [12, 13, 12], time: [8, [16, 22]], update: <method>,
//  next: {name: "punch", frames: []}}.
GameValue PunchLiteral(GameFunction& f)
{
    // Reads the update method from the global punch_update, so a test has to store it there before
    // it runs this body. The nested struct sits under b, and its empty array under count.
    return f.Struct(g_var____struct___21, CODE_Script____struct___21_tsl_Object_o_enemy00a_Other_11,
                    {{g_var_event, 2},
                     {g_var_image, f.Array(12, 13, 12)},
                     {g_var_time, f.Array(8, f.Array(16, 22))},
                     {g_var_update, global[g_var_punch_update]},
                     {g_var_b, f.Struct(g_var____struct___22, CODE_Script____struct___22_tsl_Object_o_enemy00a_Other_11,
                                        {{g_var_name, kPunch}, {g_var_count, f.Array()}})}});
}

TEST_F(GameLayerTest, AStructLiteralEqualsTheSameLiteralBuiltByBytecode)
{
    Outcome method;
    RunLayer(method, m_character, [](GameFunction& f) {
        // The method is made once and kept in a global, because SameValue accepts methods only
        // when they are the same object. The layer's literal and the bytecode both read this one.
        global[g_var_punch_update] = f.Method(CODE_Script_punch_update_tsl_Object_o_enemy00a_Other_10);
        return GameValue();
    });
    Outcome made;
    // PunchLiteral itself is the body: its signature already fits Body.
    RunLayer(made, m_character, PunchLiteral);
    ASSERT_EQ(made.error, "");

    // The same literal as bytecode writes it: pairs of name and value
    // through @@NewObject@@, arrays through @@NewTSLArray@@.
    BytecodeBlock block("call.i @@NewTSLArray@@ #0\n"
                        "push.s \"count\"\nconv.s.v\n"
                        "push.s \"punch\"\nconv.s.v\npush.s \"name\"\nconv.s.v\n"
                        "call.i @@NewObject@@ #4\n"
                        "push.s \"b\"\nconv.s.v\n"
                        "push.v $punch_update$ #-5\npush.s \"update\"\nconv.s.v\n"
                        "push.d 22\nconv.d.v\npush.d 16\nconv.d.v\ncall.i @@NewTSLArray@@ #2\n"
                        "push.d 8\nconv.d.v\ncall.i @@NewTSLArray@@ #2\npush.s \"time\"\nconv.s.v\n"
                        "push.d 12\nconv.d.v\npush.d 13\nconv.d.v\npush.d 12\nconv.d.v\ncall.i @@NewTSLArray@@ #3\n"
                        "push.s \"image\"\nconv.s.v\n"
                        "push.d 2\nconv.d.v\npush.s \"event\"\nconv.s.v\n"
                        "call.i @@NewObject@@ #10\nret.v");
    // The block pushes arguments last first. For time it pushes 22 and 16 and makes [16, 22], then
    // pushes 8 on top and makes [8, [16, 22]]. The counts given to @@NewObject@@ cover names and
    // values together: 4 for the two members of the inner struct, 10 for the five of the outer.
    RValue expected = block.Run();
    ASSERT_EQ(RValue_GetKind(&expected), VALUE_OBJECT);
    EXPECT_TRUE(SameValue(&made.result.value, &expected));
    // SameValue sorts member names and so ignores their order; the printed text is a second check
    // on the whole value as the runtime shows it.
    EXPECT_EQ(Text(&made.result.value), Text(&expected));
    // Unlike the Outcome's result, this is a plain RValue and has to be freed by hand, after its
    // last use above.
    RValue_Free(&expected);

    // Made by the literal's own constructor, kept unbound in the event's
    // statics under its name; the struct takes the constructor's statics as
    // its prototype.
    ZqObjectBase* statics = VM_GetStaticStruct(g_CodeSlots[CODE_Object_o_enemy00a_Other_11].id);
    ASSERT_NE(statics, nullptr);
    const RValue* constructor = statics->FindMemberById(g_var____struct___21.id);
    ASSERT_NE(constructor, nullptr);
    // The cast to CScriptRef below is valid only for a method value, so this check has to stop the
    // test first.
    ASSERT_TRUE(JS_IsMethodValue(constructor));
    auto* ref = static_cast<CScriptRef*>(constructor->pObj);
    EXPECT_EQ(ref->m_pNativeEntry, &tsl_Script____struct___21_tsl_Object_o_enemy00a_Other_11);
    EXPECT_NE(ref->m_flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
    EXPECT_EQ(made.result.value.pObj->m_pPrototype,
              VM_GetStaticStruct(g_CodeSlots[CODE_Script____struct___21_tsl_Object_o_enemy00a_Other_11].id));
    // A second literal reuses the kept constructor.
    Outcome again;
    // This run enters the same code entry again, so it meets the statics that the first run left
    // behind.
    RunLayer(again, m_character, PunchLiteral);
    EXPECT_EQ(statics->FindMemberById(g_var____struct___21.id)->pObj, ref);
    EXPECT_TRUE(SameValue(&again.result.value, &made.result.value));
    // Only the constructor is shared. Each evaluation of the literal gives a new struct, so a
    // change to one does not show in the other.
    EXPECT_NE(again.result.value.pObj, made.result.value.pObj);
}

TEST_F(GameLayerTest, ValuesFollowTheRuntimesRules)
{
    // The cases capture this by reference, so it is declared before the table and lives until the
    // loop is done.
    const GameString text("hp ");
    const struct
    {
        const char* name;
        Body body;
        const char* expected; // the result's text
    } cases[] = {
        {"sum", [](GameFunction&) { return GameValue(1.5) + 2; }, "3.50"},
        {"text and number", [&](GameFunction&) { return GameValue(text) + GameValue(text); }, "hp hp "},
        {"within the epsilon is equal", [](GameFunction&) { return GameValue(GameValue(1) == 1 + 1e-7); }, "1"},
        {"and not less", [](GameFunction&) { return GameValue(GameValue(1) < 1 + 1e-7); }, "0"},
        {"beyond it is less", [](GameFunction&) { return GameValue(GameValue(1) < 1 + 1e-4); }, "1"},
        {"unordered is never less", [](GameFunction&) { return GameValue(GameValue() < 1); }, "0"},
        {"nor more", [](GameFunction&) { return GameValue(GameValue() >= 1); }, "0"},
        {"but unequal", [](GameFunction&) { return GameValue(GameValue() != 1); }, "1"},
        {"remainder keeps the left sign", [](GameFunction&) { return GameValue(-7) % 3; }, "-1"},
        {"truth above a half", [](GameFunction&) { return GameValue(static_cast<bool>(GameValue(0.6))); }, "1"},
        {"a comparison is a boolean", [](GameFunction&) { return GameValue(GameValue(2) > 1); }, "1"},
        // Variables take part as they are, numbers inline, the rest as values.
        {"text variables", [&](GameFunction& f) { f.me[g_var_name] = text; return f.me[g_var_name] + f.me[g_var_name]; },
         "hp hp "},
        {"a constant left of a variable", [](GameFunction& f) { f.me[g_var_hp] = 1; return 3 - f.me[g_var_hp]; }, "2"},
        {"variables within the epsilon",
         [](GameFunction& f) {
             // 1 and 1 + 1e-7 lie within the epsilon, so they are equal and neither is less than
             // the other. The last term puts the constant on the left, to cover that form of the
             // operator as well.
             f.me[g_var_hp] = 1;
             f.me[g_var_ap] = 1 + 1e-7;
             return GameValue(f.me[g_var_hp] == f.me[g_var_ap] && !(f.me[g_var_hp] < f.me[g_var_ap]) && 2 > f.me[g_var_ap]);
         },
         "1"},
        {"an undefined variable is unordered",
         [](GameFunction& f) {
             // Both negated comparisons have to be false for the result to be true, once with the
             // variable on the left and once on the right. A plain negation of the opposite
             // comparison would fail here.
             f.me[g_var_hp] = GameValue();
             return GameValue(!(f.me[g_var_hp] < 1) && !(1 <= f.me[g_var_hp]) && f.me[g_var_hp] != 1);
         },
         "1"},
        {"builtin and own variables",
         [](GameFunction& f) {
             // One builtin variable and one own variable in a single expression: (10 - 4) / 4 is
             // 1.5, and adding -4 gives -2.5.
             f.me[g_var_x] = 10;
             f.me[g_var_hp] = 4;
             return (f.me[g_var_x] - f.me[g_var_hp]) / f.me[g_var_hp] + -f.me[g_var_hp];
         },
         "-2.50"},
        {"truth of a variable", [](GameFunction& f) { f.me[g_var_hp] = 0.4; return GameValue(static_cast<bool>(f.me[g_var_hp])); },
         "0"},
    };
    // The cases share one character and run in order, so variables written by one are still there
    // for the next. Each case that reads a variable therefore sets it first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out;
        RunLayer(out, m_character, c.body);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(Text(&out.result.value), c.expected);
    }
    // The text of a boolean is "1", just like that of a number, so the table cannot tell them
    // apart. The kind has to be checked separately.
    Outcome boolean;
    RunLayer(boolean, m_character, [](GameFunction&) { return GameValue(GameValue(2) > 1); });
    EXPECT_EQ(RValue_GetKind(&boolean.result.value), VALUE_BOOL);
}

TEST_F(GameLayerTest, ErrorsCarryTheRuntimesTextTheVariableAndTheLine)
{
    const GameString text("x");
    const struct
    {
        const char* name;
        Body body;
        const char* message; // a part of the message
    } cases[] = {
        {"a text that is no number", [&](GameFunction& f) { f.Line(4); return GameValue(text) - 1; },
         "unable to convert string \"x\" to number"},
        {"kind error of an operator", [](GameFunction& f) { f.Line(4); return f.Array(1) - 1; }, "invalid type"},
        {"a text variable that is no number",
         [&](GameFunction& f) {
             f.me[g_var_name] = text;
             f.Line(4);
             return f.me[g_var_name] - 1;
         },
         "unable to convert string \"x\" to number"},
        {"a variable of undefined", [](GameFunction& f) { f.Line(4); return GameValue(GameValue()[g_var_event]); },
         "I32 argument is undefined"},
        {"a member the struct lacks",
         [](GameFunction& f) {
             f.Line(4);
             return GameValue(f.Struct(g_var____struct___23, CODE_Script____struct___23_tsl_Object_o_enemy00a_Other_11,
                                       {{g_var_event, 2}})[g_var_image]);
         },
         "Variable struct.image not set before reading it."},
        {"a variable an instance lacks",
         [](GameFunction& f) {
             // The instance is reached through its id. The expected text starts at the closing
             // bracket because the id in front of it is known only at run time; the next test
             // compares the whole message.
             f.Line(4);
             return GameValue(GameValue(f.me[g_var_id])[g_var_guard_rate]);
         },
         ").guard_rate not set before reading it."},
        {"the left operand is read first",
         [](GameFunction& f) {
             const GameValue s =
                 f.Struct(g_var____struct___23, CODE_Script____struct___23_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}});
             // The struct lacks both members, so either read would fail. C++ leaves the evaluation
             // order of the two operands open, and the message naming image and not time pins the
             // left one as the first to be read.
             f.Line(4);
             return s[g_var_image] - s[g_var_time];
         },
         "Variable struct.image not set before reading it."},
        {"an element beyond the array", [](GameFunction& f) { f.Line(4); return f.Array(1, 2)[5]; }, "index out of bounds"},
        {"a mod by zero", [](GameFunction& f) { f.Line(4); return GameValue(5) % 0; }, "unable to mod by 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out;
        RunLayer(out, m_character, c.body);
        // A search for a part of the message, with the full text printed on failure. An empty
        // error, meaning that nothing was thrown, fails as well.
        EXPECT_NE(out.error.find(c.message), std::string::npos) << "[" << out.error << "]";
        EXPECT_EQ(out.where, "tsl_Object_o_enemy00a_Other_11 (line 4)");
    }
}

TEST_F(GameLayerTest, AnInstanceIsNamedByItsObjectAndId)
{
    Outcome out;
    RunLayer(out, m_character, [](GameFunction& f) {
        f.Line(9);
        return GameValue(GameValue(f.me[g_var_id])[g_var_guard_rate]);
    });
    // Compared as a whole: the line set above belongs to the stack trace and must not appear in
    // the message.
    EXPECT_EQ(out.error, "Variable o_enemy00a(" + std::to_string(m_character->m_id) + ").guard_rate not set before reading it.");
}

// A state name that no entry has: the entry read from the map is undefined.
TEST_F(GameLayerTest, AnUnknownStateReportsAnUndefinedArgument)
{
    ScopedValue ignored, name;
    // The state machine has to be set up first, so that the failure comes from the unknown name
    // and not from a missing map.
    Run(tsl_Script_anim_init, m_character, {}, &ignored.value);
    RValue_InitString(&name.value, "nowhere");
    RValue* argv[] = {&name.value};
    try {
        tsl_Script_anim_switch(m_character, m_character, &ignored.value, 1, argv);
        // Without this the test would pass silently if the switch accepted the unknown name.
        ADD_FAILURE() << "no error";
    } catch (const ZqTSLException& e) {
        EXPECT_EQ(std::string(e.Message()), "I32 argument is undefined (reading variable event)");
    }
}

TEST_F(GameLayerTest, VariablesOfEveryHolderReadAndWrite)
{
    Outcome out;
    RunLayer(out, m_character, [](GameFunction& f) {
        auto& me = f.me;
        me[g_var_hp] = 30;                                  // own
        me[g_var_hp] -= 5;
        me[g_var_x] = 64;                                   // builtin
        me[g_var_x] += me[g_var_hp];
        global[g_var_stage] = 3;                            // global
        global[g_var_stage] += 1;
        GameValue(f.me[g_var_id])[g_var_ap] = 7;            // another instance by id
        // The character is the one o_enemy00a in the room, so the object index reaches the same
        // instance as the id above, and ap goes from 7 to 8.
        GameValue(OBJ_o_enemy00a)[g_var_ap] += 1;           // by object index
        me[g_var_alarm][1] = 9;                             // indexed builtin
        return me[g_var_x] + me[g_var_hp] * 1000 + global[g_var_stage] * 100000 + GameValue(f.me[g_var_id])[g_var_ap] * 10 +
               me[g_var_alarm][1] * 1000000;
    });
    ASSERT_EQ(out.error, "");
    // The values are x 89, hp 25, stage 4, ap 8 and alarm 9. The weights add them up to 9425169,
    // so one lost write changes the answer.
    EXPECT_EQ(Answer(&out.result.value), 89 + 25000 + 400000 + 80 + 9000000);
    // Reads the instance directly, past the layer, to show that the writes arrived there and not
    // just in something the layer keeps.
    EXPECT_EQ(Own(m_character, g_var_hp), 25);
    EXPECT_EQ(m_character->m_x, 89.0f);
}

// Float builtins of self are read from the instance at each read, whoever
// moved it; the rest go to their getters.
TEST_F(GameLayerTest, BuiltinsOfSelfFollowTheInstance)
{
    Outcome out;
    CInstance* character = m_character;
    RunLayer(out, m_character, [character](GameFunction& f) {
        auto& me = f.me;
        me[g_var_image_xscale] = 2.5;
        // A GameValue holds the number read now, which is 100 from the spawn, while me[g_var_x] is
        // read again at each use. Declaring this with auto would keep the variable instead of its
        // value.
        const GameValue before = me[g_var_x];
        // Moves the instance behind the layer's back. 12.25 is exact as a float, so the exact
        // comparison below is sound.
        character->m_x = 12.25f;
        if (me[g_var_x] == before || me[g_var_x].Real() != 12.25 || GameValue(me[g_var_x]).Kind() != VALUE_REAL)
            return GameValue(-1);
        // 12.25 * 100 + 2.5 gives 1227.5. The product with zero only makes image_index take part
        // in the expression.
        return me[g_var_x] * 100 + me[g_var_image_xscale] + me[g_var_image_index] * 0;
    });
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(Answer(&out.result.value), 1227.5);
    EXPECT_EQ(character->m_imageXScale, 2.5f);
}

// A struct keeps members under builtin names as its own.
TEST_F(GameLayerTest, BuiltinNamesOfAStructSelfAreItsMembers)
{
    Outcome made;
    RunLayer(made, m_character, [](GameFunction& f) {
        return f.Struct(g_var____struct___23, CODE_Script____struct___23_tsl_Object_o_enemy00a_Other_11, {{g_var_event, 2}});
    });
    ASSERT_EQ(RValue_GetKind(&made.result.value), VALUE_OBJECT);
    // Remembered to show at the end that writing x on the struct leaves the instance's position
    // alone.
    const float x = m_character->m_x;
    Outcome out;
    // The struct itself is self here. x becomes 5, then 6, and 6 * 10 plus the event 2 gives 62.
    RunLayer(out, made.result.value.pObj, [](GameFunction& f) {
        f.me[g_var_x] = 5;
        f.me[g_var_x] += 1;
        return f.me[g_var_x] * 10 + f.me[g_var_event];
    });
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(Answer(&out.result.value), 62);
    EXPECT_NE(made.result.value.pObj->FindMemberByName("x"), nullptr);
    EXPECT_EQ(m_character->m_x, x);
}

TEST_F(GameLayerTest, ElementWritesCopyAnArraySharedWithAnotherHolder)
{
    Outcome out;
    RunLayer(out, m_character, [](GameFunction& f) {
        global[g_var_hp] = f.Array(1, 2, 3);
        global[g_var_rest] = global[g_var_hp]; // the same array, held twice
        global[g_var_hp][0] = 9;               // copied before it changes
        global[g_var_hp][4] = 5;               // grows with zeros
        global[g_var_rest][1] += 10;           // the other holder copies too
        // By now hp is [9, 2, 3, 0, 5] and rest is [1, 12, 3], so the sum is 9000 + 100 + 12. Had
        // the first write not copied, rest[0] would be 9 as well.
        return global[g_var_hp][0] * 1000 + global[g_var_rest][0] * 100 + global[g_var_rest][1];
    });
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(Answer(&out.result.value), 9000 + 100 + 12);
    RValue* hp = GameCall_Var(m_global, g_var_hp);
    ASSERT_EQ(RValue_GetKind(hp), VALUE_ARRAY);
    EXPECT_EQ(hp->pArray->Length(), 5);
    EXPECT_EQ(RValue_ToReal(hp->pArray->ElementAt(3)), 0);
    EXPECT_NE(hp->pArray, GameCall_Var(m_global, g_var_rest)->pArray);

    // An array only one holder has is written in place, as the statement.
    RValue* rest = GameCall_Var(m_global, g_var_rest);
    // Taken before the second run, because only an unchanged address proves that no copy was made;
    // the contents would look the same either way.
    const RefDynamicArrayOfRValue* before = rest->pArray;
    RunLayer(out, m_character, [](GameFunction& f) {
        // A line of its own makes this a different statement from the writes above. Index 2 lies
        // inside the three elements, so the array has no need to grow.
        f.Line(12);
        global[g_var_rest][2] = 4;
        return GameValue();
    });
    EXPECT_EQ(GameCall_Var(m_global, g_var_rest)->pArray, before);
}

TEST_F(GameLayerTest, StatementTokensAreDistinctPerStatementAndNoObject)
{
    StackTraceFrame frame;
    // The token depends on the line of the innermost frame, so the test pushes a frame of its own
    // and moves its line by hand.
    StackTraceFrame_Push(&frame, "tsl_Script_tokens");
    frame.line = 3;
    ZqObjectBase* three = GameStatement_Token();
    EXPECT_EQ(GameStatement_Token(), three);
    frame.line = 4;
    EXPECT_NE(GameStatement_Token(), three);
    // Above every user-space address.
    EXPECT_GE(reinterpret_cast<uintptr_t>(three), uintptr_t{1} << 63);
    // The frame is a local variable, so it has to leave the trace before the function ends. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when one
    // fails.
    StackTraceFrame_Pop(&frame);
}

// A script that answers its argument count and the last argument.
RValue* CountArguments(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_marcos, self, other, result, argc, argv);
    // Twenty arguments ending in 20 give 20020, so a dropped argument changes the count and
    // usually the last value too. At least one argument is needed, since argc - 1 is used as an
    // index.
    return f.Return(argc * 1000 + f.Arg(argc - 1));
}

TEST_F(GameLayerTest, CallsTakeAnyNumberOfArguments)
{
    Outcome out;
    RunLayer(out, m_character, [](GameFunction& f) {
        // max by its slot, a script and a method, each with twenty arguments.
        const GameValue builtin = f.Call(g_fn_max, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20);
        const GameValue script =
            f.Script(CountArguments, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20);
        GameValue method;
        // The null at the end leaves the method unbound, with no self of its own.
        GameCall_NewMethod(method.Raw(), CountArguments, CODE_Script_marcos, nullptr);
        const GameValue viaMethod =
            f.CallValue(method, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21);
        return builtin + script * 100 + viaMethod * 1000000;
    });
    ASSERT_EQ(out.error, "");
    // The last argument of the method call is 21 and not 20, so its answer, 20021, cannot be
    // mistaken for the script's. The literal 20021.0 makes the product a double; 20021000000 does
    // not fit a 32-bit int.
    EXPECT_EQ(Answer(&out.result.value), 20 + 20020 * 100 + 20021.0 * 1000000);

    // The plain calling layer drops none either.
    std::vector<RValue> numbers;
    for (int i = 1; i <= 20; ++i)
        numbers.push_back(GameCall_Real(i));
    // Pointers are taken only after the vector is full, because a push_back may move the elements
    // and leave earlier pointers dangling.
    const RValue* p[20];
    for (int i = 0; i < 20; ++i)
        p[i] = &numbers[i];
    ScopedValue largest, counted;
    GameCall_Builtin(m_spawner, m_spawner, &largest.value, g_fn_max,
                     {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14],
                      p[15], p[16], p[17], p[18], p[19]});
    EXPECT_EQ(Answer(&largest.value), 20);
    GameCall_Script(CountArguments, m_spawner, m_spawner, &counted.value,
                    {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14],
                     p[15], p[16], p[17], p[18], p[19]});
    EXPECT_EQ(Answer(&counted.value), 20020);
    ScopedValue method, viaMethod;
    GameCall_NewMethod(&method.value, CountArguments, CODE_Script_marcos, nullptr);
    GameCall_Value(m_spawner, m_spawner, &viaMethod.value, &method.value,
                   {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14],
                    p[15], p[16], p[17], p[18], p[19]});
    EXPECT_EQ(Answer(&viaMethod.value), 20020);
}

// A method that answers the id of the self it runs as (the instance's id,
// or -1 for a struct, -2 for none).
RValue* WhoAmI(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_marcos, self, other, result, argc, argv);
    // Has to come before the next line, which reads the object's kind through self.
    if (self == nullptr)
        return f.Return(-2);
    // The kind decides whether the cast is valid: only an instance has an id to give.
    return f.Return(self->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(self)->m_id : -1);
}

TEST_F(GameLayerTest, AMemberCallRunsAsItsTarget)
{
    CInstance* other = Spawn(OBJ_o_enemy00a, 200, 90);
    ASSERT_NE(other, nullptr);
    std::vector<double> selves;
    Outcome out;
    RunLayer(out, m_character, [&](GameFunction& f) {
        GameValue unbound;
        GameCall_NewMethod(unbound.Raw(), WhoAmI, CODE_Script_marcos, nullptr);
        const GameValue entry = f.Struct(g_var____struct___24, CODE_Script____struct___24_tsl_Object_o_enemy00a_Other_11,
                                         {{g_var_start, unbound}});
        // The same unbound method is now held by the struct and by the other instance, so a
        // difference in the answers can come only from the target of the call.
        GameValue(other->m_id)[g_var_start] = unbound;
        // As the struct, as the instance named by id, as the caller for a
        // value held in a variable; a bound method keeps its own self.
        selves.push_back(f.CallMember(entry, g_var_start).Real());
        selves.push_back(f.CallMember(other->m_id, g_var_start).Real());
        selves.push_back(f.CallValue(unbound).Real());
        GameValue(other->m_id)[g_var_start] = f.Method(CODE_Script_marcos);
        return GameValue();
    });
    ASSERT_EQ(out.error, "");
    // In call order: the struct answers -1, then the other instance its id, then the calling
    // character its id. A call that lost its self would show as -2.
    EXPECT_EQ(selves, (std::vector<double>{-1, static_cast<double>(other->m_id), static_cast<double>(m_character->m_id)}));
}

TEST_F(GameLayerTest, WithRunsTheBodyAsEachInstanceAndMeFollows)
{
    CInstance* second = Spawn(OBJ_o_enemy00a, 300, 90);
    ASSERT_NE(second, nullptr);
    std::vector<ZqObjectBase*> visited;
    ZqObjectBase* after = nullptr;
    Outcome out;
    // Runs as the spawner, which the loop does not visit, so a self that was not put back
    // afterwards would be noticed.
    RunLayer(out, m_spawner, [&](GameFunction& f) {
        // A reference to f.me, not a copy, so that it follows the function's self as the loop
        // changes it.
        auto& me = f.me;
        for (GameWith with(f, OBJ_o_enemy00a); with.Next();) {
            me[g_var_hp] = me[g_var_x]; // each instance's own x
            visited.push_back(f.self);
        }
        after = f.self;
        return GameValue();
    });
    ASSERT_EQ(out.error, "");
    // Checks the number of visits and not their order. The stored hp values below show that both
    // instances were reached.
    EXPECT_EQ(visited.size(), 2u);
    EXPECT_EQ(after, m_spawner);
    EXPECT_EQ(Own(m_character, g_var_hp), 100);
    EXPECT_EQ(Own(second, g_var_hp), 300);
}

TEST_F(GameLayerTest, ScriptsTakeTheirStaticsAtEntryAndARestartGivesFreshOnes)
{
    const int32_t id = g_CodeSlots[CODE_Object_o_enemy00a_Other_11].id;
    Outcome out;
    RunLayer(out, m_character, [](GameFunction& f) {
        // A marker in the statics: it must still be there after this function returns and be gone
        // after the restart.
        f.Statics()->SetMemberReal("kept", 5, 0);
        return GameValue(f.Statics() == VM_GetStaticStruct(g_CodeSlots[CODE_Object_o_enemy00a_Other_11].id));
    });
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(Answer(&out.result.value), 1);
    ZqObjectBase* statics = VM_GetStaticStruct(id);
    ASSERT_NE(statics, nullptr);
    ASSERT_NE(statics->FindMemberByName("kept"), nullptr);

    // The game again: the old statics went with the old game's objects, and
    // the runtime holds none of them any more.
    const uint32_t generation = g_StaticStructGeneration;
    // Called by hand in the middle of the test. SetUp has to follow, since the framework calls
    // TearDown once more at the end. From here on the pointer in statics must not be used.
    TearDown();
    EXPECT_NE(g_StaticStructGeneration, generation);
    SetUp();
    ZqObjectBase* fresh = VM_GetStaticStruct(g_CodeSlots[CODE_Object_o_enemy00a_Other_11].id);
    ASSERT_NE(fresh, nullptr);
    // The entry has statics again, but without the marker, so they are new ones and not the old
    // ones carried over.
    EXPECT_EQ(fresh->FindMemberByName("kept"), nullptr);
    Outcome again;
    // The same question asked through the layer, which would still find the marker if it held on
    // to the statics of the earlier game.
    RunLayer(again, m_character, [](GameFunction& f) { return GameValue(f.Statics()->FindMemberByName("kept") == nullptr); });
    EXPECT_EQ(Answer(&again.result.value), 1);
}

} // namespace

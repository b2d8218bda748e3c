// The game module's tables, their binding by the runner's loader passes, the
// native calling layer's frame under errors, the script-file binders and the
// camera functions, and the game's string constants.
#include "game/Module/GameCall.h"
#include "game/Module/GameCode_FillDescriptor.h"
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameString.h"
#include "runtime/registry/Code_Function.h"
#include "runner/registration/Code_Registration.h"
#include "runner/scripts/Script_Binding.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/MethodCall.h"
#include "base/console/ReportError.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/StackTrace.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the game module from its raw tables up to running functions. The table test reads a
// freshly filled descriptor, while the binding fixture registers the builtins, binds the globals
// and then the ids, so its tests can look at the slots and run binders. The frame tests nest two
// native functions under an error and read the trace out of the exception. The tests share
// process-wide slots, the stack trace head and the global object, so the fixture rebuilds what it
// needs and the error test takes its own frame off again.
bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

TEST(GameCodeTableTest, TheDescriptorHoldsTheThreeTablesInOrder)
{
    GameModuleDescriptor d{};
    GameCode_FillDescriptor(d);
    ASSERT_EQ(d.codeCount, GAME_CODE_COUNT);
    EXPECT_EQ(d.stackTraceRoot, &g_pStackTraceHead);
    // The slot list ends with a null pointer, so its length is found by walking it. Own names come
    // first, which makes GAME_OWN_VARIABLE_COUNT the index of the first of the 29 remaining slots
    // as well.
    int32_t variables = 0;
    while (d.variableSlots[variables] != nullptr)
        ++variables;
    EXPECT_EQ(variables, GAME_VARIABLE_COUNT);
    EXPECT_EQ(d.globalVariableCount, GAME_OWN_VARIABLE_COUNT);
    EXPECT_EQ(GAME_VARIABLE_COUNT - GAME_OWN_VARIABLE_COUNT, 29);
    EXPECT_STREQ(d.variableSlots[GAME_OWN_VARIABLE_COUNT]->name, "view_camera");
    EXPECT_STREQ(d.variableSlots[GAME_VARIABLE_COUNT - 1]->name, "keyboard_key");

    // Script files first (binder, then its functions), then the room
    // creation code, then the object events with their methods.
    const CodeTableEntry* t = d.codeTable;
    EXPECT_STREQ(t[0].name, "tsl_GlobalScript_marcos");
    EXPECT_STREQ(t[1].name, "tsl_Script_marcos");
    EXPECT_STREQ(t[2].name, "tsl_GlobalScript_camera");
    EXPECT_STREQ(t[CODE_Script_cam_x].name, "tsl_Script_cam_x");
    // The common binder is followed by its 21 functions, so the entry 22 places after it already
    // belongs to the room creation code.
    EXPECT_STREQ(t[CODE_GlobalScript_common + 21].name, "tsl_Script_coll_rect");
    EXPECT_STREQ(t[CODE_GlobalScript_common + 22].name, "tsl_RoomCC_r_stage0a_0_Create");
    EXPECT_STREQ(t[CODE_RoomCC_r_stage4c_0_Create].name, "tsl_RoomCC_r_stage4c_0_Create");
    // A distance of 63 between the first and last room entries means 64 rooms, the same number the
    // count by name form gives below.
    EXPECT_EQ(CODE_RoomCC_r_stage4c_0_Create - CODE_RoomCC_r_stage0a_0_Create, 63);
    EXPECT_TRUE(StartsWith(t[CODE_RoomCC_r_stage4c_0_Create + 1].name, "tsl_Object_o_enemy02a_Create_0"));
    EXPECT_TRUE(StartsWith(t[GAME_CODE_COUNT - 1].name, "tsl_Object_") ||
                StartsWith(t[GAME_CODE_COUNT - 1].name, "tsl_Script_"));

    // Counts names by form: binders, room code, object events, methods defined inside an object
    // event, and plain script functions. A method such as
    // tsl_Script_punch_update_tsl_Object_o_brulo_Other_10 has the object's name in its middle and
    // so falls in the fourth group. Only the groups at 0, 1 and 4 have a fixed expected size.
    int forms[5] = {};
    for (int32_t i = 0; i < d.codeCount; ++i) {
        ASSERT_NE(t[i].function, nullptr) << t[i].name;
        // Entry i must use slot i, because the binding gives a code slot an id from its position
        // in the table.
        ASSERT_EQ(t[i].slot, &g_CodeSlots[i]);
        ASSERT_STREQ(t[i].slot->name, t[i].name);
        const char* n = t[i].name;
        if (StartsWith(n, "tsl_GlobalScript_"))
            ++forms[0];
        else if (StartsWith(n, "tsl_RoomCC_"))
            ++forms[1];
        else if (StartsWith(n, "tsl_Object_"))
            ++forms[2];
        else if (std::strstr(n, "_tsl_Object_") != nullptr)
            ++forms[3];
        else
            ++forms[4];
    }
    EXPECT_EQ(forms[0], 5);
    EXPECT_EQ(forms[1], 64);
    EXPECT_EQ(forms[4], 47);
}

// The loader passes over the real builtin table: every variable slot gets an
// id, every function slot names a registered builtin, code slots keep
// 100000 + position when no script of the data has their name.
class GameCodeBindingTest : public ::testing::Test
{
protected:
    // The builtin functions and variables are registered before the ids are bound, since binding
    // looks names up among them. The global object goes first, so nothing from an earlier test
    // stays in it.
    void SetUp() override
    {
        Variable_Global_Release();
        InitTSLFunctions();
        Variable_BuiltIn_Init();
        GameModuleDescriptor d{};
        GameCode_FillDescriptor(d);
        m_module = d;
        Code_Variable_Init(0, 0, 0);
        GameModule_BindGlobals(&m_module);
        // A script error during binding becomes a test failure with its message, where an
        // exception let through would hide which name was at fault.
        try {
            ASSERT_TRUE(GameModule_BindIds(&m_module));
        } catch (const ZqTSLException& e) {
            FAIL() << e.Message();
        }
    }
    void TearDown() override
    {
        Function_Clear();
        Code_Variable_Free();
    }
    GameModuleDescriptor m_module{};
};

TEST_F(GameCodeBindingTest, SlotsTakeTheirIds)
{
    for (int32_t i = 0; g_GameFunctionSlots[i] != nullptr; ++i)
        EXPECT_GE(g_GameFunctionSlots[i]->id, 0) << g_GameFunctionSlots[i]->name;
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("camera_get_view_x", id));
    EXPECT_EQ(g_fn_camera_get_view_x.id, id);
    // Ids from 100000 up belong to own variables and those below to builtins, so the id alone
    // tells the two kinds apart.
    EXPECT_GE(g_var_cam_x.id, 100000);
    EXPECT_NE(g_var_cam_x.id, g_var_cam_y.id);
    EXPECT_GE(g_var_x.id, 0);
    EXPECT_LT(g_var_x.id, 100000); // a builtin variable
    EXPECT_EQ(g_CodeSlots[0].id, 100000);
    EXPECT_EQ(g_CodeSlots[GAME_CODE_COUNT - 1].id, 100000 + GAME_CODE_COUNT - 1);
}

// Game code reads the slots of the own variable names and the literals'
// constructors as own variables without testing the id: none of them may
// take a builtin's.
TEST_F(GameCodeBindingTest, OwnNamesNeverTakeABuiltinsId)
{
    // The list is built by including the module's own .def files with macros that turn each row
    // into a slot address, so a new row is tested without a change here.
    const GameOwnSlot* own[] = {
#define STRUCT(n, object, kind, e) &g_var____struct___##n,
#include "game/Module/GameCode_Entries.def"
#define VARIABLE(name) &g_var_##name,
#include "game/Module/GameCode_Variables.def"
    };
    for (const GameOwnSlot* slot : own) {
        EXPECT_EQ(Variable_BuiltIn_Find(slot->name), -1) << slot->name;
        // The unsigned cast turns a negative id into a huge number, -1 becoming 4294967295, so the
        // check fails only for ids from 0 up to the limit.
        EXPECT_GT(static_cast<uint32_t>(slot->id), BUILTIN_VARIABLE_ID_LIMIT) << slot->name;
    }
}

// Game code reads these builtins of an instance straight from the members:
// each row's getter must give just its member.
TEST_F(GameCodeBindingTest, FieldRowsNameTheMembersTheirGettersGive)
{
    const struct
    {
        const VariableSlotRecord& slot;
        BuiltinFloatField field;
    } rows[] = {
#define BUILTIN_FIELD(name, member) {g_var_##name, &CInstance::member},
#include "game/Module/GameCode_Variables.def"
    };
    // The id must lie below the instance boundary, and the member pointer found for it must be the
    // very one in the .def row.
    for (const auto& row : rows) {
        EXPECT_LT(row.slot.id, g_InstanceBuiltinBoundary) << row.slot.name;
        EXPECT_TRUE(Variable_BuiltIn_FloatField(row.slot.id) == row.field) << row.slot.name;
    }
}

TEST_F(GameCodeBindingTest, BindersLeaveACallableMethodPerFunction)
{
    ZqObjectBase* global = Variable_Global_CreateObject(GAME_OWN_VARIABLE_COUNT, GAME_OWN_VARIABLE_COUNT);
    // The first pass runs the binder at entry 0, the other four run the camera binder, so binding
    // the same file repeatedly must still leave working methods.
    for (int32_t i = 0; i < 5; ++i) {
        const CodeTableEntry& binder = m_module.codeTable[i == 0 ? 0 : CODE_GlobalScript_camera];
        ScopedValue result;
        // The table stores functions under a common type, so the pointer is cast back to the
        // script signature before the call. The global object serves as both self and other.
        reinterpret_cast<TSLScriptFunction>(binder.function)(global, global, &result.value, 0, nullptr);
        EXPECT_EQ(RValue_GetKind(&result.value), static_cast<uint32_t>(VALUE_UNDEFINED));
    }
    // An empty trace shows that each binder took its own frame off before returning.
    EXPECT_EQ(g_pStackTraceHead, nullptr);
    RValue* camX = global->GetVarSlot(g_var_cam_x.id);
    ASSERT_TRUE(JS_IsMethodValue(camX));
    auto* method = static_cast<CScriptRef*>(camX->pObj);
    EXPECT_EQ(method->m_pNativeEntry, &tsl_Script_cam_x);
    EXPECT_EQ(method->BoundSelf(), global);
    EXPECT_STREQ(method->m_pName, "tsl_Script_cam_x");
    EXPECT_TRUE(JS_IsMethodValue(global->GetVarSlot(g_var_marcos.id)));
    Variable_Global_Release();
}

// A native function raising an error deep inside nested native calls.
RValue* Failing(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    // The frame puts the function's name on the trace, and Line notes where it stands, so the
    // number must be set before the error is raised.
    GameFrame frame("tsl_Script_failing", self, result);
    frame.Line(7);
    ReportError("it broke");
    return result;
}

RValue* Outer(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_outer", self, result);
    frame.Line(3);
    ScopedValue inner;
    return Failing(self, other, &inner.value, 0, nullptr);
}

TEST(GameFrameTest, AnErrorPrintsTheChainAndRestoresHeadAndSelf)
{
    // A frame already on the trace makes the final check stronger: the head has to come back to
    // this frame, not merely to null.
    StackTraceFrame outside{nullptr, "outside", -1};
    StackTraceFrame_Push(&outside, "outside");
    ZqObjectBase* savedSelf = g_pCurrentSelf;
    ScopedValue result;
    std::string message;
    Code_Variable_Init(0, 0, 0);
    try {
        Outer(nullptr, nullptr, &result.value, 0, nullptr);
    } catch (const ZqTSLException& e) {
        for (const std::string& line : e.StackTrace())
            message += line + "\n";
    }
    Code_Variable_Free();
    EXPECT_NE(message.find("tsl_Script_failing (line 7)"), std::string::npos) << message;
    EXPECT_NE(message.find("tsl_Script_outer (line 3)"), std::string::npos) << message;
    // The innermost function is printed first, so the failing one stands before its caller.
    EXPECT_LT(message.find("tsl_Script_failing"), message.find("tsl_Script_outer"));
    EXPECT_EQ(g_pStackTraceHead, &outside);
    EXPECT_EQ(g_pCurrentSelf, savedSelf);
    // The frame is a local, so it must leave the trace before the test returns, or the head would
    // point at dead stack memory.
    StackTraceFrame_Pop(&outside);
}

TEST(GameFrameTest, MissingArgumentsReadUndefined)
{
    RValue one = GameCall_Real(1);
    RValue* args[] = {&one};
    // An argument within the count is handed back as the caller's own pointer, not as a copy.
    // Index 1 with one argument reads undefined, and a count of 0 works with a null array.
    EXPECT_EQ(GameCall_Arg(1, args, 0), &one);
    EXPECT_EQ(RValue_GetKind(GameCall_Arg(1, args, 1)), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(RValue_GetKind(GameCall_Arg(0, nullptr, 0)), static_cast<uint32_t>(VALUE_UNDEFINED));
}

const GameString kStandHere("stand");

TEST(GameStringTest, CopiesShareTheStaticRecord)
{
    RefString* record = kStandHere.Value().pRefString;
    ASSERT_NE(record, nullptr);
    {
        ScopedValue copy(&kStandHere.Value());
        EXPECT_EQ(copy.value.pRefString, record);
        // One reference is the static string's own and the other the copy's. When the copy goes
        // out of scope the count falls back to 1, so the record outlives its copies.
        EXPECT_EQ(record->m_refCount, 2);
    }
    EXPECT_EQ(record->m_refCount, 1);
    GameString other("stand");
    // Equal text in two separate strings gives two records, so equality has to compare the
    // characters and not the pointers.
    EXPECT_NE(other.Value().pRefString, record);
    EXPECT_TRUE(GameCall_Equal(&other.Value(), &kStandHere.Value()));
}

} // namespace

/*
 * Checks the table of code entries built from a native game module and what running an entry does.
 * The fixture installs a module with one script and one event; Code_Add then fills table slots
 * that Code_GetByIndex reads and CodeExecute runs. The stub functions record their calls in static
 * variables. Two separate tests cover the padding of missing script arguments and the
 * script-visible call stack list.
 */
#include "base/console/ReportError.h"
#include "base/options/RunnerSettings.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/DebugCallstack.h"
#include "runtime/code/ScriptArgs.h"
#include "runtime/code/TranslatedFrame.h"
#include "runtime/registry/GameModule.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

int s_scriptArgc = -1;
// Starts as a non-null dummy, and the count as -1, so the test can tell a call that passed null
// and 0 from no call at all.
RValue** s_scriptArgs = reinterpret_cast<RValue**>(1);
int s_eventRuns = 0;

RValue* tsl_Script_answer(ZqObjectBase*, ZqObjectBase*, RValue* result, int argc, RValue** args)
{
    s_scriptArgc = argc;
    s_scriptArgs = args;
    RValue_FromReal(result, 42);
    return result;
}

void tsl_Object_o_go_Create_0(ZqObjectBase*, ZqObjectBase*)
{
    ++s_eventRuns;
}

// A native game module with two code entries.
class CodeTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table stores untyped pointers, so whoever runs an entry must cast it back to the
        // right signature: a script takes a result and arguments, an event takes two objects.
        m_entries[0] = {"tsl_Script_answer", reinterpret_cast<void*>(tsl_Script_answer), nullptr};
        m_entries[1] = {"tsl_Object_o_go_Create_0", reinterpret_cast<void*>(tsl_Object_o_go_Create_0), nullptr};
        m_module.codeCount = 2;
        m_module.codeTable = m_entries;
        g_pGameModule = &m_module;
    }
    void TearDown() override
    {
        // The entries are freed while the module they were made from is still installed.
        Code_FreeAll();
        g_pGameModule = nullptr;
        // OldExecRunsNothing sets the mode to 0; this puts back 1 for the tests that follow.
        g_RunnerSettings.executionMode = 1;
    }

    CodeTableEntry m_entries[2];
    GameModuleDescriptor m_module;
};

TEST_F(CodeTable, IndicesOutsideTheTableAreNull)
{
    EXPECT_EQ(Code_Add(0, 0), 0);
    // The return value is the slot number and not the index passed in: an entry for -1 still uses
    // up slot 1.
    EXPECT_EQ(Code_Add(-1, 0), 1);
    EXPECT_NE(Code_GetByIndex(0), nullptr);
    EXPECT_EQ(Code_GetByIndex(1), nullptr); // index -1 leaves the slot empty
    EXPECT_EQ(Code_GetByIndex(2), nullptr);
    EXPECT_EQ(Code_GetByIndex(-1), nullptr);
}

TEST_F(CodeTable, NativeScriptsTakeTheScriptSignatureWithNoArguments)
{
    const int32_t script = Code_Add(0, 0);
    const int32_t event = Code_Add(1, 0);
    TestValue result;
    // Raised by hand so that the later check shows CodeExecute clears an old error flag.
    g_ErrorRaised = 1;
    EXPECT_TRUE(CodeExecute(nullptr, nullptr, Code_GetByIndex(script), result.get(), nullptr));
    EXPECT_EQ(g_ErrorRaised, 0);
    EXPECT_EQ(s_scriptArgc, 0);
    EXPECT_EQ(s_scriptArgs, nullptr);
    EXPECT_TRUE(SameValue(result.get(), Num(42).get()));
    s_eventRuns = 0;
    EXPECT_TRUE(Code_ExecuteChecked(nullptr, nullptr, Code_GetByIndex(event), result.get(), nullptr));
    EXPECT_EQ(s_eventRuns, 1);
    EXPECT_STREQ(Code_GetByIndex(event)->m_pName, "tsl_Object_o_go_Create_0");
}

TEST_F(CodeTable, OldExecRunsNothing)
{
    const int32_t event = Code_Add(1, 0);
    g_RunnerSettings.executionMode = 0;
    s_eventRuns = 0;
    TestValue result;
    // Mode 0 still reports success although the event does not run, so the return value does not
    // tell whether code was executed.
    EXPECT_TRUE(CodeExecute(nullptr, nullptr, Code_GetByIndex(event), result.get(), nullptr));
    EXPECT_EQ(s_eventRuns, 0);
}

TEST_F(CodeTable, ConstantCodeGivesACopyOfItsConstant)
{
    CCode* code = Code_GetByIndex(Code_Add(0, 2));
    ASSERT_EQ(code->m_kind, CODE_KIND_CONSTANT);
    TestValue result = Num(1);
    CodeExecute(nullptr, nullptr, code, result.get(), nullptr);
    // An unset constant is copied as well, so the earlier 1 in the result must be gone.
    EXPECT_EQ(RValue_GetKind(result.get()), VALUE_UNSET);
    RValue_InitString(&code->m_constant, "constant");
    CodeExecute(nullptr, nullptr, code, result.get(), nullptr);
    EXPECT_TRUE(SameValue(result.get(), Str("constant").get()));
}

TEST(ScriptArgs, MissingArgumentsAreUndefined)
{
    TestValue a = Str("first");
    RValue* values[] = {a.get()};
    ScriptArgs pack;
    // One value is given and eight are asked for: slot 0 keeps "first" and slots 1 to 7 are filled
    // with undefined, so a script can read them without checking the count.
    ScriptArgs_Init(&pack, 1, 8, values);
    ASSERT_EQ(pack.count, 8);
    EXPECT_TRUE(SameValue(pack.table[0], a.get()));
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(RValue_GetKind(pack.table[i]), VALUE_UNDEFINED);
    ScriptArgs_Free(&pack);
    // The table pointer is nulled on free, so the pack does not keep a stale address.
    EXPECT_EQ(pack.table, nullptr);
}

TEST(DebugCallstack, InnermostFirstWithLinesAndAFinalZero)
{
    TranslatedFrame event("tsl_Object_o_player_Step_0", nullptr);
    event.SetLine(9);
    TranslatedFrame script("tsl_Script_cam_x", nullptr);
    script.SetLine(2);
    TestObjects objects;
    TestValue result;
    F_DebugGetCallstack(result.v, nullptr, nullptr, 0, nullptr);
    ASSERT_EQ(RValue_GetKind(result.get()), VALUE_ARRAY);
    objects.Track(result->pArray);
    // Two frames plus the closing 0.
    ASSERT_EQ(result->pArray->Length(), 3);
    // The text shows the stored line plus one: 2 becomes 3 here and 9 becomes 10 for the event.
    EXPECT_STREQ(RValue_GetStringText(result->pArray->ElementAt(0)), "tsl_Script_cam_x:3");
    EXPECT_STREQ(RValue_GetStringText(result->pArray->ElementAt(1)), "tsl_Object_o_player_Step_0:10");
    EXPECT_TRUE(SameValue(result->pArray->ElementAt(2), Num(0).get()));
    RValue_InitUnset(result.get()); // the tracked array goes with the owner
}

} // namespace

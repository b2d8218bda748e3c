/*
 * Checks the store of script globals: writing and reading values, their declared flags, and saving
 * both to a buffer and loading them back. The fixture first allocates ids for three names, then
 * creates the global object for three globals and its declaration table; TearDown releases both
 * and resets the name table. The save tests write a record, change the live state, seek back to
 * the start and load, so that a value left untouched by the load cannot pass for a restored one.
 */
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ValueRecord.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/registry/Code_Function.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kWhole = ARRAY_INDEX_WHOLE_VALUE;

class GlobalVariables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Code_Variable_Init(3, 3, 0);
        // Ids follow the order of these calls, starting at 100000, so flags is the third global.
        // The hand-built record below depends on that order.
        m_stage = Code_Variable_FindAlloc_Instance("stage", 0);
        m_name = Code_Variable_FindAlloc_Instance("player_name", 0);
        m_flags = Code_Variable_FindAlloc_Instance("flags", 0);
        Variable_Global_CreateObject(3, 3);
        Variable_Global_Init();
    }
    void TearDown() override
    {
        Variable_Global_Release();
        Variable_Global_FreeDeclarations();
        Code_Variable_Init(0, 0, 0);
    }

    // Returns a copy in a TestValue, and reads the variable itself unless an array index is given.
    static TestValue Read(int32_t id, int32_t index = kWhole)
    {
        TestValue out;
        Variable_Global_GetValue(id, index, out.get(), false, false);
        return out;
    }

    int32_t m_stage = -1;
    int32_t m_name = -1;
    int32_t m_flags = -1;
};

// The record carries the globals themselves (ids 100000 and up), so a save
// and a load give every global back.
TEST_F(GlobalVariables, SaveRecordRoundTripsEveryGlobal)
{
    ASSERT_EQ(m_stage, 100000);
    Variable_Global_SetValue(m_stage, kWhole, Num(4).get());
    Variable_Global_SetValue(m_name, kWhole, Str("Kesh").get());
    Variable_Global_SetDeclared(m_flags, true);

    IBuffer buffer(64, BUFFER_GROW, 1);
    Variable_Global_Serialise(&buffer);

    // Values and flags are all changed after the save. flags was unset when saved, so the load
    // must turn this 1 back into an unset value.
    Variable_Global_SetValue(m_stage, kWhole, Num(0).get());
    Variable_Global_SetValue(m_name, kWhole, Str("nobody").get());
    Variable_Global_SetValue(m_flags, kWhole, Num(1).get());
    Variable_Global_SetDeclared(m_flags, false);

    buffer.Seek(0, 0);
    ASSERT_TRUE(Variable_Global_Deserialise(&buffer));
    EXPECT_EQ(Read(m_stage)->real, 4.0);
    EXPECT_STREQ(RValue_GetStringText(Read(m_name).get()), "Kesh");
    EXPECT_EQ(RValue_GetKind(Read(m_flags).get()), static_cast<uint32_t>(VALUE_UNSET));
    EXPECT_EQ(Variable_IsGlobalDeclared(m_flags), 1);
    EXPECT_EQ(Variable_IsGlobalDeclared(m_stage), 0);
}

TEST_F(GlobalVariables, ASaveWithAnotherGlobalCountIsRefused)
{
    Variable_Global_SetValue(m_stage, kWhole, Num(4).get());
    IBuffer buffer(64, BUFFER_GROW, 1);
    Variable_Global_Serialise(&buffer);
    Variable_Global_SetValue(m_stage, kWhole, Num(9).get());

    // The record was written for three globals and the new object is made for two, so the counts
    // differ.
    Variable_Global_CreateObject(2, 3);
    Variable_Global_SetValue(m_stage, kWhole, Num(9).get());
    buffer.Seek(0, 0);
    EXPECT_EQ(ReportedError([&] { Variable_Global_Deserialise(&buffer); }), "Save game format has changed");
    // The first attempt checks the message and the second the false result. The buffer is rewound
    // between them so that both start at the head of the record.
    buffer.Seek(0, 0);
    EXPECT_TRUE(RaisedWhileSilenced([&] { EXPECT_FALSE(Variable_Global_Deserialise(&buffer)); }));
    EXPECT_EQ(Read(m_stage)->real, 9.0);
}

TEST_F(GlobalVariables, AnEmptyDeclarationTableLeavesNoTable)
{
    // With the table freed, the record is saved without one. The load must then drop the new table
    // and the flag set in it, not merge them.
    Variable_Global_FreeDeclarations();
    IBuffer buffer(64, BUFFER_GROW, 1);
    Variable_Global_Serialise(&buffer);
    Variable_Global_Init();
    Variable_Global_SetDeclared(m_stage, true);
    buffer.Seek(0, 0);
    ASSERT_TRUE(Variable_Global_Deserialise(&buffer));
    EXPECT_EQ(Variable_IsGlobalDeclared(m_stage), 0);
}

// A damaged table size cannot make the load allocate or read past the
// record: the record is refused and nothing changes.
TEST_F(GlobalVariables, ADamagedTableSizeIsRefused)
{
    // Builds a record by hand in the order the load reads it: a global count of 3, the values 0, 1
    // and 2, a table size, then table data.
    IBuffer buffer(64, BUFFER_GROW, 1);
    RValue number = {};
    RValue_FromReal(&number, 3.0);
    buffer.Write(BUFFER_S32, &number);
    for (int i = 0; i < 3; ++i)
        RValue_Serialise(Num(i).get(), &buffer);
    // Claims two billion table entries while a single number follows.
    RValue_FromReal(&number, 2000000000.0);
    buffer.Write(BUFFER_S32, &number);
    RValue_FromReal(&number, 1.0);
    buffer.Write(BUFFER_S32, &number);
    // The record holds 2 for flags, the third global. Reading 8 afterwards shows that no values
    // were applied before the table size was refused.
    Variable_Global_SetValue(m_flags, kWhole, Num(8).get());
    Variable_Global_SetDeclared(100001, true);
    buffer.Seek(0, 0);
    EXPECT_FALSE(Variable_Global_Deserialise(&buffer));
    EXPECT_EQ(Variable_IsGlobalDeclared(100001), 1);
    EXPECT_EQ(Read(m_flags)->real, 8.0);
}

TEST_F(GlobalVariables, FirstWritesGetAllAttributesAndRewritesKeepTheirs)
{
    Variable_Global_SetValue(m_stage, kWhole, Num(1).get());
    // The cell pointer is used again after the second write, so this also relies on a rewrite
    // reusing the cell in place.
    RValue* cell = Variable_GlobalObject()->FindMemberById(m_stage);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->flags, 7u);
    cell->flags = 1;
    Variable_Global_SetValue(m_stage, kWhole, Num(2).get());
    EXPECT_EQ(cell->flags, 1u);
    EXPECT_EQ(Read(m_stage)->real, 2.0);
}

TEST_F(GlobalVariables, DeclarationsStartClear)
{
    // One id below the first, one far above the globals in use, and one valid but undeclared: each
    // answers 0.
    EXPECT_EQ(Variable_IsGlobalDeclared(99999), 0);
    EXPECT_EQ(Variable_IsGlobalDeclared(110000), 0);
    EXPECT_EQ(Variable_IsGlobalDeclared(100000), 0);
}

void NoOp(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, 1.0);
}

TEST_F(GlobalVariables, AnUnsetGlobalNamedLikeABuiltinReadsAsThatBuiltin)
{
    Function_Clear(); // earlier tests may have registered the real "string"
    Function_Add("string", NoOp, 1, 0);
    // The name gets a global id but no value is written to it, so the read falls back to the
    // function registered above.
    const int32_t string = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "string");
    TestValue method;
    EXPECT_TRUE(Variable_Global_GetValue(string, kWhole, method.get(), false, false));
    ASSERT_EQ(method->kind, static_cast<uint32_t>(VALUE_OBJECT));
    EXPECT_EQ(static_cast<CScriptRef*>(method->pObj)->m_pBuiltin, &NoOp);
    // The test frees the method object itself and then marks the value unset, so that the
    // TestValue does not release the same object again.
    delete method->pObj;
    method->kind = VALUE_UNSET;

    TestValue plain;
    Variable_Global_GetValue(m_stage, kWhole, plain.get(), false, false);
    EXPECT_EQ(RValue_GetKind(plain.get()), static_cast<uint32_t>(VALUE_UNSET));
    Function_Clear();
}

} // namespace

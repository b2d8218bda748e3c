/*
 * Checks how variable reads and writes find their target and what happens when the target is
 * missing, deactivated, read-only or a struct. The fixture prepares builtin variables, the name
 * table, two objects and the global object, and tests add instances or structs to them. The same
 * variable is then reached through an object pointer, a numeric id or a target value. Error texts
 * are captured in one call, and where the return value after an error matters, a second, silenced
 * call checks it. Tests that address all instances first make the fixture's room the current one.
 */
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Passed as the index when an access means the variable itself and not one array element.
constexpr int32_t kWhole = ARRAY_INDEX_WHOLE_VALUE;

class VariableAccess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Variable_BuiltIn_Init();
        Code_Variable_Init(0, 0, 0);
        Object_Init();
        // Creation order matters: o_hero gets index 0 and o_empty index 1, and the expected error
        // texts quote these numbers.
        m_hero = Object_Add();
        Object_Find(m_hero)->SetName("o_hero");
        m_empty = Object_Add();
        Object_Find(m_empty)->SetName("o_empty");
        m_hp = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "hp");
        Variable_Global_CreateObject(1, 4);
        // Instances here read through a prototype no earlier test wrote to.
        CInstance::ForgetPrototype();
    }

    void TearDown() override
    {
        // The room is a fixture member that outlives this function, so its active list must let go
        // of the instances before Instance_DeleteAll runs.
        for (CInstance* instance : m_instances)
            m_room.m_active.Remove(instance);
        // Some tests point this global at m_room, which is destroyed with the fixture.
        Run_CurrentRoom = nullptr;
        // The session state is global too. Left running and read-only, it could make writes to
        // managed instances fail in later tests.
        g_RollbackSessionState = RollbackSessionState{};
        Object_FreeAll();
        Instance_DeleteAll();
        Variable_Global_Release();
        Code_Variable_Init(0, 0, 0);
        Variable_BuiltIn_Free();
    }

    CInstance* AddInstance(int32_t object, uint32_t flags = 0)
    {
        // Ids count up from 100000 in order of creation, so a test's first instance can be
        // addressed by that literal number.
        auto* instance = new CInstance(0, 0, 100000 + static_cast<int32_t>(m_instances.size()), object, true);
        instance->m_instanceFlags |= flags;
        Instance_IdTable().Insert(instance->m_id, instance);
        m_room.m_active.Append(instance);
        m_instances.push_back(instance);
        return instance;
    }

    ZqObjectBase* NewStruct()
    {
        RValue holder = {};
        ZqObjectBase* object = RValue_NewStruct(&holder);
        // The holder is local to this function, so the struct is handed to m_objects, which tracks
        // it for the rest of the test.
        m_objects.Track(object);
        return object;
    }

    // The number a read gives (NaN when the read fails or gives no number).
    double ReadNumber(ZqObjectBase* object, int32_t id, int32_t index = kWhole)
    {
        TestValue out;
        // NaN equals no number, so a failed read cannot satisfy an EXPECT_EQ by accident, and
        // tests for a failed read use isnan. The kind check is strict: a value of another numeric
        // kind also gives NaN.
        if (!Variable_GetValue_Object(object, id, index, out.get(), false, false) || out->kind != VALUE_REAL)
            return std::nan("");
        return out->real;
    }

    static int32_t Builtin(const char* name) { return Variable_BuiltIn_Find(name); }

    TestObjects m_objects;
    CRoom m_room;
    std::vector<CInstance*> m_instances;
    int32_t m_hero = -1;
    int32_t m_empty = -1;
    int32_t m_hp = -1;
};

TEST_F(VariableAccess, BuiltinIdsReadTheInstanceButAreMembersOfStructs)
{
    CInstance* hero = AddInstance(m_hero);
    hero->m_x = 12.5f;
    EXPECT_EQ(ReadNumber(hero, Builtin("x")), 12.5);

    ZqObjectBase* plain = NewStruct();
    // The id that reaches m_x on an instance names an ordinary member on a struct, and this one
    // does not exist until the write below.
    EXPECT_TRUE(std::isnan(ReadNumber(plain, Builtin("x"))));
    Variable_SetValue_Object(plain, Builtin("x"), kWhole, Num(7).get());
    EXPECT_EQ(ReadNumber(plain, Builtin("x")), 7.0);
    EXPECT_EQ(hero->m_x, 12.5f);
}

TEST_F(VariableAccess, WritesGoThroughWritableBuiltinsAndRefuseReadOnlyOnes)
{
    CInstance* hero = AddInstance(m_hero);
    EXPECT_TRUE(Variable_SetValue_Object(hero, Builtin("y"), kWhole, Num(40).get()));
    EXPECT_EQ(hero->m_y, 40.0f);

    // The write is made twice: here for the error text, and below for the false result. Neither
    // attempt changes the id.
    EXPECT_EQ(ReportedError([&] { Variable_SetValue_Object(hero, Builtin("id"), kWhole, Num(5).get()); }),
              "unable to set built in variable id\n");
    EXPECT_TRUE(RaisedWhileSilenced(
        [&] { EXPECT_FALSE(Variable_SetValue_Object(hero, Builtin("id"), kWhole, Num(5).get())); }));
    EXPECT_EQ(hero->m_id, 100000);
}

// One value written and read back through each kind of target.
TEST_F(VariableAccess, EveryTargetKindReachesItsObject)
{
    CInstance* hero = AddInstance(m_hero);
    ZqObjectBase* plain = NewStruct();
    struct Case
    {
        TestValue target;
        ZqObjectBase* expected;
    };
    // In order: an instance id as a real, an object index as an int32, an instance reference, a
    // struct and an instance. Index 0 reaches hero because it is the object's only instance.
    std::vector<Case> cases;
    cases.push_back({Num(100000), hero});
    cases.push_back({Int32(m_hero), hero});
    cases.push_back({Ref(100000), hero});
    cases.push_back({Object(plain), plain});
    cases.push_back({Object(hero), hero});
    // Four of the five cases share hero, so the value grows with each one. A write that missed its
    // target would leave the old number and fail the check.
    double value = 1;
    for (Case& c : cases) {
        ASSERT_TRUE(Variable_SetValue(c.target.get(), m_hp, kWhole, Num(value).get()));
        EXPECT_EQ(ReadNumber(c.expected, m_hp), value);
        TestValue out;
        ASSERT_TRUE(Variable_GetValue(c.target.get(), m_hp, kWhole, out.get(), false, false));
        EXPECT_EQ(out->real, value);
        value += 1;
    }

    // The global object: read through -5 after a global write.
    Variable_Global_SetValue(m_hp, kWhole, Num(99).get());
    TestValue global;
    ASSERT_TRUE(Variable_GetValue_Id(-5, m_hp, kWhole, global.get(), false, false));
    EXPECT_EQ(global->real, 99.0);
}

// A target value that names no instance, object or struct.
TEST_F(VariableAccess, AReadOfATargetThatConvertsToNoIdIsTheConversionsError)
{
    const struct
    {
        TestValue target;
        const char* error;
    } cases[] = {{Undefined(), "I32 argument is undefined"}, {Unset(), "I32 argument is unset"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        TestValue out;
        EXPECT_EQ(ReportedError([&] { Variable_GetValue(c.target.get(), m_hp, kWhole, out.get(), false, false); }),
                  c.error);
        // Starts as true, so the check below passes only if the call really returns false after
        // raising its error.
        bool read = true;
        EXPECT_TRUE(RaisedWhileSilenced(
            [&] { read = Variable_GetValue(c.target.get(), m_hp, kWhole, out.get(), false, false); }));
        EXPECT_FALSE(read);
    }
}

TEST_F(VariableAccess, NooneReadsUndefinedAndTakesNoWrites)
{
    TestValue out;
    // This read succeeds and gives undefined, while the Target variant fails for the same id and
    // sets the not-found flag.
    EXPECT_TRUE(Variable_GetValue_Id(-4, m_hp, kWhole, out.get(), false, false));
    EXPECT_EQ(out->kind, static_cast<uint32_t>(VALUE_UNDEFINED));

    TestValue checked;
    EXPECT_FALSE(Variable_GetValue_Target(-4, m_hp, kWhole, checked.get(), false, false));
    EXPECT_EQ(g_VariableInstanceNotFound, 1);

    // Writing to noone is refused without any error text, so the false result is the only sign.
    bool result = true;
    EXPECT_EQ(ReportedError([&] { result = Variable_SetValue_Id(-4, m_hp, kWhole, Num(1).get()); }), "");
    EXPECT_FALSE(result);
}

TEST_F(VariableAccess, AnObjectWithoutInstancesIsReportedOnlyByTheCheckedWrite)
{
    EXPECT_EQ(ReportedError([&] { Variable_SetValue_Id(m_empty, m_hp, kWhole, Num(1).get()); }),
              "Unable to find any instance for object index '1' name 'o_empty'");
    // The direct write treats an object without instances as success and says nothing, though no
    // value is stored.
    EXPECT_EQ(ReportedError([&] { EXPECT_TRUE(Variable_SetValue_IdDirect(m_empty, m_hp, kWhole, Num(1).get())); }),
              "");
    // The read returns true but leaves the output alone, so the 3 put in beforehand survives. True
    // therefore does not prove that a value was found.
    TestValue out = Num(3);
    EXPECT_TRUE(Variable_GetValue_Id(m_empty, m_hp, kWhole, out.get(), false, false));
    EXPECT_EQ(out->real, 3.0);
    EXPECT_FALSE(Variable_GetValue_Target(m_empty, m_hp, kWhole, out.get(), false, false));
    EXPECT_EQ(g_VariableInstanceNotFound, 1);
}

TEST_F(VariableAccess, PrototypeMembersAreReadAndMissingOnesBecomeArraysForWrite)
{
    ZqObjectBase* base = NewStruct();
    ZqObjectBase* derived = NewStruct();
    derived->m_pPrototype = base;
    Variable_SetValue_Object(base, m_hp, kWhole, Num(30).get());
    EXPECT_EQ(ReadNumber(derived, m_hp), 30.0);
    // The value 30 came through the prototype, and reading it did not copy the member into
    // derived.
    EXPECT_EQ(derived->FindMemberById(m_hp), nullptr);

    const int32_t combo = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "combo");
    TestValue slot;
    EXPECT_FALSE(Variable_GetValue_Object(derived, combo, kWhole, slot.get(), false, false));
    // An ordinary read of the missing member fails. With both flags set and an element index
    // given, the read creates an array on derived itself, ready for an element write.
    ASSERT_TRUE(Variable_GetValue_Object(derived, combo, 0, slot.get(), true, true));
    const RValue* own = derived->FindMemberById(combo);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(RValue_GetKind(own), static_cast<uint32_t>(VALUE_ARRAY));
}

TEST_F(VariableAccess, ElementWritesBuildArraysAndWholeReadsCopyThem)
{
    CInstance* hero = AddInstance(m_hero);
    // Writing element 2 of a variable that has no value yet builds an array of length 3, and the
    // skipped elements read as 0.
    ASSERT_TRUE(Variable_SetValue_Id(hero->m_id, m_hp, 2, Num(8).get()));
    EXPECT_EQ(ReadNumber(hero, m_hp, 2), 8.0);
    EXPECT_EQ(ReadNumber(hero, m_hp, 0), 0.0);
    TestValue whole;
    ASSERT_TRUE(Variable_GetValue_Object(hero, m_hp, kWhole, whole.get(), false, false));
    ASSERT_EQ(whole->kind, static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(whole->pArray->Length(), 3);
}

TEST_F(VariableAccess, DeactivatedInstancesAreReachedOnlyByTheirId)
{
    // The flag hides the instance from lookups by object index and from -3 (all), but not from its
    // own id.
    CInstance* sleeping = AddInstance(m_hero, INSTANCE_DEACTIVATED);
    Run_CurrentRoom = &m_room;
    ASSERT_TRUE(Variable_SetValue_Id(sleeping->m_id, m_hp, kWhole, Num(5).get()));
    EXPECT_EQ(ReadNumber(sleeping, m_hp), 5.0);

    // The object does have an instance, yet the error reads as if it had none, because the
    // deactivated one does not count.
    EXPECT_EQ(ReportedError([&] { Variable_SetValue_Id(m_hero, m_hp, kWhole, Num(6).get()); }),
              "Unable to find any instance for object index '0' name 'o_hero'");
    EXPECT_EQ(ReportedError([&] { Variable_SetValue_Id(-3, m_hp, kWhole, Num(6).get()); }),
              "Unable to find any instance for object index '-3'");
    // The direct write reports nothing here either. The next check shows that the 6 did not reach
    // the sleeping instance.
    Variable_SetValue_IdDirect(m_hero, m_hp, kWhole, Num(6).get());
    EXPECT_EQ(ReadNumber(sleeping, m_hp), 5.0);

    TestValue out;
    EXPECT_FALSE(Variable_GetValue_Target(-3, m_hp, kWhole, out.get(), false, false));
    EXPECT_TRUE(Variable_GetValue_Target(sleeping->m_id, m_hp, kWhole, out.get(), false, false));
    EXPECT_EQ(out->real, 5.0);
}

TEST_F(VariableAccess, AllWritesEveryEligibleInstanceAndReadsTheFirst)
{
    CInstance* a = AddInstance(m_hero);
    // A deleted instance stays in the active list, so the write to all has to skip it by its flag.
    CInstance* gone = AddInstance(m_hero, INSTANCE_DELETED);
    // Belongs to the other object, which shows that -3 is not tied to one object index.
    CInstance* b = AddInstance(m_empty);
    Run_CurrentRoom = &m_room;
    ASSERT_TRUE(Variable_SetValue_Id(-3, m_hp, kWhole, Num(4).get()));
    EXPECT_EQ(ReadNumber(a, m_hp), 4.0);
    EXPECT_EQ(ReadNumber(b, m_hp), 4.0);
    EXPECT_TRUE(std::isnan(ReadNumber(gone, m_hp)));

    // Now a holds 1 and b still holds 4, so reading 1 through -3 shows that the first instance in
    // the list answers.
    Variable_SetValue_Object(a, m_hp, kWhole, Num(1).get());
    TestValue out;
    ASSERT_TRUE(Variable_GetValue_Id(-3, m_hp, kWhole, out.get(), false, false));
    EXPECT_EQ(out->real, 1.0);
    EXPECT_EQ(Instance_FindByObjectOrId(m_hero), a);
    EXPECT_EQ(Instance_FindByObjectOrId(b->m_id), b);
    // An index that names no object still gets the full message, with '(null)' in place of the
    // name.
    EXPECT_EQ(ReportedError([] { Instance_FindByObjectOrId(-7); }),
              "Unable to find any instance for object index '-7' name '(null)'");
}

TEST_F(VariableAccess, ManagedInstancesRefuseWritesWhileTheSessionSaysSo)
{
    Object_Find(m_hero)->m_flags |= OBJECT_MANAGED;
    CInstance* managed = AddInstance(m_hero, INSTANCE_MANAGED);
    CInstance* loose = AddInstance(m_empty);
    // Written before the session runs, so the refused writes below have a known value, 10, to
    // leave untouched.
    Variable_SetValue_Object(managed, m_hp, kWhole, Num(10).get());
    g_RollbackSessionState.running = 1;
    // A depth above zero during a running session makes managed instances read-only, and even a
    // plain number is refused.
    g_RollbackSessionState.readOnlyDepth = 1;
    EXPECT_EQ(ReportedError([&] { Variable_SetValue_Object(managed, m_hp, kWhole, Num(0).get()); }),
              "Writing to variable 'hp' in managed object 'o_hero' which is read-only. No error");
    EXPECT_EQ(ReadNumber(managed, m_hp), 10.0);

    g_RollbackSessionState.readOnlyDepth = 0;
    // At depth 0 numbers are accepted again, but a reference to an instance whose object is not
    // managed is still refused.
    EXPECT_EQ(ReportedError([&] { Variable_SetValue_Object(managed, m_hp, kWhole, Ref(loose->m_id).get()); }),
              "Writing reference to unmanaged object 'o_empty' to variable 'hp' in managed object 'o_hero'.");
    EXPECT_EQ(ReadNumber(managed, m_hp), 10.0);
    EXPECT_TRUE(Variable_SetValue_Object(managed, m_hp, kWhole, Num(11).get()));
    EXPECT_EQ(ReadNumber(managed, m_hp), 11.0);
}

TEST_F(VariableAccess, TargetsAreDescribedForErrorTexts)
{
    CInstance* hero = AddInstance(m_hero);
    ZqObjectBase* plain = NewStruct();
    // Despite this class name, the struct is described simply as "struct".
    plain->m_pClassName = "___struct___12";
    EXPECT_STREQ(Variable_DescribeTarget(hero, nullptr, -1), "o_hero");
    EXPECT_STREQ(Variable_DescribeTarget(nullptr, plain, -2), "struct");
    // Cleared first, so the 1 below can only come from the failed lookup of id 100050.
    g_VariableInstanceNotFound = 0;
    EXPECT_STREQ(Variable_DescribeTarget(nullptr, nullptr, 100050), "<unknown_object>");
    EXPECT_EQ(g_VariableInstanceNotFound, 1);
}

} // namespace

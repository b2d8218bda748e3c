/*
 * Checks the table of builtin functions: adding, finding, replacing and reading entries, and the
 * order in which the runner registers its own. Function_Add appends to a global table, and the
 * position there is the index that a search returns. A search also covers the scripts of a loaded
 * game, whose ids start at 100000. Because the table outlives a test, the fixture clears it on
 * both sides of each one.
 */
#include "runner/registration/Code_Registration.h"
#include "runtime/registry/Code_Function.h"
#include "tests/runner/GameDataFixture.h"

#include <string>

namespace {

// The tests compare only the addresses of BuiltinA and BuiltinB. Their different results keep the
// bodies from being identical, since a linker may fold identical functions into one address.
void BuiltinA(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    result.kind = VALUE_REAL;
    result.real = 1.0;
}

void BuiltinB(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    result.kind = VALUE_REAL;
    result.real = 2.0;
}

class FunctionRegistryTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // Earlier tests may have registered the builtins.
        Function_Clear();
    }

    void TearDown() override
    {
        Function_Clear();
        // The flag is global as well; true is the value the other tests start from.
        g_fFunctionDebugChecks = true;
        GameDataTest::TearDown();
    }

    static int32_t Find(const char* name)
    {
        // An odd start value shows whether a failed search writes the id. If it were left alone,
        // found would be false while id != -1 is true, and the check below would fail.
        int32_t id = 12345;
        bool found = Function_Find(name, id);
        EXPECT_EQ(found, id != -1) << (name != nullptr ? name : "(null)");
        return id;
    }
};

TEST_F(FunctionRegistryTest, EntriesKeepTheirIndicesWhenTheTableGrowsBy500)
{
    // The argument counts cycle through -1, 0 and 1, so entry 0 gets -1. The 500 entries fill the
    // first block exactly.
    for (int i = 0; i < 500; ++i)
        Function_Add(("f" + std::to_string(i)).c_str(), BuiltinA, i % 3 - 1, 0);
    EXPECT_EQ(g_BuiltinFunctionCapacity, 500);
    Function_Add("f500", BuiltinB, 2, 0);
    EXPECT_EQ(g_BuiltinFunctionCapacity, 1000);
    EXPECT_EQ(g_BuiltinFunctionCount, 501);

    // Entries 499 and 500 lie on either side of the growth; 0 and 1 show that the oldest ones came
    // through it.
    for (int i : {0, 1, 499, 500})
        EXPECT_EQ(Find(("f" + std::to_string(i)).c_str()), i);
    // Taken after the last Function_Add, since growth may move the table, and not to be used after
    // Function_Clear.
    const BuiltinFunctionEntry& last = g_pBuiltinFunctions[500];
    EXPECT_EQ(last.function, BuiltinB);
    EXPECT_EQ(last.argumentCount, 2);
    EXPECT_EQ(last.trailing, -1);
    EXPECT_EQ(g_pBuiltinFunctions[0].argumentCount, -1);

    Function_Clear();
    EXPECT_EQ(g_pBuiltinFunctions, nullptr);
    EXPECT_EQ(g_BuiltinFunctionCount, 0);
    EXPECT_EQ(g_BuiltinFunctionCapacity, 0);
}

TEST_F(FunctionRegistryTest, UnknownEmptyAndNullNamesGiveMinusOne)
{
    Function_Add("known", BuiltinA, 0, 0);
    EXPECT_EQ(Find(""), -1);
    EXPECT_EQ(Find(nullptr), -1);
    EXPECT_EQ(Find("unknown"), -1);
    // A mere prefix of "known" must not match.
    EXPECT_EQ(Find("know"), -1);
}

TEST_F(FunctionRegistryTest, DuplicateNamesAreKeptAndTheFirstIsFound)
{
    Function_Add("twice", BuiltinA, 1, 0);
    Function_Add("twice", BuiltinB, 2, 0);
    // Adding does not look for an existing name. The second entry exists at index 1, but a search
    // by name stops at index 0.
    EXPECT_EQ(g_BuiltinFunctionCount, 2);
    EXPECT_EQ(Find("twice"), 0);
}

TEST_F(FunctionRegistryTest, NamesLongerThan63CharactersAreCut)
{
    std::string longName(70, 'n');
    ::testing::internal::CaptureStdout();
    Function_Add(longName.c_str(), BuiltinA, 0, 0);
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(g_pBuiltinFunctions[0].name), std::string(63, 'n'));
    EXPECT_NE(log.find("name too long"), std::string::npos);
    EXPECT_EQ(Find(std::string(63, 'n').c_str()), 0);
    // Only the stored name is cut, not the one searched for: 70 characters do not match the 63
    // that were kept.
    EXPECT_EQ(Find(longName.c_str()), -1);
}

// Scripts of the sample file: "tsl_Script_walk" (index 0), an empty slot,
// "jump" (index 2).
TEST_F(FunctionRegistryTest, ScriptsComeBeforeBuiltinsOfTheSameName)
{
    ASSERT_TRUE(Load(SmallGame().Build()));
    // Loading registered the runner's builtins; these three follow them.
    const int32_t first = g_BuiltinFunctionCount;
    Function_Add("jump", BuiltinA, 0, 0);
    Function_Add("tsl_Script_walk", BuiltinA, 0, 0);
    Function_Add("run", BuiltinA, 0, 0);

    // 100000 plus script slot 2, although a builtin of that name now stands at index first.
    EXPECT_EQ(Find("jump"), 100002);
    EXPECT_EQ(Find("tsl_Script_walk"), 100000);
    EXPECT_EQ(Find("run"), first + 2);
    // Script names match exactly: the prefix is not taken off.
    EXPECT_EQ(Find("walk"), -1);
}

TEST_F(FunctionRegistryTest, ReplaceKeepsTheIndexAndIgnoresUnknownNames)
{
    Function_Add("a", BuiltinA, 1, 0);
    Function_Add("b", BuiltinA, 1, 0);
    Function_Replace("b", BuiltinB);
    // Replacing an unknown name must not append it, so the count below stays 2.
    Function_Replace("missing", BuiltinB);
    EXPECT_EQ(g_BuiltinFunctionCount, 2);
    EXPECT_EQ(g_pBuiltinFunctions[0].function, BuiltinA);
    EXPECT_EQ(g_pBuiltinFunctions[1].function, BuiltinB);
    EXPECT_EQ(Find("b"), 1);
}

TEST_F(FunctionRegistryTest, GetEntryFillsOnlyForIndicesInTheTable)
{
    Function_Add("a", BuiltinA, 3, 0);
    const char* name = "untouched";
    TSLBuiltinFunction function = BuiltinB;
    int32_t count = 99;
    // With one entry the only valid index is 0; these are its neighbours on both sides. The
    // outputs must keep their start values.
    for (int32_t index : {-1, 1}) {
        Function_GetEntry(index, name, function, count);
        EXPECT_STREQ(name, "untouched");
        EXPECT_EQ(function, BuiltinB);
        EXPECT_EQ(count, 99);
    }
    Function_GetEntry(0, name, function, count);
    EXPECT_STREQ(name, "a");
    EXPECT_EQ(function, BuiltinA);
    EXPECT_EQ(count, 3);
}

TEST_F(FunctionRegistryTest, ReleaseModeStoresTheDebugChecksFlag)
{
    // The argument lands in the flag unchanged, so true switches the checks flag on.
    Function_SetReleaseMode(false);
    EXPECT_FALSE(g_fFunctionDebugChecks);
    Function_SetReleaseMode(true);
    EXPECT_TRUE(g_fFunctionDebugChecks);
}

TEST_F(FunctionRegistryTest, RegistrationRunsTheGroupsInOrderWithTheirLabels)
{
    ::testing::internal::CaptureStdout();
    InitTSLFunctions();
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc.."
                       "Time..DS..Sound..Physics..Gamepad..Buffers..Networking..Shaders..Tallow..Multiplayer..Fini\n"),
              std::string::npos)
        << log;

    // The data-structure group: the general pair, then stacks (11), queues
    // (12), lists (23), maps (32), priority queues (16) and grids (40).
    int32_t precision = Find("ds_set_precision");
    // The offsets below are meaningless without this base, so a missing name ends the test here.
    // They are running sums: 2 + 11 = 13 for queues, 13 + 12 = 25 for lists, 25 + 23 = 48 for
    // maps, 48 + 32 = 80 for priorities and 80 + 16 = 96 for grids. The fortieth grid function is
    // then at 96 + 39 = 135.
    ASSERT_GE(precision, 0);
    EXPECT_EQ(Find("ds_exists"), precision + 1);
    EXPECT_EQ(Find("ds_stack_create"), precision + 2);
    EXPECT_EQ(Find("ds_queue_create"), precision + 13);
    EXPECT_EQ(Find("ds_list_create"), precision + 25);
    EXPECT_EQ(Find("ds_map_create"), precision + 48);
    EXPECT_EQ(Find("ds_priority_create"), precision + 80);
    EXPECT_EQ(Find("ds_grid_create"), precision + 96);
    EXPECT_EQ(Find("ds_grid_sort"), precision + 135);
    EXPECT_GT(Find("ds_map_find_last"), Find("ds_map_create"));
    EXPECT_EQ(g_pBuiltinFunctions[precision].trailing, -1);
    // The script-object runtime's internal names come with the "Tallow.." group, after the data structures.
    EXPECT_GT(Find("@@NewTSLObject@@"), Find("ds_map_create"));

    // Registering a second time must neither add entries nor shift the indices.
    int32_t count = g_BuiltinFunctionCount;
    ::testing::internal::CaptureStdout();
    InitTSLFunctions();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_BuiltinFunctionCount, count);
    EXPECT_EQ(Find("ds_exists"), precision + 1);
}

} // namespace

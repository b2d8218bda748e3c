/*
 * Checks how variable names become ids. Builtin names resolve to their row in the builtin table,
 * while other names share one list whose ids start at 100000. The same numbering serves names
 * added at run time, the slot records of a game module and the variable records whose ids are
 * patched into bytecode. The fixture initialises the name table around each test, which is why the
 * expected ids can be written as literal numbers.
 */
#include "base/support/Common.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/Code_Variable_Load.h"
#include "runtime/registry/GameData_Chains.h"
#include "runtime/registry/GameData_Variables.h"
#include "runtime/registry/GameModule.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class VariableIds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Variable_BuiltIn_Init();
        Code_Variable_Init(0, 4, 0);
    }
    void TearDown() override
    {
        // Teardown undoes SetUp in reverse: the names are reset before the builtin table is freed.
        Code_Variable_Init(0, 0, 0);
        Variable_BuiltIn_Free();
    }
};

TEST_F(VariableIds, NamesGetIdsInFirstSeenOrderAndKeepThem)
{
    EXPECT_EQ(Code_Variable_FindAlloc_Instance("hp", 0), 100000);
    // Both allocating calls draw on the same list. A known name keeps its id whichever call asks
    // for it, as "hp" and "mp" show below.
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "mp"), 100001);
    EXPECT_EQ(Code_Variable_FindAlloc_Instance("combo", 0), 100002);
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "hp"), 100000);
    EXPECT_EQ(Code_Variable_FindAlloc_Instance("mp", 3), 100001);
    EXPECT_EQ(Code_Variable_Find_Slot_From_Name("combo"), 100002);
    EXPECT_EQ(Code_Variable_Find_Slot_From_Name(nullptr, "never"), -1);
    EXPECT_STREQ(Code_Variable_GetName(-5, 100001), "mp");
}

TEST_F(VariableIds, BuiltinNamesResolveToTheirRows)
{
    const int32_t x = Variable_BuiltIn_Find("x");
    const int32_t room = Variable_BuiltIn_Find("room");
    // Row 0 is a real id, so a caller must compare with -1, not 0, to detect a missing name.
    ASSERT_EQ(x, 0);
    ASSERT_GT(room, 0);
    EXPECT_EQ(Code_Variable_FindAlloc_Instance("x", 0), x);
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "room"), room);
    EXPECT_EQ(Code_Variable_FindAlloc("room"), room);
    // Resolving builtins adds nothing to the game's name list.
    EXPECT_EQ(Code_Variable_NameCount(), 0);
    EXPECT_STREQ(Code_Variable_GetName(0, room), "room");
}

// A name that shares the builtin map's 31-bit hash with a builtin is still
// a game variable of its own.
TEST_F(VariableIds, AHashCollisionWithABuiltinStaysAGameVariable)
{
    const char* builtin = "background_width";
    const char* game = "v_687190";
    // Clears the top bit of the hash to match the 31-bit key of the builtin map.
    const auto hash31 = [](const char* s) {
        return MurmurHash3_32(s, static_cast<int>(std::strlen(s)), 0) & 0x7FFFFFFFu;
    };
    // The premise of the test: unless the two names share a hash, the checks below prove nothing
    // about collisions.
    ASSERT_EQ(hash31(builtin), hash31(game));
    EXPECT_EQ(Variable_BuiltIn_Find(game), -1);
    EXPECT_EQ(Code_Variable_FindAlloc_Instance(game, 0), 100000);
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "other"), 100001);
    EXPECT_GE(Code_Variable_FindAlloc(game), 100000);
    EXPECT_EQ(Code_Variable_FindAlloc_Instance(builtin, 0), Variable_BuiltIn_Find(builtin));
}

// The list was sized for 4 names; many more still get their own ids.
TEST_F(VariableIds, TheNameListGrowsPastAnUnderstatedCount)
{
    for (int i = 0; i < 100; ++i) {
        const std::string name = "var" + std::to_string(i);
        ASSERT_EQ(Code_Variable_FindAlloc_Instance(name.c_str(), 0), 100000 + i);
    }
    // A separate pass after all the insertions, so names stored before the list grew are checked
    // again afterwards.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Code_Variable_GetName(0, 100000 + i), "var" + std::to_string(i));
}

TEST_F(VariableIds, RunTimeNamesTakeTheLowestFreePosition)
{
    // Takes 100003 while 100000 to 100002 are still free. The next three names fill that gap, and
    // the fourth skips the taken id and gets 100004.
    Code_Variable_StoreResolved("late", 100003);
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "first"), 100000);
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "second"), 100001);
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "third"), 100002);
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(nullptr, "fourth"), 100004);
    EXPECT_EQ(Code_Variable_Find_Slot_From_Name("late"), 100003);
}

TEST_F(VariableIds, UnknownIdsHaveFixedNames)
{
    EXPECT_STREQ(Code_Variable_GetName(0, 100050), "<unknown variable>");
    // Ids below 100000, negative ones included, count as builtin even when no row matches, which
    // decides between the two texts.
    EXPECT_STREQ(Code_Variable_GetName(0, 5000), "<unknown built-in variable>");
    EXPECT_STREQ(Code_Variable_GetName(0, -1), "<unknown built-in variable>");
}

TEST_F(VariableIds, DebuggerLookupGivesGameIdsOnlyForItsVariableKinds)
{
    const int32_t xspd = Code_Variable_FindAlloc_Instance("xspd", 0);
    for (int32_t kind : {0, 1, 2, 4})
        EXPECT_EQ(Code_Variable_Find("xspd", kind), xspd) << kind;
    // Kind 3 does not find the game variable, yet it does find the builtin "x" at row 0.
    EXPECT_EQ(Code_Variable_Find("xspd", 3), -1);
    EXPECT_EQ(Code_Variable_Find("x", 3), 0);
    EXPECT_EQ(Code_Variable_Find("unknown", 0), -1);
}

TEST_F(VariableIds, OlderFormatNamesAppendToTheLegacyList)
{
    Code_Variable_InitLegacyNames(0);
    // Numbering starts at 100000 here as well, a repeated name keeps its id, and builtin names
    // still come first.
    EXPECT_EQ(Code_Variable_FindAlloc("a"), 100000);
    EXPECT_EQ(Code_Variable_FindAlloc("b"), 100001);
    EXPECT_EQ(Code_Variable_FindAlloc("a"), 100000);
    EXPECT_EQ(Code_Variable_FindAlloc("x"), 0);
}

// Slots of a game module: the first G are globals, resolved in order; the
// second pass registers the ids the module already carries.
TEST_F(VariableIds, BindingPassesGiveEverySlotItsId)
{
    // An id of -1 marks a slot still to be resolved, while hp arrives with 100007 already set.
    VariableSlotRecord score{"score_total", -1};
    VariableSlotRecord lives{"lives", -1};
    VariableSlotRecord stage{"stage", -1};
    VariableSlotRecord hp{"hp", 100007};
    VariableSlotRecord hpAgain{"hp", -1};
    VariableSlotRecord* slots[] = {&score, &lives, &stage, &hp, &hpAgain, nullptr};

    // The first three slots are the globals. "lives" is builtin and uses up no game id, so "stage"
    // follows "score_total" directly as 100001.
    Code_Variable_BindGlobalSlots(slots, 3, 2);
    EXPECT_EQ(score.id, 100000);
    EXPECT_EQ(lives.id, Variable_BuiltIn_Find("lives"));
    EXPECT_EQ(stage.id, 100001);
    // The list of global names does include the builtin "lives", which puts "stage" at index 2.
    ASSERT_EQ(Code_Variable_GlobalNameCount(), 3);
    EXPECT_STREQ(Code_Variable_GlobalName(2), "stage");

    // V = 2 under-states the module: id 100007 still gets its name.
    Code_Variable_BindRemainingSlots(slots, 2);
    EXPECT_STREQ(Code_Variable_GetName(0, 100007), "hp");
    EXPECT_EQ(Code_Variable_Find_Slot_From_Name("hp"), 100007);
    // The second "hp" slot had no id, so it takes the one registered for that name by the slot
    // before it.
    EXPECT_EQ(hpAgain.id, 100007);
    EXPECT_EQ(lives.id, Variable_BuiltIn_Find("lives"));
}

// The variable chunk's records resolve in order and every occurrence of a
// name in the bytecode takes its id.
TEST_F(VariableIds, ChunkPassPatchesEveryOccurrence)
{
    std::vector<uint8_t> image(64, 0);
    // Copying through memcpy reads a word at any byte offset without an alignment requirement.
    auto word = [&image](uint32_t at) {
        uint32_t w;
        std::memcpy(&w, image.data() + at, 4);
        return w;
    };
    auto put = [&image](uint32_t at, uint32_t w) { std::memcpy(image.data() + at, &w, 4); };
    // "hp" at 8 and 20 (distance 12), "x" at 40; operand words keep their top 5 bits.
    put(12, 0xA0000000u | 12u);
    // The operand word sits 4 bytes after its occurrence: 8 gives 12, 20 gives 24 and 40 gives 44.
    // The low bits at 12 hold the distance 12 that leads from 8 to 20. The last occurrence needs
    // no distance, because the record's count ends the walk.
    put(24, 0xA0000000u);
    put(44, 0x08000000u);
    VariableRecord records[2] = {};
    records[0].name = "hp";
    records[0].occurrences = 2;
    records[0].firstOccurrence = 8;
    records[1].name = "x";
    records[1].occurrences = 1;
    records[1].firstOccurrence = 40;
    // The table is global and is about to point at the local records array, so the old contents
    // are kept for restoring.
    const VariableTable saved = g_Variables;
    g_Variables = VariableTable{};
    g_Variables.currentLayout = true;
    g_Variables.capacity = 2;
    g_Variables.count = 2;
    g_Variables.records = records;

    const bool ok = Code_Variable_LoadChunk(image.data(), static_cast<uint32_t>(image.size()));
    // Restored before the ASSERT, which leaves the test at once on failure and would skip it.
    g_Variables = saved;
    ASSERT_TRUE(ok);
    // The id replaces the distance in the low 27 bits, and the top 5 bits stay as they were.
    EXPECT_EQ(word(12), 0xA0000000u | 100000u);
    EXPECT_EQ(word(24), 0xA0000000u | 100000u);
    // The id of "x" is 0, so its patched word looks the same as before.
    EXPECT_EQ(word(44), 0x08000000u);
    EXPECT_TRUE(Code_Variable_MapExists());
}

} // namespace

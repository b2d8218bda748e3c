// The demo game's data file loaded through the runner's loader with the game
// module: code entries bound by position, slots resolved, the script files'
// methods made by global initialisation.
#include "game/Module/GameAssets.h"
#include "game/Module/GameCode_Slots.h"
#include "game/Module/GameScripts_Code.h"
#include "runner/scripts/Script_Prepare.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/registry/GameData_Code.h"
#include "tests/game/DemoGameFixture.h"

#include <cstring>
#include <vector>

namespace {

TEST_F(DemoGameTest, EveryCodeEntryIsBoundByPosition)
{
    ASSERT_NE(g_pGameModule, nullptr);
    EXPECT_EQ(g_pGameModule->codeTable, g_GameCodeTable);
    ASSERT_EQ(g_CodeTable.count, static_cast<uint32_t>(GAME_CODE_COUNT));
    // Code objects are made as the chunks name code entries (scripts,
    // events, room code); each takes the table entry of its entry's index.
    std::vector<bool> seen(GAME_CODE_COUNT, false);
    for (int32_t i = 0; i < g_CodeObjects.count; ++i) {
        CCode* code = Code_GetByIndex(i);
        if (code == nullptr)
            continue;
        ASSERT_GE(code->m_index, 0);
        ASSERT_LT(code->m_index, GAME_CODE_COUNT);
        ASSERT_EQ(code->m_pNative, &g_GameCodeTable[code->m_index]);
        EXPECT_STREQ(code->m_pName, g_GameCodeTable[code->m_index].name);
        seen[code->m_index] = true;
    }
    // Every event and room creation code is reached from an object or room.
    for (int32_t i = CODE_RoomCC_r_stage0a_0_Create; i < GAME_CODE_COUNT; ++i) {
        const char* name = g_GameCodeTable[i].name;
        if (std::strncmp(name, "tsl_Object_", 11) == 0 || std::strncmp(name, "tsl_RoomCC_", 11) == 0) {
            EXPECT_TRUE(seen[i]) << name;
        }
    }
}

TEST_F(DemoGameTest, SlotsGetTheirIds)
{
    // Scripts of the file: the binders and global functions, 100000 + their
    // script index; event entries keep 100000 + their position.
    EXPECT_EQ(g_CodeSlots[CODE_GlobalScript_marcos].id, 100000);
    EXPECT_EQ(g_CodeSlots[CODE_Script_cam_x].id, 100005);
    const int32_t firstEvent = CODE_RoomCC_r_stage0a_0_Create;
    EXPECT_EQ(g_CodeSlots[firstEvent].id, 100000 + firstEvent);
    EXPECT_EQ(g_CodeSlots[GAME_CODE_COUNT - 1].id, 100000 + GAME_CODE_COUNT - 1);

    // Own names are instance variables; the builtin names are builtins.
    EXPECT_GE(g_var_cam_x.id, 100000);
    EXPECT_GE(g_var____struct___0.id, 100000);
    EXPECT_LT(g_var_x.id, 100000);
    EXPECT_LT(g_var_view_camera.id, 100000);
    EXPECT_NE(g_var_x.id, g_var_y.id);
    for (int32_t i = 0; g_GameFunctionSlots[i] != nullptr; ++i)
        EXPECT_GE(g_GameFunctionSlots[i]->id, 0) << g_GameFunctionSlots[i]->name;
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("clamp", id));
    EXPECT_EQ(g_fn_clamp.id, id);
}

TEST_F(DemoGameTest, GlobalInitialisationMakesTheFunctionsCallable)
{
    ASSERT_TRUE(Script_Prepare());
    ZqObjectBase* global = Variable_GlobalObject();
    ASSERT_NE(global, nullptr);
    for (const VariableSlotRecord* slot : {&g_var_marcos, &g_var_cam_x, &g_var_x_in_cam, &g_var_anim_update,
                                           &g_var_coll_rect}) {
        RValue* value = global->GetVarSlot(slot->id);
        ASSERT_TRUE(JS_IsMethodValue(value)) << slot->name;
    }
    auto* camX = static_cast<CScriptRef*>(global->GetVarSlot(g_var_cam_x.id)->pObj);
    EXPECT_EQ(camX->m_pNativeEntry, &tsl_Script_cam_x);
    EXPECT_EQ(camX->BoundSelf(), global);
}

TEST_F(DemoGameTest, ObjectsCarryTheirEvents)
{
    EXPECT_STREQ(g_GameObjects[OBJ_o_block].name, "o_block");
    EXPECT_EQ(OBJ_o_block, 38);
    EXPECT_EQ(OBJ_o_enemy, 40);
    EXPECT_EQ(OBJ_o_enemy09a, 128);
    EXPECT_EQ(ROOM_r_stage0b, 12);
    EXPECT_EQ(ROOM_r_stage4c, 21);
}

} // namespace

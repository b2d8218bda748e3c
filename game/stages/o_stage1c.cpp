// Events of o_stage1c: round 2's boss section, one fight, then o_enemy07a
// with its endless reinforcements, the banner and next_stage.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight[] = {{0, Left, 8}, {1, Right, 65}, {2, Left, 56}, {3, Right, 10}};
constexpr double kReinforcements[] = {10, 35, 81, 50, 89, 31, 0};
constexpr int32_t kBossStep = 4;

constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight, .kills = {.step = 2, .max_x = kStageRoomEnd}},
    {.step = 2, .phase = Walk, .next = 3, .alarm = 30, .reset_ei = false},
    {.step = 3, .phase = BossEntrance, .next = kBossStep, .boss = 47},
    {.step = kBossStep, .phase = Boss, .next = 5},
    {.step = 5, .phase = Clear, .next = 6},
    {.step = 6, .phase = Leave, .next = 7},
    {.step = 7, .phase = Fade},
};

constexpr StageDirector kRoom = {.music = 19, .max_x = 128, .last = 7, .min_y = 156, .enemy_list = kReinforcements, .steps = kScript};

} // namespace

void tsl_Object_o_stage1c_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage1c_Create_0, self, other);
    Stage_Create(f, kRoom);
}

void tsl_Object_o_stage1c_Alarm_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage1c_Alarm_0, self, other);
    Stage_Alarm(f, kRoom);
}

void tsl_Object_o_stage1c_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage1c_Step_0, self, other);
    Stage_Step(f, kRoom);
}

void tsl_Object_o_stage1c_Step_2(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage1c_Step_2, self, other);
    Stage_Parallax(f);
}

void tsl_Object_o_stage1c_Other_10(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage1c_Other_10, self, other);
    Stage_Kill(f, kRoom);
}

void tsl_Object_o_stage1c_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage1c_Draw_0, self, other);
    Stage_DrawBoss(f, kBossStep);
}

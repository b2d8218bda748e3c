// Events of o_stage0c: the boss room of round 1. A timed wave, then Scrag
// with endless reinforcements; his defeat ends the round with the banner.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kArea1[] = {
    {0, Left, OBJ_o_enemy03a}, {1, Right, OBJ_o_enemy01a}, {2, Left, OBJ_o_enemy00a}, {3, Right, OBJ_o_enemy02b}};
constexpr double kReinforcements[] = {OBJ_o_enemy00b, OBJ_o_enemy01b, OBJ_o_enemy02b,
                                      OBJ_o_enemy00a, OBJ_o_enemy01a, OBJ_o_enemy02a};
constexpr int32_t kBossStep = 4;

constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kArea1, .kills = {.step = 2, .max_x = kStageRoomEnd}},
    {.step = 2, .phase = Walk, .next = 3, .alarm = 30, .reset_ei = false},
    {.step = 3, .phase = BossEntrance, .next = kBossStep, .boss = OBJ_o_enemy04a},
    {.step = kBossStep, .phase = Boss, .next = 5},
    {.step = 5, .phase = Clear, .next = 6},
    {.step = 6, .phase = Leave, .next = 7},
    {.step = 7, .phase = Fade},
};

constexpr StageDirector kRoom = {
    .music = 19, .max_x = 128, .last = 6, .min_y = 160, .enemy_list = kReinforcements, .steps = kScript};

} // namespace

void tsl_Object_o_stage0c_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage0c_Create_0, self, other);
    Stage_Create(f, kRoom);
}

void tsl_Object_o_stage0c_Alarm_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage0c_Alarm_0, self, other);
    Stage_Alarm(f, kRoom);
}

void tsl_Object_o_stage0c_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage0c_Step_0, self, other);
    Stage_Step(f, kRoom);
}

void tsl_Object_o_stage0c_Other_10(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage0c_Other_10, self, other);
    Stage_Kill(f, kRoom);
}

void tsl_Object_o_stage0c_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_stage0c_Draw_0, self, other);
    Stage_DrawBoss(f, kBossStep);
}

// Events of o_stage2c: round 3's boss screen. o_enemy08a waits where it
// stands while an endless cycle of enemies comes at the heroes; its defeat
// ends the round.
#include "game/stages/StageDirector.h"
#include "game/Module/GameStrings.h"

namespace {

using enum StagePhase;

constexpr double kCycle[] = {30, 42, 0, 31, 72, 31, 10};
constexpr double kBossX = 272;
constexpr double kBossY = 188;
constexpr int32_t kFirstSpawn = 200;
constexpr int32_t kBossStep = 0;

constexpr StageStep kScript[] = {
    {.step = kBossStep, .phase = Boss, .next = 1},
    {.step = 1, .phase = Clear, .next = 2},
    {.step = 2, .phase = Leave, .next = 3},
    {.step = 3, .phase = Fade},
};

} // namespace

// The camera keeps the parent's bounds.
constexpr StageDirector kStage2c = {.music = 19, .max_x = kStageRoomEnd, .min_y = 156, .enemy_list = kCycle, .steps = kScript,
                                    .boss_step = kBossStep};

// The boss waits on the floor from the start; the cycle begins 200 steps in.
GAME_EVENT(o_stage2c, Create, 0)
{
    Stage_Create(f, kStage2c);
    f.Line(13); me[g_var_ei] = 0;
    f.Line(14); me[g_var_boss] = f.CallValue(me[g_var_come], kBossX, kBossY, kBossY, OBJ_o_enemy08a, kWait2);
    f.Line(15); me[g_var_alarm][0] = kFirstSpawn;
}

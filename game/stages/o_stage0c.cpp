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

} // namespace

constexpr StageDirector kStage0c = {
    .music = 19, .max_x = 128, .last = 6, .min_y = 160, .enemy_list = kReinforcements, .steps = kScript, .boss_step = kBossStep};

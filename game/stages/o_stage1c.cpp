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

} // namespace

constexpr StageDirector kStage1c = {.music = 19, .max_x = 128, .last = 7, .min_y = 156, .enemy_list = kReinforcements, .steps = kScript, .boss_step = kBossStep};

// Events of o_stage3c: round 4's boss section, a health pickup beside each
// hero, one fight, then o_enemy07c with its stream, the banner and
// next_stage.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight[] = {{0, Left, 114}, {1, Right, 30}, {2, Left, 113}, {3, Right, 10}, {3, Left, 106}, {4, Right, 53}};
constexpr double kStream[] = {0, 70, 71, 30, 35, 10, 106, 15};
constexpr int32_t kBossStep = 3;

constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight, .enough = 5, .kills = {.step = 2, .max_x = kStageRoomEnd}},
    // The boss walks in as the camera locks.
    {.step = 2, .phase = Walk, .next = kBossStep, .alarm = 200, .boss = 126},
    {.step = kBossStep, .phase = Boss, .next = 4},
    {.step = 4, .phase = Clear, .next = 5},
    {.step = 5, .phase = Leave, .next = 6},
    {.step = 6, .phase = Fade},
};

} // namespace

constexpr StageDirector kStage3c = {.music = 19, .max_x = 192, .last = 9, .min_y = 156, .enemy_list = kStream, .steps = kScript,
                                    .pickup_beside = OBJ_o_item03, .boss_step = kBossStep, .boss_bar_width = kStageWideBossBar};

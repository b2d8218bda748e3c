// Events of o_stage4c: round 5's third section, a health pickup beside each
// hero, one fight, then o_enemy09a with its stream; the fade leads to room
// 22, the final battle.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight[] = {{0, Left, 70}, {1, Right, 16}, {2, Left, 1}, {2, Left, 78}, {3, Right, 71}, {3, Left, 8}};
constexpr double kStream[] = {33, 16, 123, 25, 1, 80};
constexpr int32_t kBossStep = 4;

constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight, .enough = 5, .kills = {.step = 2, .max_x = kStageRoomEnd}},
    {.step = 2, .phase = Walk, .next = 3, .reset_ei = false},
    {.step = 3, .phase = BossEntrance, .next = kBossStep, .boss = 128, .boss_y = 164, .boss_first = 180},
    {.step = kBossStep, .phase = Boss, .next = 5, .reinforcement_period = 160, .sweep = 150},
    {.step = 5, .phase = Leave, .next = 6, .leave_locks = false},
    {.step = 6, .phase = Fade, .room = ROOM_r_stage4d},
};

} // namespace

constexpr StageDirector kStage4c = {.music = 19, .max_x = 192, .last = 11, .min_y = 160, .enemy_list = kStream, .steps = kScript,
                                    .pickup_beside = OBJ_o_item03, .boss_step = kBossStep, .boss_bar_width = kStageWideBossBar, .boss_banner = false};

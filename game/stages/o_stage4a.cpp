// Events of o_stage4a: round 5's first section, three fights at three
// locks, then o_enemy08a with its stream; the heroes keep their controls
// through the fade to room 20.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight1[] = {{0, Left, 10}, {1, Right, 0}, {2, Left, 11}, {3, Right, 15}, {4, Left, 71}};
constexpr StageSpawn kFight2[] = {{0, Right, 65}, {1, Left, 35}, {2, Right, 8}, {3, Left, 70}, {4, Right, 72}, {4, Left, 31}};
constexpr StageSpawn kFight3[] = {{0, Right, 33}, {0, Left, 1}};
constexpr double kStream[] = {56, 106, 50, 33, 8, 114};
constexpr int32_t kBossStep = 7;

constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight1, .enough = 5, .kills = {.step = 2, .last = 10, .max_x = 448}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Wave, .spawns = kFight2, .enough = 5, .kills = {.step = 4, .last = 6, .max_x = kStageRoomEnd}},
    {.step = 4, .phase = Walk, .next = 5},
    {.step = 5, .phase = Burst, .spawns = kFight3, .kills = {.step = 6, .alarm = 30}},
    {.step = 6, .phase = BossEntrance, .next = kBossStep, .boss = 13, .boss_y = 164, .boss_first = 180},
    // The stream enters 8 pixels outside the view.
    {.step = kBossStep, .phase = Boss, .next = 8, .reinforcement_period = 160, .reinforcement_column = 8},
    {.step = 8, .phase = Leave, .next = 9, .leave_locks = false},
    {.step = 9, .phase = Fade, .room = ROOM_r_stage4b},
};

} // namespace

constexpr StageDirector kStage4a = {.music = 29, .every_player = true, .max_x = 192, .last = 9, .min_y = 160, .enemy_list = kStream, .steps = kScript, .boss_step = kBossStep, .boss_bar_width = kStageWideBossBar, .boss_banner = false};

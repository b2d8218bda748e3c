// Events of o_stage3a: round 4's first section, four fights at three locks;
// then room 18.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight1[] = {{0, Left, 8}, {1, Right, 31}, {2, Left, 0}, {3, Right, 70}, {4, Left, 30}};
constexpr StageSpawn kFight2[] = {{0, Right, 35}, {1, Left, 15}, {2, Right, 81}, {3, Left, 70}, {4, Right, 71}, {4, Left, 105}};
// Two spawns against the count of 7 set by step 3; placed enemies supply the other five kills.
constexpr StageSpawn kFight3[] = {{0, Left, 113}, {1, Right, 10}};
// Groups of two, two, one and two make seven spawns, the whole .last of step 5, so a changed row
// needs that count changed too.
constexpr StageSpawn kFight4[] = {{0, Right, 56}, {0, Left, 42}, {1, Left, 105}, {1, Right, 78}, {2, Left, 71}, {3, Left, 11}, {3, Right, 30}};

// Steps 5 and 6 are fought at the same lock: step 5 has no max_x and resets ei so that kFight4
// starts from its first row.
constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight1, .kills = {.step = 2, .last = 9, .max_x = 448}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Wave, .spawns = kFight2, .kills = {.step = 4, .last = 7, .max_x = kStageRoomEnd}},
    {.step = 4, .phase = Walk, .next = 5},
    {.step = 5, .phase = Wave, .spawns = kFight3, .kills = {.step = 6, .last = 7, .reset_ei = true, .alarm = 30}},
    {.step = 6, .phase = Wave, .spawns = kFight4, .kills = {.step = 7, .alarm = 50}},
    {.step = 7, .phase = Leave, .next = 8},
    {.step = 8, .phase = Fade, .room = ROOM_r_stage3b},
};

} // namespace

// The 8 is kFight1's count, five spawns and three placed enemies.
constexpr StageDirector kStage3a = {.music = 2, .every_player = true, .max_x = 192, .last = 8, .min_y = 156, .steps = kScript};

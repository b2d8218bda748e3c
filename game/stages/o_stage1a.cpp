// Events of o_stage1a: round 2's first section, four waves at three
// locks, then the walk on to room 14.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kWave1[] = {{0, Left, 109}, {1, Right, 105}, {2, Left, 89}, {3, Right, 81}};
constexpr StageSpawn kWave2[] = {{0, Right, 89}, {1, Left, 70}, {2, Right, 0}, {3, Left, 15}, {4, Right, 35}};
constexpr StageSpawn kWave3[] = {{0, Left, 0}, {1, Right, 89}, {2, Left, 10}, {3, Right, 105}};
// Pairs, however many already fight.
constexpr StageSpawn kWave4[] = {{0, Left, 31}, {0, Right, 109}, {1, Left, 8}, {1, Right, 56}};

// A .last inside .kills is the count for the fight that comes next, not the one just won: step 1
// sets 7 for kWave2, whose five spawns leave two kills to placed enemies. Step 5 leads straight
// into kWave4 with no Walk between, so it resets ei itself and, as the lock stays, gives no max_x.
constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kWave1, .kills = {.step = 2, .last = 7, .max_x = 448}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Wave, .spawns = kWave2, .kills = {.step = 4, .last = 7, .max_x = kStageRoomEnd}},
    {.step = 4, .phase = Walk, .next = 5},
    {.step = 5, .phase = Wave, .spawns = kWave3, .kills = {.step = 6, .last = 4, .reset_ei = true, .alarm = 10}},
    {.step = 6, .phase = Wave, .spawns = kWave4, .enough = 0, .kills = {.step = 7, .alarm = 50}},
    {.step = 7, .phase = Leave, .next = 8},
    {.step = 8, .phase = Fade, .room = ROOM_r_stage1b},
};

} // namespace

// The 6 belongs to kWave1: four spawns and two placed enemies.
constexpr StageDirector kStage1a = {.music = 27, .every_player = true, .max_x = 192, .last = 6, .min_y = 156, .steps = kScript};

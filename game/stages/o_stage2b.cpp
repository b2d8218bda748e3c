// Events of o_stage2b: round 3's second section, five fights at four locks
// with a run of rolling objects after the second; then room 17.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight1[] = {{0, Left, 35}, {1, Right, 65}, {2, Left, 50}, {3, Right, 10}};
// One spawn against the count of 6 set by step 1, so five kills come from placed enemies.
constexpr StageSpawn kFight2[] = {{0, Right, 8}};
// Sides and drops run in the same order as kRolls of o_stage0b; just the depth is left open here.
constexpr StageRoll kRolls[] = {{Right, kStageRollAnyDepth, 2}, {Left, kStageRollAnyDepth, 0}, {Left, kStageRollAnyDepth, 1},
                                {Right, kStageRollAnyDepth, 3}, {Left, kStageRollAnyDepth, 6}};
constexpr StageSpawn kFight3[] = {{0, Right, 70}, {1, Left, 72}, {2, Right, 105}, {3, Left, 0}, {4, Right, 15}, {4, Left, 31}};
constexpr StageSpawn kFight4[] = {{0, Left, 0}};
// Six spawns, the pair numbered 4 included, match the .last = 6 of step 8, so no placed enemy is
// counted.
constexpr StageSpawn kFight5[] = {{0, Left, 65}, {1, Right, 8}, {2, Left, 104}, {3, Right, 70}, {4, Left, 50}, {4, Right, 31}};

// The rolling objects share a lock with kFight2, so max_x moves to 704 in .rolled of step 4, not
// in the .kills of step 3. The same block sets 8 for kFight3: six spawns and two placed enemies.
constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight1, .kills = {.step = 2, .last = 6, .max_x = 448}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Burst, .spawns = kFight2, .kills = {.step = 4, .reset_ei = true, .alarm = 60}},
    {.step = 4, .phase = Rolling, .rolls = kRolls, .rolled = {.step = 5, .last = 8, .max_x = 704}},
    {.step = 5, .phase = Walk, .next = 6},
    {.step = 6, .phase = Wave, .spawns = kFight3, .kills = {.step = 7, .last = 5, .max_x = kStageRoomEnd}},
    {.step = 7, .phase = Walk, .next = 8},
    {.step = 8, .phase = Burst, .spawns = kFight4, .kills = {.step = 9, .last = 6, .reset_ei = true, .alarm = 10}},
    {.step = 9, .phase = Wave, .spawns = kFight5, .kills = {.step = 10, .alarm = 50}},
    {.step = 10, .phase = Leave, .next = 11},
    {.step = 11, .phase = Fade, .room = ROOM_r_stage2c},
};

} // namespace

// The 7 is kFight1's count, four spawns and three placed enemies.
constexpr StageDirector kStage2b = {.max_x = 192, .last = 7, .min_y = 160, .steps = kScript};

// Events of o_stage1b: round 2's second section, five fights at four locks
// with a run of rolling objects, the background drifting behind the floor;
// then room 15.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight1[] = {{0, Left, 89}, {1, Right, 10}, {2, Left, 0}, {3, Right, 72}};
constexpr StageSpawn kFight2[] = {{0, Left, 70}, {1, Right, 35}, {2, Left, 8}, {3, Right, 81}, {4, Left, 15}};
// Two spawns against the count of 5 set by step 3, so three kills come from placed enemies.
constexpr StageSpawn kFight3[] = {{0, Left, 72}, {0, Right, 10}};
// Both depths, 176 and 192, lie between this section's min_y of 172 and the 196 that o_stage's
// Create gives max_y.
constexpr StageRoll kRolls[] = {{Left, 176, 2}, {Left, 192, 0}, {Right, 176, 1}, {Right, 192, 3}, {Left, 176, 6}};
constexpr StageSpawn kFight4[] = {{0, Left, 0}, {0, Right, 31}, {0, Left, 8}};
// Four rows for the .last = 4 of step 8: this fight needs no placed enemies, and a row added here
// needs that count raised.
constexpr StageSpawn kFight5[] = {{0, Right, 78}, {1, Left, 89}, {2, Right, 35}, {3, Left, 50}};

// Step 5 gives no .last because the rolling objects follow it; .rolled in step 6 sets the 6 for
// kFight4 instead, and moves the lock on to the room's end.
constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight1, .kills = {.step = 2, .last = 7, .max_x = 448}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Wave, .spawns = kFight2, .kills = {.step = 4, .last = 5, .max_x = 704}},
    {.step = 4, .phase = Walk, .next = 5},
    {.step = 5, .phase = Burst, .spawns = kFight3, .kills = {.step = 6, .reset_ei = true, .alarm = 60}},
    {.step = 6, .phase = Rolling, .rolls = kRolls, .rolled = {.step = 7, .last = 6, .max_x = kStageRoomEnd}},
    {.step = 7, .phase = Walk, .next = 8},
    {.step = 8, .phase = Burst, .spawns = kFight4, .kills = {.step = 9, .last = 4, .reset_ei = true, .alarm = 30}},
    {.step = 9, .phase = Wave, .spawns = kFight5, .kills = {.step = 10, .alarm = 50}},
    {.step = 10, .phase = Leave, .next = 11},
    {.step = 11, .phase = Fade, .room = ROOM_r_stage1c},
};

} // namespace

// The four locks are this max_x, then 448, 704 and kStageRoomEnd from the script.
constexpr StageDirector kStage1b = {.y0 = 176, .max_x = 192, .last = 6, .min_y = 172, .steps = kScript};

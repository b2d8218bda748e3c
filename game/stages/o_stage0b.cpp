// Events of o_stage0b: the second room of round 1. A burst, then five
// rolling objects with their drops; a timed wave; two bursts, the second
// called when three kills are missing.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

// Three spawns face the count of 6 in kStage0b.last, so placed enemies supply the other three
// kills; adding or removing a row shifts that sum.
constexpr StageSpawn kArea1[] = {{0, Left, OBJ_o_enemy01b}, {0, Right, OBJ_o_enemy00b}, {0, Left, OBJ_o_enemy02b}};
// The second number is a depth, kept inside this room's band of 144 to 180; the third picks the
// drop.
constexpr StageRoll kRolls[] = {{Right, 148, 2}, {Left, 168, 0}, {Left, 152, 1}, {Right, 168, 3}, {Left, 156, 6}};
constexpr StageSpawn kArea2[] = {{0, Right, OBJ_o_enemy01b},
                                 {1, Left, OBJ_o_enemy00b},
                                 {2, Right, OBJ_o_enemy02a},
                                 {3, Left, OBJ_o_enemy00a},
                                 {4, Right, OBJ_o_enemy01a}};
// The 0 rows are the first burst, the 1 rows the second. Step 5 sets a count of 9, so four kills
// come from placed enemies.
constexpr StageSpawn kArea3[] = {{0, Left, OBJ_o_enemy00b}, {0, Right, OBJ_o_enemy00a}, {0, Left, OBJ_o_enemy02b},
                                 {1, Right, OBJ_o_enemy01b}, {1, Left, OBJ_o_enemy01a}};

// No row has step 3: .rolled goes from 2 to 4, so from the fourth row on a step is one more than
// its row's index.
constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1, .reset_ei = false},
    {.step = 1, .phase = Burst, .spawns = kArea1, .kills = {.step = 2, .reset_ei = true, .alarm = 60}},
    {.step = 2, .phase = Rolling, .rolls = kRolls, .rolled = {.step = 4, .last = 7, .max_x = 512}},
    {.step = 4, .phase = Walk, .next = 5},
    {.step = 5, .phase = Wave, .spawns = kArea2, .kills = {.step = 6, .last = 9, .max_x = kStageRoomEnd}},
    {.step = 6, .phase = Walk, .next = 7},
    {.step = 7, .phase = Burst, .spawns = kArea3, .kills = {.step = 8, .alarm = 50}, .split = 3},
    {.step = 8, .phase = Leave, .next = 9},
    {.step = 9, .phase = Fade, .room = ROOM_r_stage0c},
};

} // namespace

// With this band get_born_pos puts players at depth 144 + (180 - 144) / 2 = 162.
constexpr StageDirector kStage0b = {.y0 = 152, .max_x = 192, .last = 6, .min_y = 144, .max_y = 180, .steps = kScript};

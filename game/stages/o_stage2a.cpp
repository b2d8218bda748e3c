// Events of o_stage2a: round 3's first section, five fights at four locks;
// then room 16.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kFight1[] = {{0, Left, 70}, {1, Right, 0}, {2, Left, 35}, {3, Right, 50}, {4, Left, 89}};
constexpr StageSpawn kFight2[] = {{0, Right, 53}, {1, Left, 15}, {2, Right, 31}, {3, Left, 8}, {4, Right, 10}};
constexpr StageSpawn kFight3[] = {{0, Right, 35}, {1, Left, 65}, {2, Right, 72}, {3, Left, 105}, {4, Right, 53}};
// A single spawn against the count of 4 set by step 5; the other three kills are placed enemies.
constexpr StageSpawn kFight4[] = {{0, Left, 106}};
// The two rows numbered 4 come as a pair, which makes six spawns, exactly the .last of step 7.
constexpr StageSpawn kFight5[] = {{0, Right, 109}, {1, Left, 8}, {2, Right, 78}, {3, Left, 31}, {4, Right, 50}, {4, Left, 53}};

// Each fight's count is set one fight earlier: step 3 sets 8 for kFight3, five spawns and three
// placed enemies. Steps 7 and 8 share the last lock, so step 7 resets ei and leaves max_x alone.
constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight1, .kills = {.step = 2, .last = 7, .max_x = 448}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Wave, .spawns = kFight2, .kills = {.step = 4, .last = 8, .max_x = 704}},
    {.step = 4, .phase = Walk, .next = 5},
    {.step = 5, .phase = Wave, .spawns = kFight3, .kills = {.step = 6, .last = 4, .max_x = kStageRoomEnd}},
    {.step = 6, .phase = Walk, .next = 7},
    {.step = 7, .phase = Burst, .spawns = kFight4, .kills = {.step = 8, .last = 6, .reset_ei = true, .alarm = 10}},
    {.step = 8, .phase = Wave, .spawns = kFight5, .kills = {.step = 9, .alarm = 50}},
    {.step = 9, .phase = Leave, .next = 10},
    {.step = 10, .phase = Fade, .room = ROOM_r_stage2b},
};

} // namespace

// The 7 is kFight1's count, five spawns and two placed enemies.
constexpr StageDirector kStage2a = {.music = 12, .every_player = true, .max_x = 192, .last = 7, .min_y = 160, .steps = kScript};

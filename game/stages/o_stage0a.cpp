// Events of o_stage0a: the first room of round 1. Three areas, each a timed
// wave; the room's placed enemies make up the rest of each kill count.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

constexpr StageSpawn kArea1[] = {{0, Left, OBJ_o_enemy00b}, {1, Right, OBJ_o_enemy01b}, {2, Left, OBJ_o_enemy00a}};
constexpr StageSpawn kArea2[] = {{0, Right, OBJ_o_enemy00b}, {1, Left, OBJ_o_enemy01b}, {2, Right, OBJ_o_enemy01a}};
constexpr StageSpawn kArea3[] = {{0, Right, OBJ_o_enemy01b}, {1, Left, OBJ_o_enemy00a}, {2, Right, OBJ_o_enemy02b},
                                 {3, Left, OBJ_o_enemy00b},  {4, Left, OBJ_o_enemy01a}, {4, Right, OBJ_o_enemy02a}};

constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kArea1, .kills = {.step = 2, .last = 6, .max_x = 512}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Wave, .spawns = kArea2, .kills = {.step = 4, .last = 10, .max_x = kStageRoomEnd}},
    {.step = 4, .phase = Walk, .next = 5},
    {.step = 5, .phase = Wave, .spawns = kArea3, .kills = {.step = 6, .alarm = 50}},
    {.step = 6, .phase = Leave, .next = 7},
    {.step = 7, .phase = Fade, .room = ROOM_r_stage0b},
};

} // namespace

constexpr StageDirector kStage0a = {
    .music = 38, .every_player = true, .y0 = 168, .max_x = 192, .last = 5, .min_y = 160, .steps = kScript};

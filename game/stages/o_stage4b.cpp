// Events of o_stage4b: round 5's second section, a health and a weapon
// pickup for each hero, three fights, then o_enemy07c with its stream; the
// fade leads to room 21.
#include "game/stages/StageDirector.h"

namespace {

using enum StageSide;
using enum StagePhase;

// o_item00, o_item01, o_item02: the weapon pickup of each hero role.
constexpr int32_t kWeapons[] = {84, 12, 107};
constexpr double kWeaponX = 128;
constexpr double kWeaponY = 160;
constexpr double kWeaponSpacing = 32;

void WeaponFor(GameFunction& f, const GameValue&, int32_t player)
{
    auto& me = f.me;
    f.Line(7); f.Script(tsl_Script_create, kWeaponX, kWeaponY + kWeaponSpacing * player, me[g_var_items][global[g_var_role][player]]);
}

constexpr StageSpawn kFight1[] = {{0, Left, 123}, {1, Right, 113}, {2, Left, 30}, {3, Right, 35}, {3, Left, 50}};
constexpr StageSpawn kFight2[] = {{0, Right, 81}, {1, Left, 50}, {2, Right, 1}, {3, Left, 8}, {4, Right, 106}, {4, Left, 21}};
constexpr StageSpawn kFight3[] = {{0, Right, 123}, {0, Left, 114}};
constexpr double kStream[] = {123, 33, 21, 30, 53, 31};
constexpr int32_t kBossStep = 7;

constexpr StageStep kScript[] = {
    {.step = 0, .phase = Walk, .next = 1},
    {.step = 1, .phase = Wave, .spawns = kFight1, .enough = 5, .kills = {.step = 2, .last = 11, .max_x = 448}},
    {.step = 2, .phase = Walk, .next = 3},
    {.step = 3, .phase = Wave, .spawns = kFight2, .enough = 5, .kills = {.step = 4, .last = 7, .max_x = kStageRoomEnd}},
    {.step = 4, .phase = Walk, .next = 5},
    // The pair comes once, when fewer than 5 fight.
    {.step = 5, .phase = Burst, .spawns = kFight3, .burst_enough = 5, .kills = {.step = 6, .alarm = 30}},
    {.step = 6, .phase = BossEntrance, .next = kBossStep, .boss = 126, .boss_y = 164, .boss_first = 180},
    {.step = kBossStep, .phase = Boss, .next = 8, .reinforcement_period = 160},
    {.step = 8, .phase = Leave, .next = 9, .leave_locks = false},
    {.step = 9, .phase = Fade, .room = ROOM_r_stage4c},
};

} // namespace

constexpr StageDirector kStage4b = {.max_x = 192, .last = 11, .min_y = 160, .enemy_list = kStream, .steps = kScript,
                                    .pickup_beside = OBJ_o_item04, .on_hero = WeaponFor, .boss_step = kBossStep, .boss_bar_width = kStageWideBossBar, .boss_banner = false};

GAME_EVENT(o_stage4b, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_items] = f.Array(kWeapons[0], kWeapons[1], kWeapons[2]);
    Stage_CreateRoom(f, kStage4b);
}

// Events of o_stage3b: round 4's descent through the floors B1 to B5 of one
// screen. Each of the first four floors is a wave of enemies dropping in
// from above; the death that clears it names the next floor with a sound.
// At B5 the heroes stop and the room fades to room 19.
#include "game/stages/StageDirector.h"
#include "game/Module/GameStrings.h"

namespace {

const GameString kFloorNames[] = {GameString("B1"), GameString("B2"), GameString("B3"), GameString("B4"), GameString("B5")};

constexpr int32_t kFloors = 4;
constexpr int32_t kLeaveStep = 4;
constexpr int32_t kFadeStep = 5;
constexpr double kDropHeight = 48;
constexpr int32_t kFirstWave = 60;
constexpr int32_t kNextFloorWave = 80;
constexpr int32_t kLeaveDelay = 50;
constexpr int32_t kEnough = 4;
constexpr double kLabelX = 152;
constexpr double kLabelY = 172;
constexpr int32_t kWeaponX = 112;
constexpr int32_t kPickupSpacing = 96;
constexpr double kPickupY = 160;
// o_item00, o_item01, o_item02: the weapon pickup of each hero role.
constexpr int32_t kWeapons[] = {84, 12, 107};

// One enemy that a run of the wave script drops at a room x; a run's two
// drops share one depth line.
struct Drop
{
    int32_t tick;
    double x;
    int32_t object;
};

constexpr Drop kB1[] = {{0, 260, 10}, {1, 60, 105}, {2, 220, 81}, {3, 100, 50}};
constexpr Drop kB2[] = {{0, 272, 31}, {1, 64, 114}, {2, 220, 53}, {3, 100, 109}, {4, 160, 30}};
constexpr Drop kB3[] = {{0, 70, 0}, {1, 140, 89}, {2, 250, 71}, {3, 180, 11}, {4, 100, 42}, {4, 220, 35}};
constexpr Drop kB4[] = {{0, 160, 78}, {1, 40, 65}, {2, 190, 106}, {3, 280, 72}, {4, 130, 8}, {5, 80, 104}, {6, 249, 0}};
constexpr std::span<const Drop> kWaves[kFloors] = {kB1, kB2, kB3, kB4};
// Deaths that clear each floor: its number of drops.
constexpr int32_t kFloorKills[kFloors] = {4, 5, 6, 7};

void WeaponBeside(GameFunction& f, const GameValue&, int32_t player)
{
    auto& me = f.me;
    f.Line(6); f.Script(tsl_Script_create, kWeaponX + kPickupSpacing * player, kPickupY, me[g_var_items][global[g_var_role][player]]);
}

void DropWave(GameFunction& f, std::span<const Drop> wave)
{
    auto& me = f.me;
    f.Line(1); me[g_var_alarm][0] = me[g_var_atime];
    f.Line(2); if (f.CallValue(me[g_var_is_enemy_enough], kEnough)) return;
    f.Line(3); const GameValue y = f.CallValue(me[g_var_random_y]);
    for (const Drop& d : wave) {
        f.Line(4); if (me[g_var_ei] == d.tick) f.CallValue(me[g_var_come], d.x, kDropHeight, y, d.object, kDown);
    }
    f.Line(5); me[g_var_ei] += 1;
}

} // namespace

constexpr StageDirector kStage3b = {.y0 = 144, .max_x = kStageRoomEnd, .last = kFloorKills[0], .min_y = 140, .max_y = 164, .on_hero = WeaponBeside};

GAME_EVENT(o_stage3b, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_items] = f.Array(kWeapons[0], kWeapons[1], kWeapons[2]);
    Stage_CreateRoom(f, kStage3b);
    f.Line(4); me[g_var_alarm][0] = kFirstWave;
    f.Line(4); me[g_var_ceng] = kFloorNames[0];
    f.Line(4); me[g_var_ei] = 0;
}

GAME_EVENT(o_stage3b, Alarm, 0)
{
    for (int32_t floor = 0; floor < kFloors; ++floor)
        if (me[g_var_step] == floor) {
            DropWave(f, kWaves[floor]);
            return;
        }
    f.Line(8); if (me[g_var_step] == kLeaveStep) {
        f.Line(9); me[g_var_step] = kFadeStep;
        f.Line(10); me[g_var_lock] = 1;
        f.Line(11); global[g_var_play] = 0;
    }
}

GAME_EVENT(o_stage3b, Step, 0)
{
    f.Line(1); if (me[g_var_step] == kFadeStep) Stage_Fade(f, ROOM_r_stage3c);
}

// The death that clears a floor names the next one; the floors after B1
// bring their waves 80 steps later, B5 none.
GAME_EVENT(o_stage3b, Other, 10)
{
    f.Line(1); me[g_var_last] -= 1;
    for (int32_t floor = 0; floor < kFloors; ++floor) {
        if (!(me[g_var_step] == floor))
            continue;
        f.Line(2); if (!(me[g_var_last] <= 0)) return;
        const bool last = floor + 1 == kFloors;
        f.Line(3); me[g_var_step] = floor + 1;
        if (!last) {
            f.Line(4); me[g_var_ei] = 0;
            f.Line(5); me[g_var_last] = kFloorKills[floor + 1];
        }
        f.Line(6); me[g_var_ceng] = kFloorNames[floor + 1];
        f.Line(7); f.Script(tsl_Script_play_sound, SND_confirm, 3);
        f.Line(8); me[g_var_alarm][0] = last ? kLeaveDelay : kNextFloorWave;
        return;
    }
}

GAME_EVENT(o_stage3b, Draw, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); f.Script(tsl_Script_show_en_text, kLabelX, kLabelY, me[g_var_ceng]);
}

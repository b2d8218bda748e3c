// The shared script of the stage directors (see StageDirector.h).
#include "game/stages/StageDirector.h"
#include "game/Module/GameStrings.h"

namespace {

// Runs a stage room's script from a table: the row whose step equals the instance's `step` decides
// what each event does. The Step event watches the camera, the boss's hit points and the fade,
// alarm 0 releases enemies and times the clear, and each reported death lowers `last`. These paths
// share `step`, `ei`, `last`, min_x, max_x and alarm 0, so a step change made by one redirects the
// others. A fight area runs from a walk through a lock and spawns to an advance that opens the
// next stretch. Stage_CreateRoom sets the starting values these paths rely on.
constexpr int32_t kColumnOffset = 16;
// From alpha 0 the fade takes about 50 steps, as 50 * 0.02 = 1.
constexpr double kFadeStep = 0.02;
// Reinforcements alternate columns by the parity of ei while fewer than
// three enemies, the boss among them, fight.
constexpr int32_t kReinforcementEnough = 3;
constexpr int32_t kClearToLeave = 270;
constexpr int32_t kForcedDeath = 5;
constexpr int32_t kClearJinglePriority = 3;
constexpr int32_t kNextGroupDelay = 10;
// The boss bar and the banner.
constexpr double kBossBarColour = 12369084;
constexpr double kBossBarY = 204;
constexpr double kBannerY = 216;
constexpr double kRollTop = 164;
constexpr double kParallax = 0.92;
constexpr double kPickupOffset = 24;

// The row of the current step, or null.
const StageStep* CurrentStep(GameFunction& f, const StageDirector& d)
{
    auto& me = f.me;
    // The first match wins, so a second row with the same step would never be reached. Null is a
    // normal result: callers then do nothing for that step.
    for (const StageStep& s : d.steps)
        if (me[g_var_step] == s.step)
            return &s;
    return nullptr;
}

GameValue LockX(GameFunction& f, double x)
{
    // Only kStageRoomEnd is translated: a room 960 wide gives 640. kStageKeep would come back as
    // the position -1, so Stage_Advance tests for it before calling.
    return x == kStageRoomEnd ? f.me[g_var_room_width] - kViewWidth : GameValue(x);
}

// The last tick of a list of spawns: a burst with more than tick 0 is
// released group by group.
int32_t LastTick(std::span<const StageSpawn> spawns)
{
    // Starting at 0 makes an empty list and a list of tick 0 alone look the same, which Burst
    // treats as one single group.
    int32_t last = 0;
    for (const StageSpawn& s : spawns)
        last = s.tick > last ? s.tick : last;
    return last;
}

void TimedWave(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    // Armed before the gate, so a held wave tries again after atime. As ei moves only on release,
    // no tick is skipped.
    f.Line(1); me[g_var_alarm][0] = me[g_var_atime];
    f.Line(2); if (s.enough > 0 && f.CallValue(me[g_var_is_enemy_enough], s.enough)) return;
    Stage_SpawnTick(f, s.spawns, me[g_var_ei]);
    f.Line(9); me[g_var_ei] += 1;
}

void Burst(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(1); if (s.burst_enough > 0 && f.CallValue(me[g_var_is_enemy_enough], s.burst_enough)) {
        me[g_var_alarm][0] = me[g_var_atime];
        return;
    }
    if (LastTick(s.spawns) == 0) {
        // The tick is fixed at 0 and ei stays as it is, so this burst comes out whatever ei holds.
        Stage_SpawnTick(f, s.spawns, 0);
        return;
    }
    Stage_SpawnTick(f, s.spawns, me[g_var_ei]);
    // The alarm is not armed again; Stage_Kill calls the next group. With ticks 0 to 2, ei is 3
    // after the third group, past LastTick, and no more are called.
    f.Line(9); me[g_var_ei] += 1;
}

void RollingObjects(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(1); me[g_var_alarm][0] = me[g_var_atime];
    const GameValue ei = me[g_var_ei];
    for (size_t i = 0; i < s.rolls.size(); ++i) {
        if (ei != static_cast<double>(i))
            continue;
        const StageRoll& r = s.rolls[i];
        f.Line(2); const GameValue y = r.y == kStageRollAnyDepth ? f.Call(g_fn_random_range, kRollTop, me[g_var_max_y]) : GameValue(r.y);
        f.Line(3); const GameValue rolling = f.Script(tsl_Script_create, Stage_Column(f, r.side), y, OBJ_o_blt_e00);
        // Inside this block me, a reference to f.me, stands for the new rolling object and not the
        // director, so director values must be read before it.
        for (GameWith with(f, rolling); with.Next();) {
            f.Line(4); if (r.side == StageSide::Right) me[g_var_image_xscale] = -1;
            f.Line(5); me[g_var_item] = r.item;
        }
    }
    // With three rolls, ticks 0 to 2 release one each and tick 3 advances. The alarm armed above
    // stays pending unless `rolled` sets its own.
    f.Line(7); if (ei == static_cast<double>(s.rolls.size())) Stage_Advance(f, s.rolled);
    f.Line(8); me[g_var_ei] += 1;
}

// The boss walks in from the right column.
void BossComes(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    // The returned instance is kept because BossDefeat and Stage_DrawBoss read its hit points. The
    // column is measured from min_x, so the view must be locked first.
    f.Line(3); me[g_var_boss] = f.CallValue(me[g_var_come], me[g_var_min_x] + kViewWidth + kColumnOffset, s.boss_y, s.boss_y, s.boss, kCome);
}

void BossEntrance(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(1); me[g_var_step] = s.next;
    f.Line(2); me[g_var_ei] = 0;
    BossComes(f, s);
    f.Line(4); me[g_var_alarm][0] = s.boss_first;
}

void Reinforcement(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(1); me[g_var_alarm][0] = s.reinforcement_period;
    f.Line(2); if (f.CallValue(me[g_var_is_enemy_enough], kReinforcementEnough)) return;
    // Even ei gives the left column, odd the right. With min_x 640 and a column of 16, that is 624
    // and 624 + 352 = 976.
    f.Line(3); const GameValue x = me[g_var_min_x] - s.reinforcement_column + me[g_var_ei] % 2 * (kViewWidth + 2 * s.reinforcement_column);
    f.Line(4); const GameValue y = f.CallValue(me[g_var_random_y]);
    f.Line(5); f.CallValue(me[g_var_come], x, y, y, me[g_var_enemy_list][me[g_var_ei]], kStand);
    // Wraps over the list, so len must not be 0. With three entries the columns run left, right,
    // left, then left again, as index 2 is followed by 0.
    f.Line(6); me[g_var_ei] = (me[g_var_ei] + 1) % me[g_var_len];
}

void RoundClear(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(1); me[g_var_step] = s.next;
    f.Line(2); me[g_var_lock] = 1;
    f.Line(3); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
    f.Line(4); f.Script(tsl_Script_play_sound, SND_jingle, kClearJinglePriority);
    f.Line(5); me[g_var_alarm][0] = kClearToLeave;
}

void Leave(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(1); me[g_var_step] = s.next;
    // When leave_locks is false, lock keeps its value; it is not cleared.
    f.Line(2); if (s.leave_locks) me[g_var_lock] = 1;
    f.Line(3); global[g_var_play] = 0;
}

// The boss is beaten: every enemy left is forced to die, unreported.
void BossDefeat(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(1); if (!(me[g_var_boss][g_var_hp] <= 0)) return;
    // Moving on before the sweep means the defeat is handled once, since the next Step event finds
    // another row.
    f.Line(2); me[g_var_step] = s.next;
    f.Line(3); for (GameWith with(f, OBJ_o_enemy); with.Next();) f.Call(g_fn_event_user, kForcedDeath);
    // Replaces any pending reinforcement alarm, so none arrives during the sweep.
    f.Line(4); me[g_var_alarm][0] = s.sweep;
}

} // namespace

GameValue Stage_Column(GameFunction& f, StageSide side)
{
    return side == StageSide::Left ? f.me[g_var_min_x] - kColumnOffset : f.me[g_var_min_x] + kViewWidth + kColumnOffset;
}

void Stage_CreateHeroes(GameFunction& f, bool everyPlayer, double y0, int32_t pickupBeside, StageHeroMade made)
{
    auto& me = f.me;
    for (int32_t i = 0; GameValue(i) <= global[g_var_two]; ++i) {
        // A skipped player leaves a gap: with y0 168, player 1 stands at (40, 184) even when
        // player 0 is absent.
        f.Line(3); if (!everyPlayer && global[g_var_rest][i] == 0) continue;
        f.Line(4); const GameValue hero = f.Script(tsl_Script_create, 64 - 24 * i, y0 + 16 * i, me[g_var_pobj][global[g_var_role][i]]);
        f.Line(5); hero[g_var_n] = i;
        f.Line(6); if (pickupBeside >= 0) f.Script(tsl_Script_create, hero[g_var_x] + kPickupOffset, hero[g_var_y], pickupBeside);
        if (made != nullptr)
            made(f, hero, i);
    }
}

void Stage_Create(GameFunction& f, const StageDirector& d)
{
    // The inherited event goes first so that the room's values set below are not overwritten by
    // it.
    f.Line(1); f.Call(g_fn_event_inherited);
    Stage_CreateRoom(f, d);
}

void Stage_CreateRoom(GameFunction& f, const StageDirector& d)
{
    auto& me = f.me;
    f.Line(2); if (d.music >= 0) f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, d.music);
    Stage_CreateHeroes(f, d.every_player, d.y0, d.pickup_beside, d.on_hero);
    f.Line(7); me[g_var_max_x] = LockX(f, d.max_x);
    f.Line(8); me[g_var_last] = d.last;
    f.Line(9); me[g_var_min_y] = d.min_y;
    f.Line(10); if (d.max_y != kStageKeep) me[g_var_max_y] = d.max_y;
    // Without a list, enemy_list and len are not set, so a Boss row that calls reinforcements
    // needs one.
    if (!d.enemy_list.empty()) {
        f.Line(11); me[g_var_enemy_list] = f.Array(d.enemy_list);
        f.Line(12); me[g_var_len] = f.Call(g_fn_array_length, me[g_var_enemy_list]);
    }
}

void Stage_Lock(GameFunction& f, const StageStep& s)
{
    auto& me = f.me;
    f.Line(3); me[g_var_step] = s.next;
    f.Line(4); if (s.reset_ei) me[g_var_ei] = 0;
    // Closes the scroll range to a single point: with max_x 192 both ends are 192, and the spawn
    // columns become 176 and 528.
    f.Line(5); me[g_var_min_x] = me[g_var_max_x];
    f.Line(6); me[g_var_alarm][0] = s.alarm;
}

void Stage_SpawnTick(GameFunction& f, std::span<const StageSpawn> spawns, const GameValue& tick)
{
    auto& me = f.me;
    // Drawn even when no spawn matches; the first match uses it and later ones draw their own.
    // Three matches make three calls, none makes one.
    f.Line(3); GameValue y = f.CallValue(me[g_var_random_y]);
    bool first = true;
    for (const StageSpawn& s : spawns) {
        if (tick != s.tick)
            continue;
        f.Line(5); if (!first) y = f.CallValue(me[g_var_random_y]);
        f.Line(6); f.CallValue(me[g_var_come], Stage_Column(f, s.side), y, y, s.object, kStand);
        first = false;
    }
}

void Stage_Advance(GameFunction& f, const StageAdvance& a)
{
    auto& me = f.me;
    // Written without a test for -1, so a Rolling row must fill in `rolled`; Stage_Kill checks its
    // own advance beforehand.
    f.Line(2); me[g_var_step] = a.step;
    f.Line(3); if (a.last != kStageKeep) me[g_var_last] = a.last;
    // min_x stays where it was, so raising max_x is what opens the way forward.
    f.Line(4); if (a.max_x != kStageKeep) me[g_var_max_x] = LockX(f, a.max_x);
    f.Line(5); if (a.reset_ei) me[g_var_ei] = 0;
    f.Line(6); if (a.max_x != kStageKeep) f.Script(tsl_Script_create, 0, 0, OBJ_o_go);
    f.Line(7); if (a.alarm > 0) me[g_var_alarm][0] = a.alarm;
}

void Stage_Fade(GameFunction& f, int32_t room)
{
    auto& me = f.me;
    f.Line(1); me[g_var_alpha] += kFadeStep;
    f.Line(2); if (!(me[g_var_alpha] >= 1)) return;
    f.Line(3); if (room == kStageNextStage) {
        f.Script(tsl_Script_next_stage);
    } else {
        f.Call(g_fn_room_goto, room);
    }
}

void Stage_Step(GameFunction& f, const StageDirector& d)
{
    auto& me = f.me;
    const StageStep* s = CurrentStep(f, d);
    if (s == nullptr)
        return;
    switch (s->phase) {
    case StagePhase::Walk:
        f.Line(1); if (f.Script(tsl_Script_cam_x) >= me[g_var_max_x]) {
            // The lock comes first because BossComes measures from the new min_x. s still points
            // at the Walk row although step has changed. On this path the first reinforcement
            // waits `alarm` steps, not boss_first.
            Stage_Lock(f, *s);
            if (s->boss >= 0)
                BossComes(f, *s);
        }
        break;
    case StagePhase::Boss:
        BossDefeat(f, *s);
        break;
    case StagePhase::Fade:
        Stage_Fade(f, s->room);
        break;
    default:
        break;
    }
}

void Stage_Alarm(GameFunction& f, const StageDirector& d)
{
    const StageStep* s = CurrentStep(f, d);
    if (s == nullptr)
        return;
    switch (s->phase) {
    case StagePhase::Wave:
        TimedWave(f, *s);
        break;
    case StagePhase::Burst:
        Burst(f, *s);
        break;
    case StagePhase::Rolling:
        RollingObjects(f, *s);
        break;
    case StagePhase::BossEntrance:
        BossEntrance(f, *s);
        break;
    case StagePhase::Boss:
        Reinforcement(f, *s);
        break;
    case StagePhase::Clear:
        RoundClear(f, *s);
        break;
    case StagePhase::Leave:
        Leave(f, *s);
        break;
    // An alarm left over from a timed wave ends here when it fires during a walk, since nothing
    // arms it again.
    default:
        break;
    }
}

// Deaths that come before a fight's step (in a walk) lower its count too,
// so the count is tested for reaching or passing its target: a count
// already past it opens the area at the fight's first death.
void Stage_Kill(GameFunction& f, const StageDirector& d)
{
    auto& me = f.me;
    // Counted before the row is looked up, so deaths in steps without a row or an advance still
    // lower the count.
    f.Line(1); me[g_var_last] -= 1;
    const StageStep* s = CurrentStep(f, d);
    if (s == nullptr || s->kills.step < 0)
        return;
    f.Line(2); if (me[g_var_last] <= 0) {
        Stage_Advance(f, s->kills);
        return;
    }
    // The next group is called once: only after the previous one came (the
    // alarm is idle) and while one is left.
    f.Line(8); if (s->split >= 0 && me[g_var_last] <= s->split && me[g_var_alarm][0] <= 0 && me[g_var_ei] <= LastTick(s->spawns))
        me[g_var_alarm][0] = kNextGroupDelay;
}

void Stage_DrawBossRow(GameFunction& f, const GameValue& boss, const GameValue& x, const GameValue& y, int32_t barWidth)
{
    f.Line(5); f.Call(g_fn_draw_sprite, SPR_enemy_portraits, boss[g_var_head], x, y);
    f.Line(6); f.Script(tsl_Script_show_en_text, x + 18, y + 1, boss[g_var_name]);
    f.Line(7); if (barWidth == 0) {
        f.Script(tsl_Script_draw_bar, x + 18, y + 10, boss[g_var_hp], boss[g_var_maxhp], kBossBarColour);
    } else {
        // Rounding up keeps a pixel while any hit points remain: 1 of 400 on a 285 bar is 0.71,
        // drawn as 1.
        f.Line(8); f.Script(tsl_Script_draw_bar, x + 18, y + 10, f.Call(g_fn_ceil, boss[g_var_hp] / boss[g_var_maxhp] * barWidth), barWidth, kBossBarColour);
    }
}

void Stage_DrawBanner(GameFunction& f, const GameValue& round)
{
    f.Line(10); f.Script(tsl_Script_show_en_text, f.Script(tsl_Script_cam_x) + kViewWidth / 2, kBannerY, kRound + f.Call(g_fn_string, round) + kClear, 1);
}

void Stage_DrawBoss(GameFunction& f, int32_t b, int32_t barWidth, bool banner)
{
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); if (me[g_var_step] == b) {
        f.Line(3); Stage_DrawBossRow(f, me[g_var_boss], f.Script(tsl_Script_cam_x) + 8, kBossBarY, barWidth);
    }
    // With b = 5 the bar shows in step 5, step 6 shows neither, and the banner starts at step 7,
    // so the steps after the boss must be numbered in that order.
    f.Line(10); if (banner && me[g_var_step] > b + 1) Stage_DrawBanner(f, global[g_var_stage] + 1);
}

void Stage_DrawBoss(GameFunction& f, const StageDirector& d)
{
    Stage_DrawBoss(f, d.boss_step, d.boss_bar_width, d.boss_banner);
}

void Stage_Parallax(GameFunction& f)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    // Read after the inherited event has moved the camera. At camera x 100 the layer sits at 92,
    // so it slides only 8 pixels across the view.
    f.Line(2); f.Script(tsl_Script_background_x, kBackground, f.Script(tsl_Script_cam_x) * kParallax);
}

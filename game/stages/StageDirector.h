// What every stage director shares: a director describes its room as data
// (its Create values and one row per value of `step`) and its events hand
// that description to the functions below, which run the room's script:
// heroes, area locks, waves, bursts, rolling objects, the boss fight, the
// kill counter, the round banner, the fade and the room change.
//
// A director whose room has a step of its own handles that step in its
// event first and passes the others on: each Stage_ function does nothing
// in a step without a row (or whose row has no part for that event).
#pragma once

#include "game/stages/Stages_Code.h"

#include <cstdint>
#include <span>

// The spawn columns: 16 pixels outside the locked view's left or right edge.
enum class StageSide : uint8_t
{
    Left,
    Right
};

// One enemy of a wave or burst: the tick that releases it (the value of
// `ei` when the alarm fires), its column and its object.
struct StageSpawn
{
    int32_t tick;
    StageSide side;
    int32_t object;
};

// One rolling object (o_blt_e00): released on tick ei = its place in the
// list, at its column and fixed depth (or kStageRollAnyDepth: a depth from
// 164 to max_y drawn for it), dropping what `item` names.
constexpr double kStageRollAnyDepth = -1;
struct StageRoll
{
    StageSide side;
    double y;
    int32_t item;
};

// A value the advance leaves as it is, and the lock at the room's right end
// (room_width - 320).
constexpr double kStageKeep = -1;
constexpr double kStageRoomEnd = -2;

// The move to the next step, made when a fight's kill count is reached or
// after the last rolling object: the new `step`, then (where given) `last`,
// `max_x` with the GO prompt (an area opens), `ei` = 0 and alarm 0.
struct StageAdvance
{
    int32_t step = -1; // -1: no advance
    double last = kStageKeep;
    double max_x = kStageKeep;
    bool reset_ei = false;
    int32_t alarm = 0; // 0: the alarm is left alone
};

// What a step does: the Step event handles Walk, Boss and Fade; Alarm 0
// handles Wave, Burst, Rolling, BossEntrance, Boss, Clear and Leave.
enum class StagePhase : uint8_t
{
    Wait,         // nothing but the kill counter
    Walk,         // camera at max_x: lock (step = next, min_x = max_x, alarm 0 = alarm)
    Wave,         // timed wave: one tick of spawns per atime while fewer than `enough` fight
    Burst,        // all spawns of the tick at once, no gate, no re-arm
    Rolling,      // one rolling object per atime, then `rolled`
    BossEntrance, // step = next, the boss enters from the right at depth 160
    Boss,         // reinforcements from enemy_list; boss hp <= 0: step = next, sweep
    Clear,        // step = next, heroes stop, music stops, the jingle, banner
    Leave,        // step = next, heroes stop, pause menu off
    Fade,         // alpha up to 1, then room `room` (kStageNextStage: next_stage)
};

constexpr int32_t kStageNextStage = -1;

struct StageStep
{
    int32_t step;
    StagePhase phase = StagePhase::Wait;
    // Walk, BossEntrance, Boss, Clear, Leave: the step that follows.
    int32_t next = -1;
    // Walk: alarm 0 after the lock, and whether `ei` restarts there.
    int32_t alarm = 10;
    bool reset_ei = true;
    // Wave and Burst: the spawns by tick; Wave: how many active enemies
    // hold a tick back (0: none does). A burst whose spawns are all of
    // tick 0 ignores `ei`; with burst_enough it waits, trying again every
    // atime, while that many enemies are active.
    std::span<const StageSpawn> spawns = {};
    int32_t enough = 4;
    int32_t burst_enough = 0;
    // Rolling: the objects, then the advance on the tick after the last.
    std::span<const StageRoll> rolls = {};
    StageAdvance rolled = {};
    // BossEntrance (or a Walk whose lock lets the boss in at once): the boss
    // object, its depth and the steps to the first reinforcement.
    int32_t boss = -1;
    double boss_y = 160;
    int32_t boss_first = 200;
    // Boss: steps between reinforcements, how far outside the view they
    // enter, and the steps from the boss's defeat to the next step.
    int32_t reinforcement_period = 180;
    int32_t reinforcement_column = 16;
    int32_t sweep = 120;
    // Leave: whether the heroes stop (some rounds leave them their
    // controls through the fade).
    bool leave_locks = true;
    // The kill counter: the advance once `last` is at or below 0, and for a
    // split wave the count at which the next group of the burst is called
    // (once per group, after the previous group came).
    StageAdvance kills = {};
    int32_t split = -1;
    // Fade: the room to go to.
    int32_t room = kStageNextStage;
};

// The width of a boss bar scaled to the HUD's bottom band.
constexpr int32_t kStageWideBossBar = 285;

// A hero that Create has just made, told to the director (its pickups).
using StageHeroMade = void (*)(GameFunction& f, const GameValue& hero, int32_t player);

// A director's room: its Create values and its script.
struct StageDirector
{
    int32_t music = -1;        // the track bgm_play starts; -1 keeps the playing one
    bool every_player = false; // the first room of a round creates players without lives too
    double y0 = 168;           // player i stands at (64 - 24 i, y0 + 16 i)
    double max_x = 192;
    double last = 0;
    double min_y = 160;
    double max_y = kStageKeep;
    std::span<const double> enemy_list = {}; // boss reinforcements, in cycling order
    std::span<const StageStep> steps = {};
    // What each hero finds 24 pixels right of where it starts (-1: nothing),
    // and what else the director does for a hero it made.
    int32_t pickup_beside = -1;
    StageHeroMade on_hero = nullptr;
    // A boss room's Draw: the boss step (-1: none), the bar's width and
    // whether the banner follows (see Stage_DrawBoss).
    int32_t boss_step = -1;
    int32_t boss_bar_width = 0;
    bool boss_banner = true;
};

// The directors of the stage rooms, each in its o_stage<N><a-d>.cpp; the
// rows of their events name them (game/Module/GameCode_Entries.def).
extern const StageDirector kStage0a, kStage0b, kStage0c, kStage1a, kStage1b, kStage1c, kStage2a, kStage2b,
    kStage2c, kStage3a, kStage3b, kStage3c, kStage4a, kStage4b, kStage4c, kStage4d;

// The events. Create runs event_inherited first, then Stage_CreateRoom.
void Stage_Create(GameFunction& f, const StageDirector& d);
// Create after the parent's: music, heroes and the room's values.
void Stage_CreateRoom(GameFunction& f, const StageDirector& d);
void Stage_Step(GameFunction& f, const StageDirector& d);
void Stage_Alarm(GameFunction& f, const StageDirector& d);
void Stage_Kill(GameFunction& f, const StageDirector& d);
// The boss bar in boss step b and the round banner after step b + 1, over
// the inherited HUD; barWidth 0 draws one pixel per hit point, another
// width scales the bar to it.
void Stage_DrawBoss(GameFunction& f, int32_t b, int32_t barWidth = 0, bool banner = true);
// The same with the director's boss step, bar width and banner.
void Stage_DrawBoss(GameFunction& f, const StageDirector& d);
// One boss's portrait, name and bar with its top left at (x, y).
void Stage_DrawBossRow(GameFunction& f, const GameValue& boss, const GameValue& x, const GameValue& y, int32_t barWidth);
// "ROUND n CLEAR" centred under the view.
void Stage_DrawBanner(GameFunction& f, const GameValue& round);
// End Step of a room with a far background: the parent's camera, then the
// layer "Background" at 0.92 of the camera's x.
void Stage_Parallax(GameFunction& f);

// The idioms themselves, for directors with steps of their own.
void Stage_CreateHeroes(GameFunction& f, bool everyPlayer, double y0, int32_t pickupBeside = -1, StageHeroMade made = nullptr);
void Stage_Lock(GameFunction& f, const StageStep& s);
void Stage_SpawnTick(GameFunction& f, std::span<const StageSpawn> spawns, const GameValue& tick);
void Stage_Advance(GameFunction& f, const StageAdvance& a);
void Stage_Fade(GameFunction& f, int32_t room);
// The x of a spawn column while the view is locked at min_x.
GameValue Stage_Column(GameFunction& f, StageSide side);

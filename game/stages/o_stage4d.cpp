// Events of o_stage4d: the final battle. The heroes, healed and held still,
// watch the three rivals walk in; then all fight at once, with a row of
// the HUD's bottom band for each living rival. The third defeat ends the
// story: the banner, and the room after this one.
#include "game/stages/StageDirector.h"
#include "game/Module/GameStrings.h"

namespace {

constexpr int32_t kRivals[] = {OBJ_o_enemy10a, OBJ_o_enemy11a, OBJ_o_enemy12a};
constexpr double kRivalDepths[] = {144, 160, 176};
constexpr int32_t kEntranceGaps[] = {25, 25, 80};
constexpr int32_t kBattleStep = 4;
constexpr int32_t kPauseStep = 5;
constexpr int32_t kBannerStep = 6;
constexpr int32_t kFadeStep = 7;
constexpr int32_t kLastRound = 4;
constexpr double kFullHealth = 125;
constexpr double kNoOne = -4;
constexpr int32_t kPause = 60;
constexpr int32_t kBannerWait = 400;
constexpr double kRightColumn = 336;
constexpr double kRowX = 8;
constexpr double kFirstRowY = 186;
constexpr double kRowHeight = 17;

void Heal(GameFunction&, const GameValue&, int32_t player) { global[g_var_hp][player] = kFullHealth; }

} // namespace

constexpr StageDirector kStage4d = {.y0 = 152, .max_x = kStageRoomEnd, .last = 3, .min_y = 160, .max_y = 180, .on_hero = Heal};

GAME_EVENT(o_stage4d, Create, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); me[g_var_st] = f.Call(g_fn_min, global[g_var_stage], kLastRound);
    Stage_CreateRoom(f, kStage4d);
    f.Line(4); me[g_var_blk_y] = 184;
    f.Line(4); me[g_var_lock] = 1;
    f.Line(4); me[g_var_boss] = f.Array(kNoOne, kNoOne, kNoOne);
    f.Line(5); me[g_var_alarm][0] = 100;
}

// The rivals enter one by one from beyond the right edge, then all fight.
GAME_EVENT(o_stage4d, Alarm, 0)
{
    for (int32_t i = 0; i < 3; ++i) {
        if (!(me[g_var_step] == i))
            continue;
        f.Line(1); me[g_var_step] = i + 1;
        f.Line(2); const GameValue x = f.Script(tsl_Script_cam_x) + kRightColumn;
        f.Line(2); me[g_var_boss][i] = f.CallValue(me[g_var_come], x, kRivalDepths[i], kRivalDepths[i], kRivals[i], kCome);
        f.Line(3); me[g_var_alarm][0] = kEntranceGaps[i];
        return;
    }
    f.Line(5); if (me[g_var_step] == 3) {
        f.Line(6); me[g_var_step] = kBattleStep;
        f.Line(6); me[g_var_lock] = 0;
        f.Line(7); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, SND_music_battle);
        for (GameWith with(f, OBJ_o_enemy); with.Next();) {
            f.Line(8); f.Script(tsl_Script_anim_switch, kStand);
        }
        return;
    }
    f.Line(10); if (me[g_var_step] == kPauseStep) {
        f.Line(11); me[g_var_step] = kBannerStep;
        f.Line(11); me[g_var_lock] = 1;
        f.Line(12); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
        f.Line(13); f.Script(tsl_Script_play_sound, SND_clear, 3);
        f.Line(14); me[g_var_alarm][0] = kBannerWait;
        return;
    }
    f.Line(16); if (me[g_var_step] == kBannerStep) {
        f.Line(17); me[g_var_step] = kFadeStep;
        f.Line(18); global[g_var_play] = 0;
    }
}

GAME_EVENT(o_stage4d, Step, 0)
{
    f.Line(1); if (me[g_var_step] == kFadeStep) Stage_Fade(f, ROOM_r_end);
}

// Only a death in the battle ends it: a later one neither replays the
// clear sound nor restarts the banner's wait.
GAME_EVENT(o_stage4d, Other, 10)
{
    f.Line(1); me[g_var_last] -= 1;
    f.Line(2); if (me[g_var_step] == kBattleStep && me[g_var_last] <= 0) {
        f.Line(3); me[g_var_step] = kPauseStep;
        f.Line(4); me[g_var_alarm][0] = kPause;
    }
}

// The living rivals' rows packed from the top of the band.
GAME_EVENT(o_stage4d, Draw, 0)
{
    f.Line(1); f.Call(g_fn_event_inherited);
    f.Line(2); if (me[g_var_step] == kBattleStep) {
        f.Line(3); const GameValue x = f.Script(tsl_Script_cam_x) + kRowX;
        GameValue y = kFirstRowY;
        for (int32_t i = 0; i < 3; ++i) {
            f.Line(5); const GameValue rival = me[g_var_boss][i];
            f.Line(6); if (rival && f.Call(g_fn_instance_exists, rival)) {
                Stage_DrawBossRow(f, rival, x, y, kStageWideBossBar);
                f.Line(8); y += kRowHeight;
            } else {
                f.Line(10); me[g_var_boss][i] = kNoOne;
            }
        }
        return;
    }
    f.Line(12); if (me[g_var_step] > kPauseStep) Stage_DrawBanner(f, me[g_var_st] + 1);
}

// Events of o_audio and the methods they declare: the music player. One
// track at a time loops between points of its own and fades in, down or out;
// the End Step keeps the loop and the fade going.
#include "game/shell/Shell_Code.h"

namespace {

// Element indices of PrimaryTrack.
constexpr int32_t kFadeState = 0;
// The sound instance that audio_play_sound returned, not the asset; the asset is kept under
// kTrack, so the track can be started again after its voice has ended.
constexpr int32_t kVoice = 1;
// In seconds, for a fade over the full range of gain between 0 and 1.
constexpr int32_t kFadeTime = 2;
// Either a pair of start and end in seconds or an empty array, which means that the track has no
// loop points.
constexpr int32_t kLoop = 3;
constexpr int32_t kTrack = 4;
// Fade states.
constexpr int32_t kNoFade = 0;
constexpr int32_t kMuting = 1;
constexpr int32_t kUnmuting = 2;
constexpr int32_t kStopping = 3;
constexpr int32_t kNoTrack = -4;
// Turns fade seconds into End Steps, so fades last as long as asked only while the game runs at 60
// steps a second.
constexpr int32_t kStepsPerSecond = 60;

} // namespace

GAME_EVENT(o_audio, Create, 0)
{
    f.Line(1); me[g_var_persistent] = true;
    // The order must follow the element indices above: fade state, voice, fade time, loop, track.
    f.Line(2); me[g_var_PrimaryTrack] = f.Array(kNoFade, kNoTrack, 0, f.Array(), kNoTrack);
    // Maps a track to its pair of loop points. It has to exist before the bgm_setloop calls below
    // fill it.
    f.Line(3); me[g_var_TrackLoopData] = f.Call(g_fn_ds_map_create);
    f.Line(4); me[g_var_bgm_setloop] = f.Method(CODE_Script_bgm_setloop_tsl_Object_o_audio_Create_0);
    f.Line(8); me[g_var_bgm_is_playing] = f.Method(CODE_Script_bgm_is_playing_tsl_Object_o_audio_Create_0);
    f.Line(11); me[g_var_bgm_play] = f.Method(CODE_Script_bgm_play_tsl_Object_o_stage1c_Create_0);
    f.Line(21); me[g_var_bgm_stop] = f.Method(CODE_Script_bgm_stop_tsl_Object_o_stage1c_Create_0);
    f.Line(26); me[g_var_bgm_mute] = f.Method(CODE_Script_bgm_mute_tsl_Object_o_audio_Create_0);
    f.Line(30); me[g_var_bgm_unmute] = f.Method(CODE_Script_bgm_unmute_tsl_Object_o_audio_Create_0);
    // Track, loop start and loop end, in seconds. The first number must equal the value that
    // bgm_play gets as its track, since that is the key it looks up.
    f.Line(34); f.CallValue(me[g_var_bgm_setloop], 13, 0.02, 14.39);
    f.Line(35); f.CallValue(me[g_var_bgm_setloop], 11, 0.02, 12.76);
    f.Line(36); f.CallValue(me[g_var_bgm_setloop], 38, 0.76, 35.91);
    f.Line(37); f.CallValue(me[g_var_bgm_setloop], 27, 0.04, 46.12);
    f.Line(38); f.CallValue(me[g_var_bgm_setloop], 12, 0.88, 48.41);
    f.Line(39); f.CallValue(me[g_var_bgm_setloop], 2, 3.35, 43.31);
    f.Line(40); f.CallValue(me[g_var_bgm_setloop], 29, 12.82, 48.26);
    f.Line(41); f.CallValue(me[g_var_bgm_setloop], 19, 7.2, 21.57);
    f.Line(42); f.CallValue(me[g_var_bgm_setloop], 8, 1.38, 42.9);
}

GAME_METHOD(bgm_setloop, o_audio, Create, 0)
{
    const GameArgument track = f.Arg(0), start = f.Arg(1), end = f.Arg(2);
    // Setting a track a second time replaces its earlier pair.
    f.Line(6); f.Call(g_fn_ds_map_set, me[g_var_TrackLoopData], track, f.Array(start, end));
    return f.Return();
}

GAME_METHOD(bgm_is_playing, o_audio, Create, 0)
{
    // Hands back the stored voice and does not ask the audio engine: a track without loop points
    // that has run out is still reported until a stop completes or another track replaces it.
    f.Line(9); return f.Return(me[g_var_PrimaryTrack][kVoice]);
}

// The code table keeps these two under the round director that first named
// them; they are the music player's own methods.
GAME_METHOD(bgm_play, o_stage1c, Create, 0)
{
    const GameArgument track = f.Arg(0);
    // A request for the track already held leaves it playing from where it is instead of
    // restarting it.
    f.Line(12); if (track == me[g_var_PrimaryTrack][kTrack]) return f.Return();
    // The old voice must be stopped before its element is overwritten, or it would sound on with
    // nothing left to reach it by.
    f.Line(13); f.Call(g_fn_audio_stop_sound, me[g_var_PrimaryTrack][kVoice]);
    // Drops a fade begun for the old track; a pending stop would otherwise be carried out on the
    // new voice.
    f.Line(14); me[g_var_PrimaryTrack][kFadeState] = kNoFade;
    // Played without the engine's own looping, which would repeat the whole sound; the End Step
    // jumps between the loop points instead, so an intro is heard once.
    f.Line(15); me[g_var_PrimaryTrack][kVoice] = f.Call(g_fn_audio_play_sound, track, 0, false);
    f.Line(16); me[g_var_PrimaryTrack][kTrack] = track;
    f.Line(17); if (f.Call(g_fn_ds_map_exists, me[g_var_TrackLoopData], track)) {
        me[g_var_PrimaryTrack][kLoop] = f.Call(g_fn_ds_map_find_value, me[g_var_TrackLoopData], track);
    } else {
        // The empty array replaces the previous track's points, and its length of 0 makes the End
        // Step skip the loop.
        f.Line(18); me[g_var_PrimaryTrack][kLoop] = f.Array();
    }
    return f.Return();
}

// Every caller stops at once: a missing fade time is none.
GAME_METHOD(bgm_stop, o_stage1c, Create, 0)
{
    f.Line(21); const GameValue seconds = f.ArgOr(0, 0);
    // Only the request is stored here. The End Step lowers the gain and lets go of the voice once
    // it reads 0.
    f.Line(22); me[g_var_PrimaryTrack][kFadeState] = kStopping;
    f.Line(23); me[g_var_PrimaryTrack][kFadeTime] = seconds;
    return f.Return();
}

GAME_METHOD(bgm_mute, o_audio, Create, 0)
{
    const GameArgument seconds = f.Arg(0);
    // The voice keeps running and looping at gain 0, and the state stays at muting until another
    // call changes it, so bgm_unmute resumes music that has moved on.
    f.Line(27); me[g_var_PrimaryTrack][kFadeState] = kMuting;
    f.Line(28); me[g_var_PrimaryTrack][kFadeTime] = seconds;
    return f.Return();
}

GAME_METHOD(bgm_unmute, o_audio, Create, 0)
{
    const GameArgument seconds = f.Arg(0);
    f.Line(31); me[g_var_PrimaryTrack][kFadeState] = kUnmuting;
    f.Line(32); me[g_var_PrimaryTrack][kFadeTime] = seconds;
    return f.Return();
}

// The upkeep: the loop points of the held track, then its fade.
GAME_EVENT(o_audio, Step, 2)
{
    // With no voice held there is nothing to loop or fade.
    f.Line(1); if (!me[g_var_PrimaryTrack][kVoice]) return;
    f.Line(2); const GameValue state = me[g_var_PrimaryTrack][kFadeState];
    f.Line(3); const GameValue voice = me[g_var_PrimaryTrack][kVoice];
    f.Line(4); const GameValue fade = me[g_var_PrimaryTrack][kFadeTime];
    f.Line(5); const GameValue loop = me[g_var_PrimaryTrack][kLoop];
    f.Line(6); const GameValue position = f.Call(g_fn_audio_sound_get_track_position, voice);
    f.Line(7); if (f.Call(g_fn_array_length, loop) > 0) {
        f.Line(8); if (position >= loop[1]) {
            // The overshoot is carried over to keep the beat: with points 0.02 and 14.39, a
            // position of 14.41 becomes 0.02 + 0.02 = 0.04.
            f.Line(9); f.Call(g_fn_audio_sound_set_track_position, voice, loop[0] + (position - loop[1]));
        } else {
            // The voice ended short of its loop end: start the track again.
            f.Line(10); if (position == 0 && !f.Call(g_fn_audio_is_playing, voice) && state != kStopping) {
                f.Line(11); me[g_var_PrimaryTrack][kVoice] = f.Call(g_fn_audio_play_sound, me[g_var_PrimaryTrack][kTrack], 0, false);
                // Set on the new voice, read back from the array, because the local copy still
                // names the one that ended. Starting at loop[0] skips the intro.
                f.Line(12); f.Call(g_fn_audio_sound_set_track_position, me[g_var_PrimaryTrack][kVoice], loop[0]);
            }
        }
    }
    // A fade time of 0 makes the step infinite: the target comes at once.
    f.Line(15); const GameValue step = GameValue(1) / (fade * kStepsPerSecond);
    f.Line(16); if (state == kMuting) {
        // Clamped at 0. A fade time of 2 gives a step of 1 / 120, so full gain takes 120 steps to
        // fall silent.
        f.Line(17); f.Call(g_fn_audio_sound_gain, voice, Math_Max(f.Call(g_fn_audio_sound_get_gain, voice) - step, 0), 0);
    } else if (state == kUnmuting) {
        // The exact comparison works because Math_Min below lands on 1 itself; the fade is closed
        // in the step after that.
        f.Line(19); if (f.Call(g_fn_audio_sound_get_gain, voice) == 1) {
            f.Line(20); me[g_var_PrimaryTrack][kFadeState] = kNoFade;
            f.Line(21); me[g_var_PrimaryTrack][kFadeTime] = 0;
        } else {
            f.Line(23); f.Call(g_fn_audio_sound_gain, voice, Math_Min(f.Call(g_fn_audio_sound_get_gain, voice) + step, 1), 0);
        }
    } else if (state == kStopping) {
        // Tested before the gain is lowered, so even a stop without a fade time takes two End
        // Steps: the first sets the gain to 0, the second clears the track.
        f.Line(26); if (f.Call(g_fn_audio_sound_get_gain, voice) == 0) {
            f.Line(27); me[g_var_PrimaryTrack][kFadeState] = kNoFade;
            f.Line(28); me[g_var_PrimaryTrack][kVoice] = kNoTrack;
            f.Line(29); me[g_var_PrimaryTrack][kFadeTime] = 0;
            f.Line(30); me[g_var_PrimaryTrack][kLoop] = f.Array();
            f.Line(31); me[g_var_PrimaryTrack][kTrack] = kNoTrack;
            // Needs the local copy, as the voice element has just been reset.
            f.Line(32); f.Call(g_fn_audio_stop_sound, voice);
        } else {
            f.Line(34); f.Call(g_fn_audio_sound_gain, voice, Math_Max(f.Call(g_fn_audio_sound_get_gain, voice) - step, 0), 0);
        }
    }
}

GAME_EVENT(o_audio, CleanUp, 0)
{
    // A ds_map is not freed along with the instance that holds its handle, so it has to be
    // destroyed by hand.
    f.Line(1); f.Call(g_fn_ds_map_destroy, me[g_var_TrackLoopData]);
    f.Line(2); me[g_var_TrackLoopData] = -1;
    f.Line(3); f.Call(g_fn_audio_stop_all);
}

/*
 * Binds the script names of the audio functions to their C++ bodies. The bodies, some defined here
 * and others in neighbouring audio files, read their arguments, call the audio layer and write any
 * result; range checks and id lookups are mostly left to that layer. Nearly all rows go through
 * Audible, which checks the "-noaudio" switch on each call. Builtins_RegisterSound hands the
 * finished table to the function registry, and the bodies local to this file are reached through
 * that table alone.
 */
#include "audio/Builtins_Sound.h"

#include "audio/AudioIds.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/Audio_VoiceParams.h"
#include "audio/Builtins_AudioBus.h"
#include "audio/Builtins_AudioGroup.h"
#include "audio/Builtins_SoundBuffer.h"
#include "audio/Builtins_SoundPlay.h"
#include "audio/Builtins_SyncGroup.h"
#include "base/console/Console.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/registry/Code_Function.h"

#include <cmath>

namespace
{
using Builtin = TSLBuiltinFunction;

// One script function: its name, its body and how many arguments it takes. The body is a plain
// function pointer, so template instances such as Audible<...> fit beside ordinary functions.
struct SoundRow
{
    const char* name;
    Builtin function;
    int32_t argumentCount;
};

// For builtins whose argument count varies. Such a body has to look at argc itself, as
// F_AudioEffectCreate does before it touches its first argument.
constexpr int32_t kAnyCount = -1;
constexpr int32_t kAudioOverlayFlags = 16;

// Every builtin but a few leaves its result undefined under "-noaudio".
template <Builtin Function>
void Audible(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    // The switch is tested at call time, so the names stay registered and scripts that use them
    // still resolve. As the wrapped function is a template argument, each instance has the
    // ordinary builtin signature and needs no lookup.
    if (!Audio_NoAudioSwitch())
        Function(result, self, other, argc, args);
}

// Reads argument 0 as an integer id. The same helper also serves builtins whose first argument is
// an audio group or a channel count.
int32_t Id(const RValue* args)
{
    return Audio_IdArg(args, 0);
}

// There is no multimedia command interpreter on this system: every command
// gets the empty reply.
void F_MciCommand(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Arg_GetString(args, 0);
    RValue_SetString(&r, "");
}

void F_AudioSystem(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // Yields 0 when audio is off for some reason other than the switch; under the switch Audible
    // skips this body and the script sees undefined.
    RValue_FromReal(&r, Audio_IsEnabled() ? 1.0 : 0.0);
}

// Its rows are not wrapped in Audible, so scripts get true even under "-noaudio".
void F_True(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*) { RValue_FromBool(&r, true); }

void F_StopSound(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_StopSound(Id(a)); }
void F_PauseSound(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_PauseSound(Id(a)); }
void F_ResumeSound(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_ResumeSound(Id(a)); }
void F_PauseAll(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) { Audio_PauseAll(); }
void F_ResumeAll(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) { Audio_ResumeAll(); }
void F_StopAll(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) { Audio_StopAll(false); }

// Turns a yes-or-no function over an id into a builtin that answers 1 or 0 as a real. The test is
// a template argument, so several rows can share this one body.
template <bool (*Test)(int32_t)>
void F_IdTest(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Test(Id(a)) ? 1.0 : 0.0);
}

void F_GetType(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { RValue_FromReal(&r, Audio_GetType(Id(a))); }
// The requested count is passed on as it comes; Audio_SetChannelCount limits and rounds it. A call
// that changes the count stops everything that is playing.
void F_ChannelNum(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_SetChannelCount(Id(a)); }

// The music functions of an older sound system: only a line on the console.
template <const char* Line>
void F_Deprecated(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // The text goes in as an argument and not as the format, so a percent sign in it would be
    // printed as it stands.
    g_pDebugConsole->Output("%s", Line);
}
// Named arrays are used because a string literal cannot itself be a template argument, while an
// array with static storage can.
constexpr char kPlayMusic[] = "audio_play_music :: deprecated function\n";
constexpr char kStopMusic[] = "audio_stop_music :: deprecated function\n";
constexpr char kPauseMusic[] = "audio_pause_music :: deprecated function\n";
constexpr char kResumeMusic[] = "audio_resume_music :: deprecated function\n";
constexpr char kMusicIsPlaying[] = "audio_music_is_playing :: deprecated function\n";
constexpr char kMusicGain[] = "audio_music_gain :: deprecated function\n";

// Has a body of its own because scripts expect an answer: it prints the same kind of line and then
// reports that no music is playing.
void F_MusicIsPlaying(RValue& r, ZqObjectBase* s, ZqObjectBase* o, int argc, RValue* a)
{
    F_Deprecated<kMusicIsPlaying>(r, s, o, argc, a);
    RValue_FromReal(&r, 0.0);
}

void F_SoundGain(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Audio_SetGain(Id(a), static_cast<float>(Arg_GetReal(a, 1)), Arg_GetInt32(a, 2));
}
void F_SoundPitch(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_SetPitch(Id(a), Arg_GetFloat(a, 1)); }
void F_SoundLength(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetLength(Id(a)));
}
void F_SoundGetGain(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetGain(Id(a)));
}
void F_SoundGetPitch(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetPitch(Id(a)));
}
void F_GetName(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { RValue_SetString(&r, Audio_GetSoundName(Id(a))); }
void F_SetTrackPosition(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Audio_SetTrackPosition(Id(a), Arg_GetFloat(a, 1));
}
void F_GetTrackPosition(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetTrackPosition(Id(a)));
}
// Looping belongs to a voice, so a sound id or the voice of a queue changes nothing here, and
// F_SoundGetLoop answers false for both.
void F_SoundLoop(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_SetLoop(Id(a), Arg_GetBool(a, 1)); }
void F_SoundGetLoop(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { RValue_FromBool(&r, Audio_GetLoop(Id(a))); }
// Loop points keep double precision all the way down, whereas pitch and track position are read as
// floats.
void F_LoopStart(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_SetLoopStart(Id(a), Arg_GetReal(a, 1)); }
void F_GetLoopStart(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetLoopStart(Id(a)));
}
void F_LoopEnd(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_SetLoopEnd(Id(a), Arg_GetReal(a, 1)); }
void F_GetLoopEnd(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetLoopEnd(Id(a)));
}
// Argument 0 is the number of an audio group here, not a sound or voice.
void F_GroupStopAll(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_StopGroup(Id(a)); }
void F_SoundGetGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Audio_SetIntResult(r, Audio_GetSoundGroup(Id(a)));
}
void F_SoundGetListenerMask(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The mask travels as a real without loss, since a double holds every 32-bit integer exactly,
    // up to 4294967295.
    RValue_FromReal(&r, Audio_GetVoiceListenerMask(Id(a)));
}
void F_SoundSetListenerMask(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Audio_SetVoiceListenerMask(Id(a), Arg_GetUInt32(a, 1));
}

// The word is replaced, so other overlays go off.
void F_AudioDebug(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // Only a value above 0 switches the overlay on; 0, negative numbers and NaN all clear the
    // word.
    g_DebugFlags = Arg_GetReal(a, 0) > 0.0 ? kAudioOverlayFlags : 0;
    RValue_FromReal(&r, 0.0);
}
// Amplitude ratio to decibels: 1 gives 0, 10 gives 20 and 0.5 gives about -6.02. Zero gives minus
// infinity and a negative ratio NaN, with no check here. Its row is wrapped in Audible, so even
// this plain arithmetic yields undefined under the switch.
void F_LinToDb(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, 20.0 * std::log10(Arg_GetReal(a, 0)));
}
// The inverse of F_LinToDb: 0 gives 1, -20 gives 0.1, and minus infinity comes back as 0.
void F_DbToLin(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, std::pow(10.0, Arg_GetReal(a, 0) / 20.0));
}

// The count in a row must cover every argument its body reads, because the bodies with a fixed
// count index args without looking at argc: F_SoundGain reads up to index 2, so its row says 3.
// Five rows bypass Audible and run under "-noaudio" too: MCI_command, the two audio_system_is_
// queries, audio_sound_is_playable and audio_stop_recording. Hence audio_exists and
// audio_sound_is_playable, though they share one test, differ under the switch: the first is
// undefined and the second still answers.
const SoundRow kRows[] = {
    {"MCI_command", F_MciCommand, 1},
    {"audio_listener_position", Audible<F_ListenerPosition>, 3},
    {"audio_listener_velocity", Audible<F_ListenerVelocity>, 3},
    {"audio_listener_orientation", Audible<F_ListenerOrientation>, 6},
    {"audio_emitter_create", Audible<F_EmitterCreate>, 0},
    {"audio_emitter_free", Audible<F_EmitterFree>, 1},
    {"audio_emitter_exists", Audible<F_EmitterExists>, 1},
    {"audio_emitter_get_x", Audible<F_EmitterGetX>, 1},
    {"audio_emitter_get_y", Audible<F_EmitterGetY>, 1},
    {"audio_emitter_get_z", Audible<F_EmitterGetZ>, 1},
    {"audio_emitter_position", Audible<F_EmitterPosition>, 4},
    {"audio_emitter_get_vx", Audible<F_EmitterGetVx>, 1},
    {"audio_emitter_get_vy", Audible<F_EmitterGetVy>, 1},
    {"audio_emitter_get_vz", Audible<F_EmitterGetVz>, 1},
    {"audio_emitter_velocity", Audible<F_EmitterVelocity>, 4},
    {"audio_emitter_falloff", Audible<F_EmitterFalloff>, 4},
    {"audio_emitter_get_gain", Audible<F_EmitterGetGain>, 1},
    {"audio_emitter_gain", Audible<F_EmitterGain>, 2},
    {"audio_emitter_get_pitch", Audible<F_EmitterGetPitch>, 1},
    {"audio_emitter_pitch", Audible<F_EmitterPitch>, 2},
    {"audio_emitter_get_listener_mask", Audible<F_EmitterGetListenerMask>, 1},
    {"audio_emitter_set_listener_mask", Audible<F_EmitterSetListenerMask>, 2},
    {"audio_emitter_get_bus", Audible<F_AudioEmitterGetBus>, 1},
    {"audio_emitter_bus", Audible<F_AudioEmitterBus>, 2},
    {"audio_system", Audible<F_AudioSystem>, 0},
    {"audio_play_sound", Audible<F_AudioPlaySound>, kAnyCount},
    {"audio_play_sound_on", Audible<F_AudioPlaySoundOn>, kAnyCount},
    {"audio_play_sound_at", Audible<F_AudioPlaySoundAt>, kAnyCount},
    {"audio_play_sound_ext", Audible<F_AudioPlaySoundExt>, 1},
    {"audio_falloff_set_model", Audible<F_FalloffSetModel>, 1},
    {"audio_stop_sound", Audible<F_StopSound>, 1},
    {"audio_pause_sound", Audible<F_PauseSound>, 1},
    {"audio_resume_sound", Audible<F_ResumeSound>, 1},
    {"audio_pause_all", Audible<F_PauseAll>, 0},
    {"audio_resume_all", Audible<F_ResumeAll>, 0},
    {"audio_is_playing", Audible<F_IdTest<Audio_IsPlaying>>, 1},
    {"audio_is_paused", Audible<F_IdTest<Audio_IsPaused>>, 1},
    {"audio_exists", Audible<F_IdTest<Audio_SoundExists>>, 1},
    {"audio_system_is_available", F_True, 0},
    {"audio_system_is_initialised", F_True, 0},
    {"audio_sound_is_playable", F_IdTest<Audio_SoundExists>, 1},
    {"audio_master_gain", Audible<F_MasterGain>, 1},
    {"audio_get_type", Audible<F_GetType>, 1},
    {"audio_channel_num", Audible<F_ChannelNum>, 1},
    {"audio_play_music", Audible<F_Deprecated<kPlayMusic>>, 2},
    {"audio_stop_music", Audible<F_Deprecated<kStopMusic>>, 0},
    {"audio_pause_music", Audible<F_Deprecated<kPauseMusic>>, 0},
    {"audio_resume_music", Audible<F_Deprecated<kResumeMusic>>, 0},
    {"audio_music_is_playing", Audible<F_MusicIsPlaying>, 0},
    {"audio_music_gain", Audible<F_Deprecated<kMusicGain>>, 2},
    {"audio_sound_gain", Audible<F_SoundGain>, 3},
    {"audio_sound_pitch", Audible<F_SoundPitch>, 2},
    {"audio_stop_all", Audible<F_StopAll>, 0},
    {"audio_sound_length", Audible<F_SoundLength>, 1},
    {"audio_listener_set_position", Audible<F_ListenerSetPosition>, 4},
    {"audio_listener_set_velocity", Audible<F_ListenerSetVelocity>, 4},
    {"audio_listener_set_orientation", Audible<F_ListenerSetOrientation>, 7},
    {"audio_listener_get_data", Audible<F_ListenerGetData>, 1},
    {"audio_set_master_gain", Audible<F_SetMasterGain>, 2},
    {"audio_get_master_gain", Audible<F_GetMasterGain>, 1},
    {"audio_sound_get_gain", Audible<F_SoundGetGain>, 1},
    {"audio_sound_get_pitch", Audible<F_SoundGetPitch>, 1},
    {"audio_get_name", Audible<F_GetName>, 1},
    {"audio_sound_set_track_position", Audible<F_SetTrackPosition>, 2},
    {"audio_sound_get_track_position", Audible<F_GetTrackPosition>, 1},
    {"audio_sound_loop", Audible<F_SoundLoop>, 2},
    {"audio_sound_get_loop", Audible<F_SoundGetLoop>, 1},
    {"audio_sound_loop_start", Audible<F_LoopStart>, 2},
    {"audio_sound_get_loop_start", Audible<F_GetLoopStart>, 1},
    {"audio_sound_loop_end", Audible<F_LoopEnd>, 2},
    {"audio_sound_get_loop_end", Audible<F_GetLoopEnd>, 1},
    {"audio_group_load", Audible<F_AudioGroupLoad>, 1},
    {"audio_group_unload", Audible<F_AudioGroupUnload>, 1},
    {"audio_group_is_loaded", Audible<F_AudioGroupIsLoaded>, 1},
    {"audio_group_load_progress", Audible<F_AudioGroupLoadProgress>, 1},
    {"audio_group_name", Audible<F_AudioGroupName>, 1},
    {"audio_group_stop_all", Audible<F_GroupStopAll>, 1},
    {"audio_group_set_gain", Audible<F_AudioGroupSetGain>, 3},
    {"audio_group_get_gain", Audible<F_AudioGroupGetGain>, 1},
    {"audio_group_get_assets", Audible<F_AudioGroupGetAssets>, 1},
    {"audio_sound_get_audio_group", Audible<F_SoundGetGroup>, 1},
    {"audio_create_buffer_sound", Audible<F_CreateBufferSound>, 6},
    {"audio_free_buffer_sound", Audible<F_FreeBufferSound>, 1},
    {"audio_create_play_queue", Audible<F_CreatePlayQueue>, 3},
    {"audio_free_play_queue", Audible<F_FreePlayQueue>, 1},
    {"audio_queue_sound", Audible<F_QueueSound>, 4},
    {"audio_start_recording", Audible<F_StartRecording>, 1},
    {"audio_stop_recording", F_StopRecording, 1},
    {"audio_get_recorder_count", Audible<F_GetRecorderCount>, 0},
    {"audio_get_recorder_info", Audible<F_GetRecorderInfo>, 1},
    {"audio_sound_get_listener_mask", Audible<F_SoundGetListenerMask>, 1},
    {"audio_sound_set_listener_mask", Audible<F_SoundSetListenerMask>, 2},
    {"audio_get_listener_mask", Audible<F_GetListenerMask>, 0},
    {"audio_set_listener_mask", Audible<F_SetListenerMask>, 1},
    {"audio_get_listener_info", Audible<F_GetListenerInfo>, 1},
    {"audio_get_listener_count", Audible<F_GetListenerCount>, 0},
    {"audio_create_sync_group", Audible<F_CreateSyncGroup>, 1},
    {"audio_destroy_sync_group", Audible<F_DestroySyncGroup>, 1},
    {"audio_play_in_sync_group", Audible<F_PlayInSyncGroup>, 2},
    {"audio_start_sync_group", Audible<F_StartSyncGroup>, 1},
    {"audio_pause_sync_group", Audible<F_PauseSyncGroup>, 1},
    {"audio_resume_sync_group", Audible<F_ResumeSyncGroup>, 1},
    {"audio_stop_sync_group", Audible<F_StopSyncGroup>, 1},
    {"audio_sync_group_get_track_pos", Audible<F_SyncGroupGetTrackPos>, 1},
    {"audio_sync_group_debug", Audible<F_SyncGroupDebug>, 1},
    {"audio_sync_group_is_playing", Audible<F_SyncGroupIsPlaying>, 1},
    {"audio_sync_group_is_paused", Audible<F_SyncGroupIsPaused>, 1},
    {"audio_create_stream", Audible<F_CreateStream>, 1},
    {"audio_destroy_stream", Audible<F_DestroyStream>, 1},
    {"audio_bus_create", Audible<F_AudioBusCreate>, 0},
    {"audio_effect_create", Audible<F_AudioEffectCreate>, kAnyCount},
    {"audio_bus_get_emitters", Audible<F_AudioBusGetEmitters>, 1},
    {"audio_bus_clear_emitters", Audible<F_AudioBusClearEmitters>, 1},
    {"audio_debug", Audible<F_AudioDebug>, 1},
    {"lin_to_db", Audible<F_LinToDb>, 1},
    {"db_to_lin", Audible<F_DbToLin>, 1},
};
} // namespace

// Scripts can reach these functions by name only after this has run. The row count is taken from
// the array itself, so adding a builtin means adding a row and nothing here.
void Builtins_RegisterSound()
{
    Function_AddRows(kRows, static_cast<int32_t>(std::size(kRows)), 1);
}

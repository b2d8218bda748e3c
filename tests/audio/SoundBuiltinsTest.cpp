/*
 * Calls the sound builtins by name, as a script would, and checks what they return, what they
 * print and what state they leave in the voices and mixer sources. One test compares the
 * registered names with the list below; the others start the engine first and then play, place,
 * pause or stop sounds. Console captures live only as long as the calls they watch, and voices are
 * paused before their position is read because the mixer keeps moving them.
 */
#include "audio/Audio_CheckError.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/audio/AudioEngineSupport.h"
#include "tests/support/ScriptObjectTestSupport.h"

#include <cmath>

namespace
{
// The sound group in registration order, written out apart from the
// registration table: the position is each builtin's index in the group.
const char* const kSoundBuiltinNames[] = {
    "MCI_command", "audio_listener_position", "audio_listener_velocity", "audio_listener_orientation",
    "audio_emitter_create", "audio_emitter_free", "audio_emitter_exists", "audio_emitter_get_x",
    "audio_emitter_get_y", "audio_emitter_get_z", "audio_emitter_position", "audio_emitter_get_vx",
    "audio_emitter_get_vy", "audio_emitter_get_vz", "audio_emitter_velocity", "audio_emitter_falloff",
    "audio_emitter_get_gain", "audio_emitter_gain", "audio_emitter_get_pitch", "audio_emitter_pitch",
    "audio_emitter_get_listener_mask", "audio_emitter_set_listener_mask", "audio_emitter_get_bus",
    "audio_emitter_bus", "audio_system", "audio_play_sound", "audio_play_sound_on", "audio_play_sound_at",
    "audio_play_sound_ext", "audio_falloff_set_model", "audio_stop_sound", "audio_pause_sound",
    "audio_resume_sound", "audio_pause_all", "audio_resume_all", "audio_is_playing", "audio_is_paused",
    "audio_exists", "audio_system_is_available", "audio_system_is_initialised", "audio_sound_is_playable",
    "audio_master_gain", "audio_get_type", "audio_channel_num", "audio_play_music", "audio_stop_music",
    "audio_pause_music", "audio_resume_music", "audio_music_is_playing", "audio_music_gain", "audio_sound_gain",
    "audio_sound_pitch", "audio_stop_all", "audio_sound_length", "audio_listener_set_position",
    "audio_listener_set_velocity", "audio_listener_set_orientation", "audio_listener_get_data",
    "audio_set_master_gain", "audio_get_master_gain", "audio_sound_get_gain", "audio_sound_get_pitch",
    "audio_get_name", "audio_sound_set_track_position", "audio_sound_get_track_position", "audio_sound_loop",
    "audio_sound_get_loop", "audio_sound_loop_start", "audio_sound_get_loop_start", "audio_sound_loop_end",
    "audio_sound_get_loop_end", "audio_group_load", "audio_group_unload", "audio_group_is_loaded",
    "audio_group_load_progress", "audio_group_name", "audio_group_stop_all", "audio_group_set_gain",
    "audio_group_get_gain", "audio_group_get_assets", "audio_sound_get_audio_group", "audio_create_buffer_sound",
    "audio_free_buffer_sound", "audio_create_play_queue", "audio_free_play_queue", "audio_queue_sound",
    "audio_start_recording", "audio_stop_recording", "audio_get_recorder_count", "audio_get_recorder_info",
    "audio_sound_get_listener_mask", "audio_sound_set_listener_mask", "audio_get_listener_mask",
    "audio_set_listener_mask", "audio_get_listener_info", "audio_get_listener_count", "audio_create_sync_group",
    "audio_destroy_sync_group", "audio_play_in_sync_group", "audio_start_sync_group", "audio_pause_sync_group",
    "audio_resume_sync_group", "audio_stop_sync_group", "audio_sync_group_get_track_pos",
    "audio_sync_group_debug", "audio_sync_group_is_playing", "audio_sync_group_is_paused",
    "audio_create_stream", "audio_destroy_stream", "audio_bus_create", "audio_effect_create",
    "audio_bus_get_emitters", "audio_bus_clear_emitters", "audio_debug", "lin_to_db", "db_to_lin",
};

using SoundBuiltinsTest = AudioEngineTest;

// Comparing the whole table from index 0 finds a missing, extra or swapped name alike, and it also
// requires that the table holds no other group while this test runs.
TEST_F(SoundBuiltinsTest, TheGroupRegistersEveryNameInItsOrder)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        names.emplace_back(g_pBuiltinFunctions[i].name);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kSoundBuiltinNames), std::end(kSoundBuiltinNames)));
}


// After the three required arguments come gain, offset, pitch and listener mask, in that order.
// Each call below stops at a different one, so a default that is lost or an argument read from the
// wrong place shows up in the getters.
TEST_F(SoundBuiltinsTest, PlayRequestsTakeTheirOptionalArguments)
{
    Start();
    const int32_t half = static_cast<int32_t>(Real("audio_play_sound", {Num(kNoise), Num(1), Bool(false), Num(0.5)}));
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(half)}), 0.5);

    // Undefined holds the gain's place so that the offset after it can be given.
    const int32_t late =
        static_cast<int32_t>(Real("audio_play_sound", {Num(kNoise), Num(1), Bool(false), Undefined(), Num(2)}));
    // The mixer advances a playing voice in real time; pausing it first keeps the position within
    // the 0.05 tolerance.
    Call("audio_pause_sound", {Num(late)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(late)}), 1.0) << "undefined keeps the default";
    EXPECT_NEAR(Real("audio_sound_get_track_position", {Num(late)}), 2.0, 0.05);

    // Given a sound instead of a voice, this sets where later plays of that sound begin. The next
    // two requests tell it apart from an explicit offset: -5 is raised to 0 and wins over 1.5,
    // while a play without an offset starts at 1.5.
    Call("audio_sound_set_track_position", {Num(kNoise), Num(1.5)});
    const int32_t clamped =
        static_cast<int32_t>(Real("audio_play_sound", {Num(kNoise), Num(1), Bool(false), Num(1), Num(-5)}));
    Call("audio_pause_sound", {Num(clamped)});
    EXPECT_NEAR(Real("audio_sound_get_track_position", {Num(clamped)}), 0.0, 0.05) << "an explicit offset of 0";
    const int32_t fromSound = Play(kNoise);
    Call("audio_pause_sound", {Num(fromSound)});
    EXPECT_NEAR(Real("audio_sound_get_track_position", {Num(fromSound)}), 1.5, 0.05) << "the sound's position";

    // All four optional arguments at once, the largest number that is still read.
    const int32_t masked = static_cast<int32_t>(
        Real("audio_play_sound", {Num(kNoise), Num(1), Bool(false), Num(0.25), Num(0), Num(2), Num(6)}));
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(masked)}), 0.25);
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_pitch", {Num(masked)}), 2.0);
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_listener_mask", {Num(masked)}), 6.0);

    // A fifth optional argument makes the request ignore the other four as well, so the gain is
    // the default 1 and not 0.25.
    const int32_t tooMany = static_cast<int32_t>(Real(
        "audio_play_sound", {Num(kNoise), Num(1), Bool(false), Num(0.25), Num(0), Num(2), Num(6), Num(9)}));
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(tooMany)}), 1.0) << "more than four: none is read";

    // Each of these calls passes exactly one argument too few: 2 of 3, 3 of 4 and 8 of 9.
    EXPECT_EQ(RaisedBy("audio_play_sound", {Num(kNoise), Num(1)}), "audio_play_sound requires at least 3 arguments");
    EXPECT_EQ(RaisedBy("audio_play_sound_on", {Num(0), Num(kNoise), Bool(false)}),
              "audio_play_sound_on requires at least 4 arguments");
    EXPECT_EQ(RaisedBy("audio_play_sound_at", {Num(kNoise), Num(0), Num(0), Num(0), Num(1), Num(1), Num(1), Num(0)}),
              "audio_play_sound_at requires at least 9 arguments");
}

// A play request that names a missing sound or emitter returns -1 and prints one line. The texts
// are joined and compared once at the end, so an additional line from any request fails the test
// too.
TEST_F(SoundBuiltinsTest, RequestsThatCannotPlayAreReportedOnTheConsole)
{
    Start();
    // The capture has to exist before the array, because the requests run while the array is being
    // initialised. A braced list is evaluated from left to right, which makes the printed order
    // that of the cases.
    ConsoleCapture output(g_pDebugConsole);
    const struct
    {
        double result;
        const char* message;
    } cases[] = {
        {Real("audio_play_sound", {Num(99), Num(1), Bool(false)}), "Error: No sound found for asset index 99\n"},
        {Real("audio_play_sound", {Num(1), Num(1), Bool(false)}), "Error: No sound found for asset index 1\n"},
        {Real("audio_play_sound_on", {Num(7), Num(kNoise), Bool(false), Num(0)}),
         "Error: No emitter found for index 7\n"},
        {Real("audio_play_sound_on", {Num(-1), Num(kNoise), Bool(false), Num(0)}),
         "Error: No emitter found for index -1\n"},
    };
    std::string expected;
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, -1.0) << c.message;
        expected += c.message;
    }
    EXPECT_EQ(output.Text(), expected);
}

// What a step prints: nothing on the main console, the text on the debug one.
struct ConsoleCase
{
    // Shown when a check fails, to tell which case it was.
    const char* what;
    // A plain function pointer accepts only lambdas without captures, so a case creates what it
    // needs itself or relies on what an earlier case left in the engine.
    void (*run)();
    const char* debug;
};

// Taking the array by reference lets N be deduced, so cases can be added without a count to keep
// in step.
template <size_t N>
void ExpectOnTheDebugConsoleOnly(const ConsoleCase (&cases)[N])
{
    for (const ConsoleCase& c : cases) {
        // New captures for each case keep its text apart from that of the others. The engine is
        // not restarted in between, so the cases run in order on shared state.
        ConsoleCapture output(g_pMainConsole);
        ConsoleCapture debug(g_pDebugConsole);
        c.run();
        EXPECT_EQ(output.Text(), "") << c.what;
        EXPECT_EQ(debug.Text(), c.debug) << c.what;
    }
}

// Refusals of the falloff model, of recording and of play requests are
// diagnostics: they go to the debug console, which is silent unless asked,
// never to the main console.
TEST_F(SoundBuiltinsTest, RefusalsGoToTheDebugConsoleOnly)
{
    Start();
    const ConsoleCase cases[] = {
        {"an unknown falloff model", [] { Call("audio_falloff_set_model", {Num(9)}); },
         "Attempting to set audio falloff to unknown model\n"},
        {"a sound that does not exist",
         [] {
             Call("audio_play_sound", {Num(99), Num(1), Bool(false)});
         },
         "Error: No sound found for asset index 99\n"},
        {"a freed emitter",
         [] {
             // The first emitter gets index 0, which the expected text relies on. A freed emitter
             // is reported as inactive, whereas an index that was never created is reported as not
             // found.
             const double e = Int("audio_emitter_create", {});
             Call("audio_emitter_free", {Num(e)});
             Call("audio_play_sound_on", {Num(e), Num(kNoise), Bool(false), Num(0)});
         },
         "Error: Emitter 0 is inactive\n"},
        {"recording before the devices are listed", [] { Call("audio_start_recording", {Num(0)}); },
         "audio_start_recording: device 0 not available\n"},
        {"a recorder that is not recording", [] { Call("audio_stop_recording", {Num(3)}); },
         "audio_stop_recording : recorder 3 is not currently recording\n"},
        {"a negative recording device", [] { Call("audio_get_recorder_info", {Num(-1)}); },
         "audio_get_recorder_info: device -1 not available\n"},
    };
    ExpectOnTheDebugConsoleOnly(cases);
}

// Every other audio message is a diagnostic too: mixer errors, refused
// buffer sounds, queues, streams and sync-group tracks, the channel count
// and the deprecated music functions.
TEST_F(SoundBuiltinsTest, AudioMessagesGoToTheDebugConsoleOnly)
{
    Start();
    const ConsoleCase cases[] = {
        {"a mixer error",
         [] {
             // The error is planted in the mixer and then picked up by the check, which prints the
             // code in decimal: AL_INVALID_VALUE is 0xA003, or 40963, and AL_INVALID_ENUM is
             // 0xA002, or 40962. The label appears in brackets only when one is passed.
             Mixer_SetError(AL_INVALID_VALUE);
             Audio_CheckError("a label");
             Mixer_SetError(AL_INVALID_ENUM);
             Audio_CheckError();
         },
         "OpenAL error: 40963 (a label)\nOpenAL error: 40962\n"},
        {"a buffer sound of no buffer",
         [] {
             Call("audio_create_buffer_sound", {Num(9999), Num(BUFFER_S16), Num(8000), Num(0), Num(0), Num(0)});
         },
         "audio_create_buffer_sound: Invalid buffer id: 9999\n"},
        {"a new play queue",
         [] {
             // The first queue gets id 200000. It is left in place because the track position case
             // below needs an existing queue.
             Call("audio_create_play_queue", {Num(BUFFER_U8), Num(8000), Num(0)});
         },
         "create queue 200000\n"},
        {"a queue that does not exist",
         [] {
             // Only queue 200000 has been created at this point, so 200007 is an unknown id.
             Call("audio_queue_sound", {Num(200007), Num(0), Num(0), Num(0)});
         },
         "audio_queue_buffer_sound: Invalid queue id: 200007\n"},
        {"a track position on a queue",
         [] {
             // Works on the queue made two cases earlier; moving this case above that one would
             // change what it tests.
             Call("audio_sound_set_track_position", {Num(200000), Num(1)});
         },
         "Error: audio_sound_set_track_position not supported on sound queues.\n"},
        {"a new channel count", [] { Call("audio_channel_num", {Num(8)}); }, "Audio setting channel count to 8\n"},
        {"a stream id out of range", [] { Call("audio_destroy_stream", {Num(250000)}); },
         "audio_destroy_stream : Invalid stream id: 250000\n"},
        {"an uncompressed sync-group track",
         [] {
             // Group 0 was never created in this test, yet the message is about the sound: kTone
             // is refused for being uncompressed.
             Call("audio_play_in_sync_group", {Num(0), Num(kTone)});
         },
         "Error: cannot play uncompressed sounds in a sync group\n"},
        {"a deprecated music function", [] { Call("audio_stop_music", {}); },
         "audio_stop_music :: deprecated function\n"},
    };
    ExpectOnTheDebugConsoleOnly(cases);
}

// Follows three kinds of request down to the mixer source: placed by arguments, placed by a
// struct, and not placed at all. The source fields show what the mixer will use, which the getters
// alone would not reveal.
TEST_F(SoundBuiltinsTest, PositionedRequestsPlaceTheirSource)
{
    Start();
    // Goes from the voice number a script holds to the voice, then to its source id, and looks
    // that up in the mixer while the context is locked.
    const auto source = [](double voice) {
        ContextLock lock;
        return Mixer_FindSource(lock.context(), Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice))));
    };
    // After the sound come x, y, z, then reference distance, maximum distance and rolloff factor,
    // then the loop flag and the priority. The distinct numbers 10, 100 and 2 would expose swapped
    // falloff arguments.
    const double at = Real("audio_play_sound_at", {Num(kNoise), Num(1), Num(2), Num(3), Num(10), Num(100), Num(2),
                                                   Bool(false), Num(1)});
    ALmixer_source* s = source(at);
    ASSERT_NE(s, nullptr);
    // Zero means the position is in world space and not relative to the listener.
    EXPECT_EQ(s->relative, 0);
    EXPECT_EQ(s->position[0], 1.0f);
    EXPECT_EQ(s->position[2], 3.0f);
    EXPECT_EQ(s->referenceDistance, 10.0f);
    EXPECT_EQ(s->maxDistance, 100.0f);
    EXPECT_EQ(s->rolloffFactor, 2.0f);

    // Only x is stored, so y has to come out as 0 without being asked for.
    TestValue position = NewStruct();
    SetMember(position, "x", Num(10));
    TestValue parameters = NewStruct();
    SetMember(parameters, "sound", Num(kNoise));
    SetMember(parameters, "position", position);
    // A negative gain is raised to 0, as the getter confirms below.
    SetMember(parameters, "gain", Num(-2));
    SetMember(parameters, "loop", Bool(true));
    // The mask is cut to a whole number, not rounded: 5.7 gives 5.
    SetMember(parameters, "listener_mask", Num(5.7));
    const double ext = Real("audio_play_sound_ext", {parameters});
    s = source(ext);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->relative, 0);
    EXPECT_EQ(s->position[0], 10.0f);
    EXPECT_EQ(s->position[1], 0.0f);
    // No falloff members were given, so these are the defaults of a positioned request: 0, 1 and
    // 1.
    EXPECT_EQ(s->referenceDistance, 0.0f);
    EXPECT_EQ(s->maxDistance, 1.0f);
    EXPECT_EQ(s->rolloffFactor, 1.0f);
    EXPECT_EQ(s->looping, 1);
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(ext)}), 0.0);
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_listener_mask", {Num(ext)}), 5.0);

    // A sound played without a position is relative to the listener and has a far larger maximum
    // distance than the positioned default, 100000 against 1.
    const double plain = Play(kNoise);
    s = source(plain);
    EXPECT_EQ(s->relative, 1);
    EXPECT_EQ(s->maxDistance, 100000.0f);

    EXPECT_DOUBLE_EQ(Real("audio_play_sound_ext", {Num(kNoise)}), -1.0) << "not a struct";
    TestValue onEmitter = NewStruct();
    SetMember(onEmitter, "sound", Num(kNoise));
    SetMember(onEmitter, "emitter", Num(2));
    // Capturing starts after the request without a struct, so only the emitter message is
    // compared.
    ConsoleCapture output(g_pDebugConsole);
    EXPECT_DOUBLE_EQ(Real("audio_play_sound_ext", {onEmitter}), -1.0);
    EXPECT_EQ(output.Text(), "Error: No emitter found for index 2\n");
}

// With the builtin variables registered, "x", "y" and "z" are builtin names:
// the position members must still be read where they were stored.
TEST_F(SoundBuiltinsTest, PositionMembersNamedLikeBuiltinVariablesAreRead)
{
    Start();
    // The names must be registered before the members are stored, so that storing and reading both
    // meet "x" and "y" as builtin names.
    Variable_BuiltIn_Init();
    TestValue position = NewStruct();
    SetMember(position, "x", Num(4));
    SetMember(position, "y", Num(-6));
    TestValue parameters = NewStruct();
    SetMember(parameters, "sound", Num(kNoise));
    SetMember(parameters, "position", position);
    const double voice = Real("audio_play_sound_ext", {parameters});
    // Freed before the checks, because a failing ASSERT_NE leaves the test at once and would leave
    // the variables registered for later tests.
    Variable_BuiltIn_Free();
    // Held until the end of the test, so the source is read under the same lock it was found
    // under.
    ContextLock lock;
    const ALmixer_source* s =
        Mixer_FindSource(lock.context(), Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice))));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position[0], 4.0f);
    EXPECT_EQ(s->position[1], -6.0f);
}

TEST_F(SoundBuiltinsTest, ConversionsStubsAndSwitches)
{
    Start();
    EXPECT_DOUBLE_EQ(Real("lin_to_db", {Num(1)}), 0.0);
    // Decibels here are those of an amplitude: 10 to the power of -6 / 20 is about 0.501187.
    EXPECT_NEAR(Real("db_to_lin", {Num(-6)}), 0.501187, 1e-6);
    // Silence has no finite level, so the result is minus infinity and not an error.
    EXPECT_EQ(Real("lin_to_db", {Num(0)}), -INFINITY);
    EXPECT_EQ(Real("audio_system", {}), 1.0);

    {
        ConsoleCapture output(g_pDebugConsole);
        EXPECT_EQ(Real("audio_music_is_playing", {}), 0.0);
        // Both deprecated functions only print a notice, but their results differ: the query gives
        // the number 0, this one gives undefined.
        EXPECT_EQ(RValue_GetKind(Call("audio_play_music", {Num(1), Num(2)}).get()), VALUE_UNDEFINED);
        EXPECT_EQ(output.Text(),
                  "audio_music_is_playing :: deprecated function\naudio_play_music :: deprecated function\n");
    }

    // Starts from 34 so that replacing can be told from adding: setting a bit would give 34 | 16 =
    // 50, while the expected word is 16.
    g_DebugFlags = 2 | 0x20;
    EXPECT_EQ(Real("audio_debug", {Bool(true)}), 0.0);
    EXPECT_EQ(g_DebugFlags, 16) << "the word is replaced";
    Call("audio_debug", {Num(0)});
    EXPECT_EQ(g_DebugFlags, 0);

    EXPECT_EQ(Text("MCI_command", {Str("open cdaudio")}), "");
    TestValue group = Call("audio_sound_get_audio_group", {Num(kNoise)});
    // The kind is checked as well as the value, since a real 0 would compare equal to an integer 0
    // in a script. An index without a sound gives -1.
    EXPECT_EQ(RValue_GetKind(group.get()), VALUE_INT32);
    EXPECT_EQ(group.v.v32, 0);
    EXPECT_EQ(Call("audio_sound_get_audio_group", {Num(1)}).v.v32, -1);
    EXPECT_EQ(Real("audio_stop_recording", {Num(0)}), -1.0);
    EXPECT_EQ(RValue_GetKind(Call("audio_emitter_exists", {Num(0)}).get()), VALUE_BOOL);
    // The first emitter gets index 0 and starts with listener mask 1.
    EXPECT_EQ(Int("audio_emitter_create", {}), 0);
    EXPECT_EQ(Int("audio_emitter_get_listener_mask", {Num(0)}), 1);
}

// Stopping is seen at once by the script but finished later by the engine: the queries answer "not
// playing" straight after the call, and the voice slots are given back during the following ticks.
TEST_F(SoundBuiltinsTest, StopAllAndGroupStopSilenceEveryVoiceSoftly)
{
    Start();
    const int32_t a = Play(kNoise);
    const int32_t b = Play(kTone);
    // Both sounds have to belong to group 0 for this one call to stop them.
    Call("audio_group_stop_all", {Num(0)});
    EXPECT_EQ(Real("audio_is_playing", {Num(a)}), 0.0);
    EXPECT_EQ(Real("audio_is_playing", {Num(b)}), 0.0);
    const int32_t c = Play(kNoise);
    Call("audio_pause_all", {});
    // The query takes a sound index as well as a voice number; here it is asked by sound, and
    // after resuming by voice.
    EXPECT_EQ(Real("audio_is_paused", {Num(kNoise)}), 1.0);
    Call("audio_resume_all", {});
    EXPECT_EQ(Real("audio_is_paused", {Num(c)}), 0.0);
    Call("audio_stop_all", {});
    EXPECT_EQ(Real("audio_is_playing", {Num(kNoise)}), 0.0);
    // The slots are checked only after two ticks, since a stopped voice may still hold its slot
    // until the engine has run.
    Tick();
    Tick();
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i)
        EXPECT_FALSE(g_AudioVoices[i]->inUse) << i;
}
} // namespace

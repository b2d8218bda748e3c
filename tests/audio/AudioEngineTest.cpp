/*
 * Drives the audio engine through its script builtins and checks both what they answer and what
 * reaches the mixer's sources. A test calls Start, plays sounds that become voices with their own
 * ids, and looks up a voice's source where the mixer's side matters. Fades and the release of
 * stopped voices advance only when Tick is called, while the mixer plays its data independently of
 * the test clock, so tests that need a source to run out wait for it. Posted events are collected
 * after the ticks that produce them. One test records real output and measures its level.
 */
#include "tests/audio/AudioEngineSupport.h"
#include "runner/run/Run_RoomChange.h"

#include "audio/AudioIds.h"
#include "audio/Audio_VoiceParams.h"
#include "audio/mixer/ALCdevice.h"
#include "tests/audio/DiskRecording.h"

#include <cmath>

namespace
{
TEST_F(AudioEngineTest, SoundsOfTheFileLoadWithTheirWaveData)
{
    Start();
    // The default game writes five sounds and one empty entry, and the empty one keeps its slot so
    // that later indices do not shift.
    ASSERT_EQ(g_AudioSounds.Length(), 6u);
    EXPECT_EQ(Audio_GetSound(1), nullptr) << "an empty slot";
    EXPECT_EQ(Audio_GetSound(-1), nullptr);
    EXPECT_EQ(Audio_GetSound(123456), nullptr) << "buffer sounds are another table";
    // Only the position within the block counts here: 400002 leads to slot 2, the noise.
    EXPECT_EQ(Audio_GetSound(400002), Audio_GetSound(kNoise)) << "ids of other blocks pick the sound list's slot";
    ASSERT_NE(Audio_GetSound(kTone), nullptr);
    EXPECT_TRUE(Audio_GetSound(kTone)->HasMixerBuffer());
    EXPECT_FALSE(Audio_GetSound(kStreamed)->HasMixerBuffer()) << "played by the Ogg layer";
    // Sound 5 asks for audio entry 9, but the game holds just three entries, 0 to 2. The sound is
    // still listed and simply has no wave data.
    EXPECT_FALSE(Audio_GetSound(5)->HasMixerBuffer()) << "its audio index names no entry";
    EXPECT_EQ(Audio_FindSoundByName("snd_tone"), 5) << "the later of two equal names";
    // Names are matched with their case, so the upper-case spelling finds nothing.
    EXPECT_EQ(Audio_FindSoundByName("SND_TONE"), -1);

    EXPECT_EQ(Text("audio_get_name", {Num(kNoise)}), "snd_noise");
    EXPECT_EQ(Text("audio_get_name", {Num(1)}), "<undefined>");
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(kNoise)}), 0.5) << "the record's volume";
    EXPECT_DOUBLE_EQ(Real("audio_sound_length", {Num(kTone)}), 1.0);
    EXPECT_DOUBLE_EQ(Real("audio_sound_length", {Num(kNoise)}), 3.0);
    // An empty slot answers -1 for length and type, which a script can tell from the 0 that
    // audio_get_type gives an ordinary sound.
    EXPECT_DOUBLE_EQ(Real("audio_sound_length", {Num(1)}), -1.0);
    EXPECT_DOUBLE_EQ(Real("audio_get_type", {Num(kStreamed)}), 1.0);
    EXPECT_DOUBLE_EQ(Real("audio_get_type", {Num(kTone)}), 0.0);
    EXPECT_DOUBLE_EQ(Real("audio_get_type", {Num(1)}), -1.0);
    EXPECT_DOUBLE_EQ(Real("audio_exists", {Num(kTone)}), 1.0);
    EXPECT_DOUBLE_EQ(Real("audio_exists", {Num(1)}), 0.0);
    EXPECT_EQ(g_AudioSourceCount, 128);
}

TEST_F(AudioEngineTest, VoicesTakeIdsInOrderFromTheFirstVoiceId)
{
    Start();
    EXPECT_EQ(Play(kTone), kAudioFirstVoiceId);
    EXPECT_EQ(Play(kNoise), kAudioFirstVoiceId + 1);
    Call("audio_stop_sound", {Num(kAudioFirstVoiceId)});
    EXPECT_EQ(Play(kTone), kAudioFirstVoiceId + 2) << "ids are never reused";
    EXPECT_DOUBLE_EQ(Real("audio_is_playing", {Num(kAudioFirstVoiceId + 1)}), 1.0);
    // The same builtin takes either kind of id. A voice id asks about that voice alone; a sound
    // index asks whether a voice of that sound is playing, and here the second voice is.
    EXPECT_DOUBLE_EQ(Real("audio_is_playing", {Num(kNoise)}), 1.0);
    EXPECT_DOUBLE_EQ(Real("audio_play_sound", {Num(kStreamed), Num(1), Bool(false)}), -1.0)
        << "Ogg sounds do not play yet";
    EXPECT_DOUBLE_EQ(Real("audio_play_sound", {Num(5), Num(1), Bool(false)}), -1.0) << "no wave data";
}

TEST_F(AudioEngineTest, AFullPoolStealsOnlyAStrictlyLowerPriority)
{
    Start();
    std::vector<int32_t> voices;
    // Looping voices of equal priority fill all 128 sources, so a further play can succeed only by
    // taking a voice over.
    for (int i = 0; i < 128; ++i)
        voices.push_back(Play(kNoise, 3.0));
    EXPECT_EQ(voices.back(), kAudioFirstVoiceId + 127);
    EXPECT_EQ(g_AudioVoices.Length(), 128u);

    EXPECT_EQ(Play(kTone, 3.0), -1) << "an equal priority is never stolen";
    const int32_t stolen = Play(kTone, 4.0);
    EXPECT_EQ(stolen, kAudioFirstVoiceId + 128);
    // The stolen voice's record is reused under a new id. The old id therefore stops playing, and
    // the pool stays at 128 records.
    EXPECT_EQ(Audio_FindVoice(stolen), g_AudioVoices[0]) << "the first voice in pool order";
    EXPECT_EQ(Real("audio_is_playing", {Num(voices[0])}), 0.0);
    EXPECT_EQ(Real("audio_is_playing", {Num(voices[1])}), 1.0);

    // A stopping voice carries the lowest priority and goes first.
    Call("audio_stop_sound", {Num(voices[77])});
    // Priority -5 is far below the 3 of the other voices and still gets a place, because the
    // stopping voice ranks lower yet. It is record 77 that is reused, not the first in the pool.
    EXPECT_EQ(Audio_FindVoice(Play(kTone, -5.0)), g_AudioVoices[77]);
    EXPECT_EQ(g_AudioVoices.Length(), 128u);
}

TEST_F(AudioEngineTest, ASoftStopSilencesAtOnceAndReleasesOnTheSecondTick)
{
    Start();
    const int32_t voice = Play(kNoise);
    CNoise* record = Audio_FindVoice(voice);
    ASSERT_NE(record, nullptr);
    // The source id is taken while the voice is alive, so the source can still be examined after
    // the record has been released.
    const uint32_t source = Audio_SourceOf(record);
    Call("audio_stop_sound", {Num(voice)});
    EXPECT_EQ(Real("audio_is_playing", {Num(voice)}), 0.0);
    EXPECT_EQ(SourceGain(source), 0.0f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_PLAYING)) << "still on its source";
    // These ticks do not advance the clock, so the release depends on the number of ticks and not
    // on elapsed time. The first leaves the voice in use; the second stops the source and detaches
    // its buffer.
    Tick();
    EXPECT_TRUE(record->inUse);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_PLAYING));
    Tick();
    EXPECT_FALSE(record->inUse);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
    EXPECT_EQ(SourceInt(source, AL_BUFFER), 0);
}

TEST_F(AudioEngineTest, SoundGainFadesReachHalfWayAtHalfTheTime)
{
    Start();
    const int32_t voice = Play(kTone);
    const uint32_t source = Audio_SourceOf(Audio_FindVoice(voice));
    Call("audio_sound_gain", {Num(kTone), Num(0.5), Num(1000)});
    // The builtin takes milliseconds and Tick takes microseconds, so this is half of the 1000 ms
    // fade. Going from 1 to 0.5, the gain stands at 1 - 0.5 x 0.5 = 0.75.
    Tick(500000);
    EXPECT_NEAR(Real("audio_sound_get_gain", {Num(kTone)}), 0.75, 1e-6);
    EXPECT_NEAR(SourceGain(source), 0.75f, 1e-6f);
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(voice)}), 1.0) << "the voice's own gain";
    Tick(500000);
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(kTone)}), 0.5);

    // A voice's gain set at once reaches its source at once.
    Call("audio_sound_gain", {Num(voice), Num(0.5), Num(0)});
    // The source carries the product of both gains, 0.5 x 0.5 = 0.25. No Tick comes in between, so
    // a fade time of 0 has to apply within the call.
    EXPECT_NEAR(SourceGain(source), 0.25f, 1e-6f);
    Call("audio_sound_gain", {Num(voice), Num(-3), Num(0)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_gain", {Num(voice)}), 0.0);
}

TEST_F(AudioEngineTest, PitchIsClampedAndReachesTheSource)
{
    Start();
    const int32_t voice = Play(kTone);
    const uint32_t source = Audio_SourceOf(Audio_FindVoice(voice));
    const struct
    {
        double asked;
        float stored;
    } cases[] = {{0.0, 0.0039f}, {1000.0, 256.0f}, {2.0, 2.0f}};
    for (const auto& c : cases) {
        Call("audio_sound_pitch", {Num(voice), Num(c.asked)});
        EXPECT_FLOAT_EQ(static_cast<float>(Real("audio_sound_get_pitch", {Num(voice)})), c.stored) << c.asked;
    }
    Call("audio_sound_pitch", {Num(kTone), Num(1.5)});
    EXPECT_FLOAT_EQ(SourceFloat(source, AL_PITCH), 3.0f) << "sound pitch x voice pitch";
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_pitch", {Num(1)}), 1.0) << "nothing there";
}

TEST_F(AudioEngineTest, TrackPositionsAreSetAndReadBack)
{
    Start();
    Call("audio_sound_set_track_position", {Num(kNoise), Num(1.5)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_track_position", {Num(kNoise)}), 1.5);
    // The noise lasts 3 seconds, so 5 is out of range. The request is dropped rather than cut to
    // 3, and the earlier 1.5 remains.
    Call("audio_sound_set_track_position", {Num(kNoise), Num(5)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_track_position", {Num(kNoise)}), 1.5) << "past the end: unchanged";

    // A paused voice keeps its place while it is moved and read.
    const int32_t voice = Play(kNoise);
    Call("audio_pause_sound", {Num(voice)});
    EXPECT_DOUBLE_EQ(Real("audio_is_paused", {Num(voice)}), 1.0);
    EXPECT_DOUBLE_EQ(Real("audio_is_playing", {Num(voice)}), 1.0) << "paused counts as playing";
    // The tolerance is wide because the mixer may have played a little between the start and the
    // pause. After the move the voice stays paused, so the next reading can be held to 1e-4.
    EXPECT_NEAR(Real("audio_sound_get_track_position", {Num(voice)}), 1.5, 0.05) << "started at the sound's position";
    Call("audio_sound_set_track_position", {Num(voice), Num(2.25)});
    EXPECT_NEAR(Real("audio_sound_get_track_position", {Num(voice)}), 2.25, 1e-4);
    // Resuming by sound index reaches the voice that plays the sound, although it was paused by
    // its voice id.
    Call("audio_resume_sound", {Num(kNoise)});
    EXPECT_DOUBLE_EQ(Real("audio_is_paused", {Num(voice)}), 0.0);

    ConsoleCapture output(g_pDebugConsole);
    Call("audio_sound_set_track_position", {Num(kAudioQueueIdBase + 3), Num(1)});
    EXPECT_EQ(output.Text(), "Error: audio_sound_set_track_position not supported on sound queues.\n");
}

TEST_F(AudioEngineTest, LoopPointsStayInsideTheSound)
{
    Start();
    // The end is cut to the sound's length of 3 seconds. A start of 4 is then held to that end,
    // and a start of -1 is raised to 0, which leaves the whole sound as the range the voice
    // copies.
    Call("audio_sound_loop_end", {Num(kNoise), Num(10)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_loop_end", {Num(kNoise)}), 3.0);
    Call("audio_sound_loop_start", {Num(kNoise), Num(4)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_loop_start", {Num(kNoise)}), 3.0) << "not past the loop end";
    Call("audio_sound_loop_start", {Num(kNoise), Num(-1)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_loop_start", {Num(kNoise)}), 0.0);

    const int32_t voice = Play(kNoise, 1.0, false);
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_loop_end", {Num(voice)}), 3.0) << "copied from the sound";
    Call("audio_sound_loop", {Num(voice), Bool(true)});
    EXPECT_TRUE(Call("audio_sound_get_loop", {Num(voice)}).v.real != 0.0);
    EXPECT_EQ(SourceInt(Audio_SourceOf(Audio_FindVoice(voice)), AL_LOOPING), 1);
    Call("audio_sound_loop_start", {Num(voice), Num(1)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_loop_start", {Num(voice)}), 1.0);
    // On a voice the limit works from the other side too: an end of 0.5 is raised to the loop
    // start at 1, so the range never turns around.
    Call("audio_sound_loop_end", {Num(voice), Num(0.5)});
    EXPECT_DOUBLE_EQ(Real("audio_sound_get_loop_end", {Num(voice)}), 1.0) << "not before the loop start";
}

TEST_F(AudioEngineTest, ChannelCountRebuildsTheVoices)
{
    Start();
    const int32_t voice = Play(kNoise);
    const struct
    {
        int32_t asked;
        int32_t sources;
    } cases[] = {{1, 4}, {5, 6}, {7, 10}, {6, 8}, {8, 8}};
    for (const auto& c : cases) {
        // This is worked out before the call, which overwrites the current source count.
        const bool changes = c.sources != g_AudioSourceCount;
        ConsoleCapture output(g_pDebugConsole);
        Call("audio_channel_num", {Num(c.asked)});
        EXPECT_EQ(g_AudioSourceCount, c.sources) << c.asked;
        EXPECT_EQ(output.Text(), changes ? "Audio setting channel count to " + std::to_string(c.sources) + "\n" : "");
    }
    EXPECT_EQ(Audio_FindVoice(voice), nullptr);
    EXPECT_EQ(g_AudioVoices.Length(), 0u);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(Play(kNoise), -1);
    EXPECT_EQ(Play(kNoise), -1) << "eight voices, none lower";

    // Rebuilding reports every registered voice as stopped.
    Tick();
    // Only the first rebuild had a voice to stop, so there is one event despite several rebuilds.
    // The eight voices started afterwards are still playing and post nothing.
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Number("sound_id"), voice);
    EXPECT_EQ(events[0].Number("was_stopped"), 1.0);
}

TEST_F(AudioEngineTest, FinishedVoicesPostOnePlaybackEndedEventEach)
{
    Start();
    const int32_t blip = Play(kBlip, 1.0, false);
    const uint32_t blipSource = Audio_SourceOf(Audio_FindVoice(blip));
    const int32_t stopped = Play(kNoise);
    Call("audio_stop_sound", {Num(stopped)});
    // The 50 ms blip ends in the mixer's own time, which the test clock does not drive, so the
    // test waits on the source state. No Tick has run yet, and the engine first handles both
    // endings in the ticks below.
    ASSERT_TRUE(WaitFor([&] { return SourceInt(blipSource, AL_SOURCE_STATE) == static_cast<int32_t>(AL_STOPPED); }));
    Tick();
    Tick();
    Tick();
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 2u);
    for (const PostedEvent& e : events)
        EXPECT_EQ(e.subtype, 80);
    // The stop was marked before the blip's source ran out.
    EXPECT_EQ(events[0].Number("sound_id"), stopped);
    EXPECT_EQ(events[0].Number("asset_id"), kNoise);
    EXPECT_EQ(events[0].Number("was_stopped"), 1.0);
    EXPECT_EQ(events[1].Number("sound_id"), blip);
    EXPECT_EQ(events[1].Number("asset_id"), kBlip);
    EXPECT_EQ(events[1].Number("was_stopped"), 0.0);
    EXPECT_EQ(Real("audio_is_playing", {Num(blip)}), 0.0);
    EXPECT_EQ(Real("audio_exists", {Num(blip)}), 0.0);
}

TEST_F(AudioEngineTest, AVoiceStoppedBeforeItsEndPostsOneEventOnly)
{
    Start();
    const int32_t blip = Play(kBlip, 1.0, false);
    const uint32_t source = Audio_SourceOf(Audio_FindVoice(blip));
    Call("audio_stop_sound", {Num(blip)});
    // The silenced source plays on until its data runs out.
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_SOURCE_STATE) == static_cast<int32_t>(AL_STOPPED); }));
    // Two ticks are enough to release a soft-stopped voice. The extra ones would bring out a
    // second event for the data running out, and only the stop may be reported.
    for (int i = 0; i < 4; ++i)
        Tick();
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Number("sound_id"), blip);
    EXPECT_EQ(events[0].Number("was_stopped"), 1.0);
}

TEST_F(AudioEngineTest, StartUpPostsTheAudioSystemStatus)
{
    Start();
    Audio_PostSystemStatus();
    const std::vector<PostedEvent> events = TakePostedEvents();
    // Starting the engine and the explicit call together must give exactly one event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 75);
    EXPECT_EQ(events[0].Text("event_type"), "audio_system_status");
    EXPECT_EQ(events[0].Text("status"), "available");
}

TEST_F(AudioEngineTest, NoAudioSwitchStartsNoMixerAndSilencesTheBuiltins)
{
    g_RunnerSettings.noAudio = 1;
    Start();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    // The game's own options enable audio, so the 0 here comes from the runner's switch overriding
    // them.
    EXPECT_EQ(g_Options.audioOption, 0);
    EXPECT_EQ(RValue_GetKind(Call("audio_play_sound", {Num(kTone), Num(1), Bool(false)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(Call("audio_system", {}).get()), VALUE_UNDEFINED);
    // These two still answer 1 with audio switched off, while the builtins above give undefined. A
    // script cannot use them to learn that sound is silenced.
    EXPECT_EQ(Real("audio_system_is_available", {}), 1.0);
    EXPECT_EQ(Real("audio_system_is_initialised", {}), 1.0);
    EXPECT_EQ(Real("audio_sound_is_playable", {Num(kTone)}), 0.0) << "runs, and audio is off";
    EXPECT_EQ(g_AudioVoices.Length(), 0u);
}
} // namespace

namespace
{
TEST_F(AudioEngineTest, DiskDriverRecordsAPlayedToneAtTheLevelItsGainsGive)
{
    // The disk output is set up before Start so that the engine opens its device on it, and it
    // lives to the end because the file name is borrowed from it.
    const DiskOutput disk;
    const std::string& file = disk.File();
    Start();
    ASSERT_NE(alcGetCurrentContext(), nullptr);
    ASSERT_EQ(alcGetCurrentContext()->device->format, AL_FORMAT_STEREO_FLOAT32);

    // Sound gain 0.5 x voice gain 0.5 on a tone of amplitude 0.5.
    Call("audio_sound_gain", {Num(kTone), Num(0.5), Num(0)});
    ASSERT_NE(Real("audio_play_sound", {Num(kTone), Num(1), Bool(true), Num(0.5)}), -1.0);
    ASSERT_TRUE(WaitForHalfASecond(file));
    // The engine is shut down before the file is read, so nothing is still writing to it. TearDown
    // frees the engine a second time, which therefore has to be allowed.
    Audio_FreeAll();

    // A centred voice is panned equally, each channel at 1/sqrt(2); a sine's
    // RMS is its amplitude over sqrt(2).
    const double expected = 0.5 * 0.25 / std::sqrt(2.0) / std::sqrt(2.0);
    const auto [left, right] = ChannelLevels(ReadRecording(file), 4800); // 100 periods
    EXPECT_NEAR(left, expected, 2e-3);
    EXPECT_NEAR(right, expected, 2e-3);
}
} // namespace

TEST_F(AudioEngineTest, EndingTheGameStopsEverySoundAtOnce)
{
    Start();
    const int32_t voice = Play(kNoise);
    CNoise* record = Audio_FindVoice(voice);
    ASSERT_NE(record, nullptr);
    const uint32_t source = Audio_SourceOf(record);
    Run_EndGame();
    // No Tick runs after the game ends, so both the voice and its source must have stopped inside
    // the call. An ordinary stop would leave the source playing, silenced, until the second tick.
    EXPECT_EQ(Real("audio_is_playing", {Num(voice)}), 0.0);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED)) << "a hard stop leaves no tail";
}

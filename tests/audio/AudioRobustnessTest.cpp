// Voices reused after an emitter let them go, absurd numbers from game code,
// and the order of the frame's audio work: what users ran into.
#include "tests/audio/AudioEngineSupport.h"

#include "audio/Audio_Listener.h"
#include "audio/mixer/ALCdevice.h"
#include "tests/audio/DiskRecording.h"
#include "tests/support/ScriptObjectTestSupport.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
// NaN compares false with everything, itself included, so a range check made of < and > can let it
// through unnoticed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The helpers are static because the table below stores its rows as plain function pointers: only
// lambdas that capture nothing convert to those, so they have no fixture object to call through.
class AudioRobustnessTest : public AudioEngineTest
{
protected:
    // The default game with its audio group 0 named, so that group gains
    // exist.
    static gamedata::GameDataWriter GroupedGame()
    {
        gamedata::GameDataWriter w = DefaultGame();
        gamedata::WriteAudioGroups(w, {"audiogroup_default"});
        return w;
    }

    // Emitter 0, far to the listener's side, plays the tone on the first of
    // four voices; three silent voices of higher priority fill the pool; a
    // plain tone of still higher priority then takes the emitter's voice.
    // Returns the plain tone's voice id.
    static double StealFromEmitter()
    {
        Call("audio_channel_num", {Num(4)});
        const double e = Int("audio_emitter_create", {});
        Call("audio_emitter_position", {Num(e), Num(-100), Num(0), Num(0)});
        const double first = Real("audio_play_sound_on", {Num(e), Num(kTone), Bool(true), Num(1)});
        // Looping keeps these voices from ending and freeing a place. Their priority 5 lies
        // between the emitter tone's 1 and the plain tone's 10, which leaves the emitter's voice
        // as the one to give way, and gain 0 keeps them out of the mix.
        for (int i = 0; i < 3; ++i)
            Real("audio_play_sound", {Num(kNoise), Num(5), Bool(true), Num(0)});
        const double voice = Play(kTone, 10);
        // The emitter's tone started first and so sits in slot 0. Finding the new voice there, and
        // the old id no longer playing, shows that this voice changed hands rather than one of the
        // noise voices.
        EXPECT_EQ(Audio_FindVoice(static_cast<int32_t>(voice)), g_AudioVoices[0]);
        EXPECT_EQ(Real("audio_is_playing", {Num(first)}), 0.0) << "stolen";
        return voice;
    }

    // Left minus right gain of a voice as the mixer pans it.
    static double PanOf(double voice)
    {
        const MixerSourceParams mix = VoiceMix(voice);
        // A silent voice would give 0 - 0 = 0 and pass for a centred one, so the left gain has to
        // be above zero for the difference to mean anything.
        EXPECT_GT(mix.gains[0], 0.0f);
        return mix.gains[0] - mix.gains[1];
    }

    // Goes from the voice id that the builtins hand out to the source name that AL calls and
    // Mixer_FindSource work with.
    static uint32_t SourceOf(double voice)
    {
        return Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice)));
    }

    static float SourcePositionX(double voice)
    {
        // The lock has to cover both the lookup and the read through the returned pointer. The
        // float is copied out before the lock is released, so the caller holds no pointer into the
        // mixer.
        ContextLock lock;
        return Mixer_FindSource(lock.context(), SourceOf(voice))->position[0];
    }
};

// Each row acts through the builtins, ticks where a frame matters, and
// answers one number; the main console and the debug console must show the
// given texts meanwhile (null: not looked at). A fresh engine serves every
// row.
TEST_F(AudioRobustnessTest, ReusedVoicesAndAbsurdValuesBehave)
{
    const struct
    {
        const char* what;
        double (*run)();
        double expected;
        const char* console;
        // The default lets a row leave this text out. An empty string is not the same as null: it
        // demands that nothing was printed.
        const char* debug = nullptr;
    } cases[] = {
        {"a plain sound that steals an emitter's voice is centred",
         [] {
             // Had the emitter's x of -100 stayed on the voice, one channel would outweigh the
             // other and the difference would not be 0.
             const double voice = StealFromEmitter();
             Tick();
             return PanOf(voice);
         },
         0.0, nullptr},
        {"a plain sound on a voice taken back from an emitter is centred",
         [] {
             // No contest of priorities here: the source is stopped by a direct AL call and no
             // frame runs before Play, so the new tone gets a voice whose sound is over but which
             // was last used by the emitter.
             const double e = Int("audio_emitter_create", {});
             Call("audio_emitter_position", {Num(e), Num(-100), Num(0), Num(0)});
             const double blip = Real("audio_play_sound_on", {Num(e), Num(kBlip), Bool(false), Num(1)});
             alSourceStop(SourceOf(blip)); // it ran out before the next frame
             const double voice = Play(kTone);
             EXPECT_EQ(Audio_FindVoice(static_cast<int32_t>(voice)), g_AudioVoices[0]);
             Tick();
             return PanOf(voice);
         },
         0.0, ""},
        {"an emitter's listener mask no longer reaches the voice it lost",
         [] {
             const double voice = StealFromEmitter();
             // Emitter 0 is the one StealFromEmitter created. The voice now belongs to the plain
             // tone, so its mask must stay 1 and not become the emitter's new 2.
             Call("audio_emitter_set_listener_mask", {Num(0), Num(2)});
             return Real("audio_sound_get_listener_mask", {Num(voice)});
         },
         1.0, nullptr},
        {"audio_channel_num(1e9) stops at 4096 voices",
         [] {
             Call("audio_channel_num", {Num(1e9)});
             return static_cast<double>(g_AudioSourceCount);
         },
         4096.0, "", "Audio setting channel count to 4096\n"},
        {"audio_channel_num(4095) rounds within the limit",
         [] {
             // This request is below the limit, unlike the one above, and is rounded up: 4095
             // becomes 4096, which is just the limit and must not go past it.
             Call("audio_channel_num", {Num(4095)});
             return static_cast<double>(g_AudioSourceCount);
         },
         4096.0, "", "Audio setting channel count to 4096\n"},
        {"a NaN sound gain is stored as 0 and the frame sends no error",
         [] {
             // Playing the sound and running a frame puts the stored gain to use on a voice. The
             // empty console text then shows that the frame had nothing to complain about.
             Call("audio_sound_gain", {Num(kTone), Num(kNaN), Num(0)});
             Play(kTone);
             Tick();
             return Real("audio_sound_get_gain", {Num(kTone)});
         },
         0.0, ""},
        {"a NaN voice gain is stored as 0 and the frame sends no error",
         [] {
             const double voice = Play(kTone);
             // The same builtin takes a sound index or a voice id; here the gain is set on the one
             // voice and read back from it.
             Call("audio_sound_gain", {Num(voice), Num(kNaN), Num(0)});
             Tick();
             return Real("audio_sound_get_gain", {Num(voice)});
         },
         0.0, ""},
        {"an infinite sound gain becomes the largest float",
         [] {
             Call("audio_sound_gain", {Num(kTone), Num(kInfinity), Num(0)});
             Play(kTone);
             Tick();
             return Real("audio_sound_get_gain", {Num(kTone)});
         },
         FLT_MAX, ""},
        {"a NaN group gain is stored as 0",
         [] {
             Call("audio_group_set_gain", {Num(0), Num(kNaN), Num(0)});
             Play(kTone);
             Tick();
             return Real("audio_group_get_gain", {Num(0)});
         },
         0.0, ""},
        {"a NaN emitter gain is stored as 0",
         [] {
             const double e = Int("audio_emitter_create", {});
             Call("audio_emitter_gain", {Num(e), Num(kNaN)});
             return Real("audio_emitter_get_gain", {Num(e)});
         },
         0.0, ""},
        {"a NaN master gain is stored as 0",
         [] {
             Call("audio_master_gain", {Num(kNaN)});
             return Real("audio_get_master_gain", {Num(0)});
         },
         0.0, ""},
        {"a NaN voice pitch counts as the lowest",
         [] {
             const double voice = Play(kTone);
             Call("audio_sound_pitch", {Num(voice), Num(kNaN)});
             return Real("audio_sound_get_pitch", {Num(voice)});
         },
         static_cast<double>(0.0039f), ""},
        {"an infinite sound pitch is the highest",
         [] {
             // 256 is the top of the pitch range, and the 0.0039 of the row above, close to 1/256,
             // is its bottom.
             Call("audio_sound_pitch", {Num(kTone), Num(kInfinity)});
             return Real("audio_sound_get_pitch", {Num(kTone)});
         },
         256.0, ""},
        {"a NaN emitter pitch changes nothing",
         [] {
             const double e = Int("audio_emitter_create", {});
             // Setting 2 first tells an ignored NaN apart from one stored as 0 or replaced by a
             // default.
             Call("audio_emitter_pitch", {Num(e), Num(2)});
             Call("audio_emitter_pitch", {Num(e), Num(kNaN)});
             return Real("audio_emitter_get_pitch", {Num(e)});
         },
         2.0, ""},
        {"an infinite emitter pitch becomes the largest float",
         [] {
             const double e = Int("audio_emitter_create", {});
             // Emitter pitch does not stop at 256 as the sound pitch above does; only the range of
             // a float bounds it.
             Call("audio_emitter_pitch", {Num(e), Num(kInfinity)});
             return Real("audio_emitter_get_pitch", {Num(e)});
         },
         FLT_MAX, ""},
        {"a NaN pitch in a play request is stored as 0",
         [] {
             // The last argument is the pitch. A play request stores NaN as 0, whereas
             // audio_sound_pitch turns it into 0.0039, so the two paths must not be assumed to
             // share one rule.
             const double voice =
                 Real("audio_play_sound", {Num(kTone), Num(1), Bool(false), Num(1), Num(0), Num(kNaN)});
             return Real("audio_sound_get_pitch", {Num(voice)});
         },
         0.0, ""},
        {"an infinite gain in a play request becomes the largest float",
         [] {
             const double voice = Real("audio_play_sound", {Num(kTone), Num(1), Bool(false), Num(kInfinity)});
             return Real("audio_sound_get_gain", {Num(voice)});
         },
         FLT_MAX, ""},
        {"a NaN offset in a play request starts at 0",
         [] {
             const double voice = Real("audio_play_sound", {Num(kNoise), Num(1), Bool(false), Num(1), Num(kNaN)});
             Call("audio_pause_sound", {Num(voice)});
             // The device may mix a buffer or two before the pause lands.
             const double position = Real("audio_sound_get_track_position", {Num(voice)});
             // The row answers yes or no because the exact position depends on timing. A NaN
             // position also answers 0, since NaN >= 0.0 is false.
             return position >= 0.0 && position < 0.05 ? 1.0 : 0.0;
         },
         1.0, ""},
        {"a NaN loop start counts as 0",
         [] {
             // Starting from 1 shows that NaN really resets the loop start to 0; had the call been
             // ignored, 1 would come back.
             Call("audio_sound_loop_start", {Num(kNoise), Num(1)});
             Call("audio_sound_loop_start", {Num(kNoise), Num(kNaN)});
             return Real("audio_sound_get_loop_start", {Num(kNoise)});
         },
         0.0, ""},
        {"NaN and infinite emitter coordinates keep the old ones",
         [] {
             const double e = Int("audio_emitter_create", {});
             Call("audio_emitter_position", {Num(e), Num(5), Num(6), Num(7)});
             Call("audio_emitter_position", {Num(e), Num(kNaN), Num(kInfinity), Num(-kInfinity)});
             Call("audio_emitter_velocity", {Num(e), Num(kNaN), Num(0), Num(0)});
             // The kept values give 5 + 6 + 7 + 0 = 18. One sum is enough to check all four, as a
             // single NaN or infinity among them would spoil it.
             return Real("audio_emitter_get_x", {Num(e)}) + Real("audio_emitter_get_y", {Num(e)}) +
                    Real("audio_emitter_get_z", {Num(e)}) + Real("audio_emitter_get_vx", {Num(e)});
         },
         18.0, ""},
        {"a NaN listener coordinate keeps the old one",
         [] {
             Call("audio_listener_position", {Num(1), Num(2), Num(3)});
             Call("audio_listener_position", {Num(kNaN), Num(2), Num(3)});
             Tick();
             return static_cast<double>(g_pAudioListener->position[0]);
         },
         1.0, ""},
        {"a sound played at a NaN x plays at the request's 0",
         [] {
             // A new sound has no earlier coordinate to keep, so NaN becomes 0 here, unlike for
             // emitters and the listener. The x is read from the mixer's source, not from a
             // builtin.
             const double voice = Real("audio_play_sound_at", {Num(kTone), Num(kNaN), Num(0), Num(0), Num(100),
                                                               Num(1000), Num(1), Bool(false), Num(1)});
             return static_cast<double>(SourcePositionX(voice));
         },
         0.0, ""},
        {"audio_play_sound(NaN, 1, 0) plays nothing",
         [] {
             // Casting NaN or an out-of-range double to an integer is undefined in C++, so such
             // indices have to be settled before the cast. In this row and the next three they end
             // up as -1, the index shown in the message; the expected -1.0 is the answer of a play
             // that started nothing.
             return Real("audio_play_sound", {Num(kNaN), Num(1), Bool(false)});
         },
         -1.0, "", "Error: No sound found for asset index -1\n"},
        {"audio_play_sound(-infinity, 1, 0) plays nothing",
         [] {
             return Real("audio_play_sound", {Num(-kInfinity), Num(1), Bool(false)});
         },
         -1.0, "", "Error: No sound found for asset index -1\n"},
        {"audio_play_sound(2^32, 1, 0) does not wrap to sound 0",
         [] {
             // The low 32 bits of 4294967296 are all zero, so a truncated index would start sound
             // 0 and answer with a voice id.
             return Real("audio_play_sound", {Num(4294967296.0), Num(1), Bool(false)});
         },
         -1.0, "", "Error: No sound found for asset index -1\n"},
        {"audio_play_sound_ext with a NaN sound plays nothing",
         [] {
             // Here the index comes from a struct member instead of an argument, yet it must end
             // in the same message.
             TestValue parameters = NewStruct();
             SetMember(parameters, "sound", Num(kNaN));
             return Real("audio_play_sound_ext", {parameters});
         },
         -1.0, "", "Error: No sound found for asset index -1\n"},
        {"audio_stop_sound(NaN) leaves sound 0 playing",
         [] {
             const double voice = Play(kTone);
             Call("audio_stop_sound", {Num(kNaN)});
             // The query goes by voice id, so it answers 1 only if this very voice outlived the
             // stop call.
             return Real("audio_is_playing", {Num(voice)});
         },
         1.0, ""},
        {"a NaN emitter index names no emitter",
         [] {
             // With emitter 0 in existence, a NaN taken as 0 would move it and raise nothing, and
             // the comparison with the error text would fail.
             Int("audio_emitter_create", {});
             return RaisedBy("audio_emitter_position", {Num(kNaN), Num(1), Num(2), Num(3)}) ==
                            "Audio emitter with index -1 does not exist!\n"
                        ? 1.0
                        : 0.0;
         },
         1.0, ""},
        {"a group gain fade reaches its voices in the frame it advances",
         [] {
             // Half of the 1000 ms fade from 1 to 0.5 passes in the one tick: 1 - 0.5 * 0.5 =
             // 0.75. The frame must advance the group's fade before it sets the source gains; in
             // the other order the source would still be at 1.
             Call("audio_group_set_gain", {Num(0), Num(0.5), Num(1000)});
             const double voice = Play(kTone);
             Tick(500000);
             return static_cast<double>(SourceGain(SourceOf(voice)));
         },
         0.75, ""},
    };
    for (const auto& c : cases) {
        Start(GroupedGame());
        std::string console;
        std::string debugConsole;
        double got = 0.0;
        {
            // The captures begin after Start and end before Audio_FreeAll, so start-up and
            // shutdown output stays out of the comparison. Their texts are copied out because the
            // captures are gone after this block.
            ConsoleCapture output(g_pMainConsole);
            ConsoleCapture debug(g_pDebugConsole);
            got = c.run();
            console = output.Text();
            debugConsole = debug.Text();
        }
        // The tolerance is 1e-6 for expected values up to 1 and grows with larger ones: 1.8e-5 for
        // 18, about 3.4e32 for FLT_MAX. An infinite or NaN answer still fails, as its difference
        // is never within the bound.
        EXPECT_NEAR(got, c.expected, 1e-6 * std::max(1.0, std::fabs(c.expected))) << c.what;
        if (c.console != nullptr) {
            EXPECT_EQ(console, c.console) << c.what;
        }
        if (c.debug != nullptr) {
            EXPECT_EQ(debugConsole, c.debug) << c.what;
        }
        // Reached even when a check above failed, since the EXPECT macros do not return, so the
        // next row can start its engine afresh.
        Audio_FreeAll();
    }
}

// The steal measured on the disk driver: the plain tone that takes the
// voice of an emitter far to one side sounds equally on both channels.
TEST_F(AudioRobustnessTest, APlainSoundThatStealsAnEmittersVoiceIsRecordedCentred)
{
    // Has to come before Start, so that the engine's device opens on the disk driver, and has to
    // outlive the reference to its file name below.
    const DiskOutput disk;
    const std::string& file = disk.File();
    Start();
    // The levels below are taken from interleaved left and right floats; with another output
    // format they would mean nothing, so the test ends here.
    ASSERT_EQ(alcGetCurrentContext()->device->format, AL_FORMAT_STEREO_FLOAT32);
    StealFromEmitter();
    Tick();
    // Blocks mixed before the tick may still be on their way to the file.
    const size_t first = RecordedFrames(file) + 9600;
    // One period is 48 frames. A window of whole periods gives the true RMS wherever it begins,
    // while a cut period would push the level up or down.
    constexpr size_t kFrames = 4800; // 100 periods of the tone
    // The whole window must be in the file before the engine is freed, because nothing more is
    // recorded after that.
    ASSERT_TRUE(WaitForFrames(file, first + kFrames));
    Audio_FreeAll();

    // A centred voice: each channel at 1/sqrt(2) of the tone's RMS, 0.5 / sqrt(2).
    const auto [left, right] = ChannelLevelsFrom(ReadRecording(file), first, kFrames);
    // 0.5 / sqrt(2) is about 0.354, and the centre gain of 1 / sqrt(2) brings it to 0.25. The
    // three noise voices at gain 0 add nothing to either side.
    EXPECT_NEAR(left, 0.25, 2e-3);
    EXPECT_NEAR(right, 0.25, 2e-3);
}
} // namespace

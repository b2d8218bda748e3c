/*
 * Drives the engine's emitter and listener functions by their script names and checks the values
 * that reach the mixer. Tests start the engine, make their calls through Call, Real or Int, and
 * read the mixer source behind a voice while a ContextLock is held. Emitters and buses are global
 * state, so an index such as 0 or 8 depends on the order of creates and frees within the test.
 * Gain, pitch and mask changes show on a playing voice at once, while a moved emitter or listener
 * shows only after Tick.
 */
#include "tests/audio/AudioEngineSupport.h"

#include "audio/AudioBus.h"
#include "audio/AudioBusManager.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_ResourceCounts.h"
#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/Mixer_Format.h"

#include <cmath>

namespace
{
using EmitterTest = AudioEngineTest;


// Goes from the script's voice number to the voice record, then to its source name, then to the
// mixer's record in the locked context. The lock parameter makes the caller hold the context, and
// the pointer is meant to be used only while that lock lives.
const ALmixer_source* VoiceSource(const ContextLock& lock, double voice)
{
    return Mixer_FindSource(lock.context(), Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice))));
}

// The distance attenuation the mixer applies to a voice: with the source
// straight ahead, the panned gains keep their power, so their length is
// the attenuation.
float Attenuation(double voice)
{
    // Straight ahead, an attenuation a is split into two gains of about 0.7071a each, and the root
    // of the sum of their squares is a again.
    const MixerSourceParams params = EmitterTest::VoiceMix(voice);
    return std::hypot(params.gains[0], params.gains[1]);
}

TEST_F(EmitterTest, FreedSlotsAreReusedWithDefaultsAndTheListGrowsByEight)
{
    Start();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Int("audio_emitter_create", {}), i);
    // Slot 1 gets values unlike the defaults, so anything left over after the free would show in
    // the checks on the reused slot.
    Call("audio_emitter_falloff", {Num(1), Num(5), Num(50), Num(3)});
    Call("audio_emitter_gain", {Num(1), Num(0.25)});
    Call("audio_emitter_free", {Num(1)});
    EXPECT_FALSE(Real("audio_emitter_exists", {Num(1)}));
    EXPECT_EQ(Int("audio_emitter_create", {}), 1.0) << "the freed slot comes back";
    EXPECT_EQ(Real("audio_emitter_get_gain", {Num(1)}), 1.0);
    // The falloff is read back from the source of a new voice, which shows that the reset values
    // 100, 100000 and 1 also reach the mixer.
    const double voice = Real("audio_play_sound_on", {Num(1), Num(kNoise), Bool(true), Num(1)});
    {
        ContextLock lock;
        const ALmixer_source* source = VoiceSource(lock, voice);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->referenceDistance, 100.0f);
        EXPECT_EQ(source->maxDistance, 100000.0f);
        EXPECT_EQ(source->rolloffFactor, 1.0f);
    }

    EXPECT_EQ(g_AudioEmitters.Length(), 8u);
    // Slots 3 to 7 fill the first eight. The next create finds none free, takes index 8 and makes
    // the list 16 long.
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ(Int("audio_emitter_create", {}), i);
    EXPECT_EQ(Int("audio_emitter_create", {}), 8.0);
    EXPECT_EQ(g_AudioEmitters.Length(), 16u);
}

TEST_F(EmitterTest, StatsCountAllocatedSlotsActiveOrNot)
{
    Start();
    AudioEmitterStats stats = Audio_EmitterStats();
    // With no emitter made yet the highest index is -1, which keeps it apart from a list whose
    // only slot is 0.
    EXPECT_EQ(stats.count, 0);
    EXPECT_EQ(stats.highest, -1);
    for (int i = 0; i < 3; ++i)
        Call("audio_emitter_create", {});
    // Frees the last slot on purpose: if only active emitters counted, count would be 2 and
    // highest 1.
    Call("audio_emitter_free", {Num(2)});
    stats = Audio_EmitterStats();
    EXPECT_EQ(stats.count, 3) << "a freed emitter keeps its slot";
    EXPECT_EQ(stats.highest, 2);
    EXPECT_EQ(stats.allocated, 8);
    // The same three numbers through the other function, which returns the count and writes the
    // rest through its pointers.
    int32_t highest = 0, allocated = 0;
    EXPECT_EQ(AudioEmitter_CountInfo(&highest, &allocated), 3);
    EXPECT_EQ(highest, 2);
    EXPECT_EQ(allocated, 8);
}

TEST_F(EmitterTest, OutputFormatIsTheDevicesOrStereoAt48kHzWithout)
{
    // These two checks must come before Start, while there is no device to ask.
    EXPECT_EQ(Audio_GetOutputChannels(), 2);
    EXPECT_EQ(Audio_GetOutputSampleRate(), 48000);
    Start();
    const ALCdevice_struct* device = alcGetCurrentContext()->device;
    EXPECT_EQ(Audio_GetOutputChannels(), static_cast<int32_t>(Mixer_ChannelCount(device->format)));
    EXPECT_EQ(Audio_GetOutputSampleRate(), static_cast<int32_t>(device->frequency));
}

TEST_F(EmitterTest, MissingEmittersAreReportedAndTheirGettersAnswerDefaults)
{
    Start();
    Call("audio_emitter_create", {});
    // Index 0 now stands for a slot that was used and freed, 5 for one never created and -1 for a
    // negative index. The three get the same message.
    Call("audio_emitter_free", {Num(0)});
    EXPECT_EQ(RaisedBy("audio_emitter_free", {Num(0)}), "Audio emitter with index 0 does not exist!\n");
    EXPECT_EQ(RaisedBy("audio_emitter_position", {Num(5), Num(1), Num(2), Num(3)}),
              "Audio emitter with index 5 does not exist!\n");
    EXPECT_EQ(RaisedBy("audio_emitter_get_x", {Num(-1)}), "Audio emitter with index -1 does not exist!\n");
    EXPECT_EQ(RaisedBy("audio_emitter_exists", {Num(0)}), "") << "the existence test never reports";

    // Playing on a freed emitter takes another path: a line on the debug console and -1 in place
    // of a voice number.
    ConsoleCapture output(g_pDebugConsole);
    EXPECT_EQ(Real("audio_play_sound_on", {Num(0), Num(kNoise), Bool(false), Num(0)}), -1.0);
    EXPECT_EQ(output.Text(), "Error: Emitter 0 is inactive\n");
}

TEST_F(EmitterTest, VoicesStartWhereTheEmitterIsAndFollowItEachTick)
{
    Start();
    const double e = Int("audio_emitter_create", {});
    // The emitter is placed before the voice starts, so the values checked first can only come
    // from the set-up of the voice, as no Tick has run.
    Call("audio_emitter_position", {Num(e), Num(4), Num(5), Num(6)});
    Call("audio_emitter_velocity", {Num(e), Num(1), Num(0), Num(0)});
    EXPECT_EQ(Real("audio_emitter_get_y", {Num(e)}), 5.0);
    EXPECT_EQ(Real("audio_emitter_get_vx", {Num(e)}), 1.0);
    const double voice = Real("audio_play_sound_on", {Num(e), Num(kNoise), Bool(true), Num(1)});
    {
        ContextLock lock;
        const ALmixer_source* source = VoiceSource(lock, voice);
        // Not relative means that the position is in world coordinates and the listener's own
        // position counts.
        EXPECT_EQ(source->relative, 0);
        EXPECT_EQ(source->position[2], 6.0f) << "set-up reads the emitter as it is now";
        EXPECT_EQ(source->velocity[0], 1.0f);
    }
    // Moves the emitter under a playing voice. The source keeps x = 4 until Tick copies the new -7
    // to it.
    Call("audio_emitter_position", {Num(e), Num(-7), Num(0), Num(0)});
    {
        ContextLock lock;
        EXPECT_EQ(VoiceSource(lock, voice)->position[0], 4.0f) << "playing voices wait for the tick";
    }
    Tick();
    {
        ContextLock lock;
        EXPECT_EQ(VoiceSource(lock, voice)->position[0], -7.0f);
    }
}

TEST_F(EmitterTest, GainPitchAndMaskReachTheVoicesOfTheEmitter)
{
    Start();
    const double e = Int("audio_emitter_create", {});
    // Looped, so the voice cannot run out during the test; the last argument is its own gain of
    // 0.5.
    const double voice = Real("audio_play_sound_on", {Num(e), Num(kNoise), Bool(true), Num(1), Num(0.5)});
    const uint32_t source = Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice)));
    Call("audio_emitter_gain", {Num(e), Num(0.5)});
    // Sound volume 0.5 x emitter 0.5 x voice 0.5.
    EXPECT_FLOAT_EQ(SourceGain(source), 0.125f);
    // A negative gain is stored as 0, unlike a negative pitch, which leaves the old value in
    // place.
    Call("audio_emitter_gain", {Num(e), Num(-1)});
    EXPECT_EQ(Real("audio_emitter_get_gain", {Num(e)}), 0.0);
    EXPECT_EQ(SourceGain(source), 0.0f);

    Call("audio_emitter_pitch", {Num(e), Num(2)});
    Call("audio_emitter_pitch", {Num(e), Num(-1)});
    EXPECT_EQ(Real("audio_emitter_get_pitch", {Num(e)}), 2.0) << "a negative pitch changes nothing";
    {
        ContextLock lock;
        EXPECT_EQ(VoiceSource(lock, voice)->pitch, 2.0f);
    }

    // The mask is written to the voice already playing and is also kept by the emitter for voices
    // started later.
    Call("audio_emitter_set_listener_mask", {Num(e), Num(6)});
    EXPECT_EQ(Int("audio_emitter_get_listener_mask", {Num(e)}), 6.0);
    EXPECT_EQ(Real("audio_sound_get_listener_mask", {Num(voice)}), 6.0);
    const double second = Real("audio_play_sound_on", {Num(e), Num(kNoise), Bool(true), Num(1)});
    EXPECT_EQ(Real("audio_sound_get_listener_mask", {Num(second)}), 6.0) << "requests take the emitter's mask";

    Call("audio_emitter_free", {Num(e)});
    EXPECT_FALSE(Real("audio_is_playing", {Num(voice)})) << "freeing stops its voices softly";
}

TEST_F(EmitterTest, StoppedVoicesLeaveTheirEmitterAtTheNextTick)
{
    Start();
    const double e = Int("audio_emitter_create", {});
    const double voice = Real("audio_play_sound_on", {Num(e), Num(kBlip), Bool(false), Num(1)});
    CNoise* record = Audio_FindVoice(static_cast<int32_t>(voice));
    // Stops the source below the engine, as if the sound had run out, so the voice record still
    // counts as in use until Tick notices.
    alSourceStop(Audio_SourceOf(record));
    Tick();
    EXPECT_EQ(record->inUse, 0);
    // The link is cut on both sides: the record forgets the emitter and the emitter's voice slot
    // is emptied, so neither keeps a pointer to the other.
    EXPECT_EQ(record->emitter, nullptr);
    EXPECT_EQ(g_AudioEmitters[0]->voices[0], nullptr);
}

TEST_F(EmitterTest, EmittersMoveBetweenBusesWithTheirVoices)
{
    Start();
    AudioBus* main = g_pAudioBusManager->MainBus();
    const int32_t first = Int("audio_emitter_create", {});
    const int32_t second = Int("audio_emitter_create", {});
    // New emitters start on the main bus.
    EXPECT_EQ(main->emitters.size(), 2u);
    const double voice = Real("audio_play_sound_on", {Num(first), Num(kNoise), Bool(true), Num(1)});

    AudioBus* bus = g_pAudioBusManager->CreateBus();
    // The second emitter is attached first and the first one twice, to test both the order of the
    // list and repeated attachment.
    Audio_EmitterSetBus(second, bus);
    Audio_EmitterSetBus(first, bus);
    Audio_EmitterSetBus(first, bus);
    EXPECT_EQ(bus->emitters.size(), 2u) << "each emitter once";
    EXPECT_TRUE(main->emitters.empty());
    EXPECT_EQ(Audio_EmitterGetBus(first), bus);
    // The comparison depends on order: first is listed ahead of second although it was attached
    // later.
    EXPECT_EQ(Audio_BusGetEmitters(bus), (std::vector<int32_t>{first, second}));
    {
        ContextLock lock;
        EXPECT_EQ(VoiceSource(lock, voice)->bus, bus) << "its voices follow";
    }

    // Freeing an emitter also takes it off its bus.
    Call("audio_emitter_free", {Num(second)});
    EXPECT_EQ(Audio_BusGetEmitters(bus), std::vector<int32_t>{first});
    Audio_BusClearEmitters(main);
    EXPECT_EQ(Audio_EmitterGetBus(first), bus) << "the main bus is never cleared";
    // Clearing an ordinary bus hands its emitters back to the main bus, so none is left on it when
    // it is deleted below.
    Audio_BusClearEmitters(bus);
    EXPECT_TRUE(bus->emitters.empty());
    EXPECT_EQ(Audio_EmitterGetBus(first), main);
    delete bus;
}

// Attenuation of a voice straight ahead of the listener on an emitter with
// reference 10, maximum 100 and rolloff 2, per model, worked out by hand.
TEST_F(EmitterTest, FalloffModelsAttenuateByTheirFormulas)
{
    Start();
    const double e = Int("audio_emitter_create", {});
    Call("audio_emitter_falloff", {Num(e), Num(10), Num(100), Num(2)});
    // With M = 100, R = 10 and d = 40 this is about 0.850, the extra factor of models 7 and 8. It
    // reaches 0 at the maximum distance.
    const double fade40 = std::pow(60.0 / 90.0, 0.4); // ((M - d) / (M - R)) ^ (d / M)
    // At 40, model 1 gives 10 / (10 + 2 * 30) = 10/70, model 3 gives 1 - 2 * 30 / 90 = 1/3 and
    // model 5 gives (40/10)^-2 = 1/16. Models 2, 4 and 6 are their clamped forms and differ only
    // beyond the maximum: at 150, model 2 counts the distance as 100 and gives 10 / (10 + 2 * 90)
    // = 10/190. Model 0 does not attenuate.
    const struct
    {
        int model;
        double distance;
        double expected;
    } cases[] = {
        {0, 40, 1.0},       {1, 40, 10.0 / 70.0},          {2, 40, 10.0 / 70.0},         {3, 40, 1.0 / 3.0},
        {4, 40, 1.0 / 3.0}, {5, 40, 1.0 / 16.0},           {6, 40, 1.0 / 16.0},          {7, 40, fade40 * 10.0 / 70.0},
        {8, 40, fade40 / 16.0},
        {1, 150, 10.0 / 290.0}, {2, 150, 10.0 / 190.0}, {3, 150, 0.0}, {4, 150, 0.0}, {5, 150, 1.0 / 225.0},
        {6, 150, 0.01},         {7, 150, 0.0},          {8, 150, 0.0},
    };
    for (const auto& c : cases) {
        Call("audio_falloff_set_model", {Num(c.model)});
        // Straight ahead is +z here, which Attenuation relies on.
        Call("audio_emitter_position", {Num(e), Num(0), Num(0), Num(c.distance)});
        // Each case starts a new voice, since set-up reads the emitter's position at once and a
        // playing voice would need a Tick.
        const double voice = Real("audio_play_sound_on", {Num(e), Num(kNoise), Bool(true), Num(1)});
        EXPECT_NEAR(Attenuation(voice), c.expected, 1e-5) << "model " << c.model << " at " << c.distance;
        Call("audio_stop_sound", {Num(voice)});
    }

    ConsoleCapture output(g_pDebugConsole);
    Call("audio_falloff_set_model", {Num(9)});
    EXPECT_EQ(output.Text(), "Attempting to set audio falloff to unknown model\n");
    // The emitter is still at 150 from the last case, beyond the maximum, where model 8 gives 0.
    const double voice = Real("audio_play_sound_on", {Num(e), Num(kNoise), Bool(true), Num(1)});
    EXPECT_NEAR(Attenuation(voice), 0.0, 1e-6) << "the previous model (8) stays";
}

TEST_F(EmitterTest, OnlyListenerZeroExists)
{
    Start();
    Call("audio_listener_set_position", {Num(1), Num(9), Num(9), Num(9)});
    // This form takes no index and sets listener 0.
    Call("audio_listener_position", {Num(1), Num(2), Num(3)});
    Call("audio_listener_set_velocity", {Num(0), Num(4), Num(0), Num(0)});
    EXPECT_EQ(Real("audio_listener_get_data", {Num(1)}), -1.0);
    EXPECT_EQ(Real("audio_get_listener_info", {Num(2)}), -1.0);
    EXPECT_EQ(Real("audio_get_listener_count", {}), 1.0);

    // Both functions return the number of a map. Posting the maps as events lets the test read
    // their fields, in the order posted.
    const int32_t data = static_cast<int32_t>(Real("audio_listener_get_data", {Num(0)}));
    const int32_t info = static_cast<int32_t>(Real("audio_get_listener_info", {Num(0)}));
    Async_PostMapEvent(data, 0);
    Async_PostMapEvent(info, 0);
    const std::vector<PostedEvent> maps = TakePostedEvents();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].Number("x"), 1.0);
    EXPECT_EQ(maps[0].Number("z"), 3.0);
    EXPECT_EQ(maps[0].Number("vx"), 4.0);
    // The default orientation looks along +z with +y up.
    EXPECT_EQ(maps[0].Number("lookat_z"), 1.0);
    EXPECT_EQ(maps[0].Number("up_y"), 1.0);
    EXPECT_EQ(maps[1].Text("name"), "default");
    EXPECT_EQ(maps[1].Number("mask"), 1.0);
    EXPECT_EQ(maps[1].Number("index"), 0.0);

    Tick();
    float position[3] = {};
    {
        // The position is copied out under the lock, so the comparison can run after it is
        // released.
        ContextLock lock;
        std::copy_n(lock.context()->listenerPosition, 3, position);
    }
    EXPECT_EQ(position[1], 2.0f) << "the tick pushes the listener";

    Call("audio_set_master_gain", {Num(0), Num(-3)});
    EXPECT_EQ(Real("audio_get_master_gain", {Num(0)}), 0.0);
    Call("audio_master_gain", {Num(0.5)});
    EXPECT_EQ(Real("audio_get_master_gain", {Num(0)}), 0.5);
    // Listener 0 has gain 0.5 by now, so the 0 can only be the answer for a missing listener.
    EXPECT_EQ(Real("audio_get_master_gain", {Num(1)}), 0.0);

    // The default mask is given to emitters when they are created. A sound played without an
    // emitter does not take it.
    Call("audio_set_listener_mask", {Num(3)});
    EXPECT_EQ(Real("audio_get_listener_mask", {}), 3.0);
    EXPECT_EQ(Int("audio_emitter_get_listener_mask", {Num(Int("audio_emitter_create", {}))}), 3.0)
        << "new emitters take the default mask";
    EXPECT_EQ(Real("audio_sound_get_listener_mask", {Num(Play(kNoise))}), 1.0) << "plain requests take 1";
}
} // namespace

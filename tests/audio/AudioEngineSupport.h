// The audio engine started on a writer-made game (tones and noise in its
// audio chunk) over the test audio driver, with a clock the test moves, the
// sound builtins registered, and the events the engine posts collected.
#pragma once

#include "audio/Audio_LoadChunks.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Startup.h"
#include "audio/Audio_Tick.h"
#include "audio/Audio_Voice.h"
#include "audio/Builtins_Sound.h"
#include "audio/mixer/ZqOpenAL.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/Mixer_SourceParams.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/registry/Code_Function.h"
#include "base/options/RunnerSettings.h"
#include "runner/options/Option_Main.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "runner/gamedata/Runner_Form.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ZqTSLException.h"
#include "base/threads/Mutex.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/PostedEvents.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/gamedata/GameDataAudio.h"
#include "tools/gamedata/GameDataChunks.h"

#include <algorithm>
#include <initializer_list>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// Only the test moves the clock: other threads that wait on it (the
// collector's) sleep for real, briefly, and see no time pass.
struct AudioTestClock
{
    static std::atomic<int64_t> nowUs;
    static int64_t Counter() { return nowUs.load(); }
    static int64_t Milliseconds() { return nowUs.load() / 1000; }
    static void Sleep(int64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(std::min<int64_t>(us, 1000))); }
    static void Pump() {}
};
inline std::atomic<int64_t> AudioTestClock::nowUs{0};
inline const TimingSource kAudioTestTiming = {AudioTestClock::Counter, 1000000, AudioTestClock::Milliseconds,
                                              AudioTestClock::Sleep, AudioTestClock::Pump};

// One event the engine posted: its subtype and its map's pairs.
class AudioEngineTest : public ::testing::Test
{
public:
    // The result of the named sound builtin, starting undefined.
    static TestValue Call(const char* name, std::initializer_list<TestValue> args) { return CallBuiltin(name, args); }

    // The error a builtin raised, or "" when it raised none.
    static std::string RaisedBy(const char* name, std::initializer_list<TestValue> args)
    {
        try {
            Call(name, args);
        } catch (const ZqTSLException& e) {
            return RValue_GetStringText(&e.m_value);
        }
        return "";
    }

    // What the mixer makes of a voice's source at gain 1: its distance and
    // cone gain spread over the output channels.
    static MixerSourceParams VoiceMix(double voice)
    {
        ContextLock lock;
        const CNoise* record = Audio_FindVoice(static_cast<int32_t>(voice));
        const ALmixer_source* source = record != nullptr ? Mixer_FindSource(lock.context(), Audio_SourceOf(record)) : nullptr;
        MixerSourceParams params{};
        EXPECT_NE(source, nullptr) << "voice " << voice;
        if (source != nullptr)
            Mixer_CalcSourceParams(source, lock.context(), lock.context()->device, 1.0f, &params);
        return params;
    }

protected:
    // Sound indices of the default game.
    static constexpr int32_t kTone = 0;    // 1 kHz, 1 s, amplitude 0.5, volume 1
    static constexpr int32_t kNoise = 2;   // 3 s of noise, volume 0.5
    static constexpr int32_t kBlip = 3;    // 50 ms tone
    static constexpr int32_t kStreamed = 4; // an Ogg file beside the game

    void SetUp() override
    {
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        AudioTestClock::nowUs = 1000000;
        TestHooks_SetTimingSource(&kAudioTestTiming);
        g_RunnerSettings.noAudio = 0;
        Function_Clear();
        Builtins_RegisterSound();
    }

    void TearDown() override
    {
        Audio_FreeAll();
        TakePostedEvents();
        Function_Clear();
        Options_Reset();
        g_RunnerSettings.noAudio = 0;
        TestHooks_SetTimingSource(nullptr);
    }

    static gamedata::GameDataWriter DefaultGame()
    {
        using gamedata::SoundDesc;
        gamedata::GameDataWriter w;
        gamedata::OptionsDesc options;
        options.flags = 1u << 2; // audio enabled
        gamedata::WriteOptions(w, options);
        gamedata::WriteSounds(w, {SoundDesc{"snd_tone", 101, "tone.wav", 1.0f, 0, 0},
                                  std::nullopt,
                                  SoundDesc{"snd_noise", 101, "noise.wav", 0.5f, 0, 1},
                                  SoundDesc{"snd_blip", 101, "blip.wav", 1.0f, 0, 2},
                                  SoundDesc{"snd_music", 100, "music.ogg", 1.0f, 0, 0},
                                  SoundDesc{"snd_tone", 101, "tone2.wav", 1.0f, 0, 9}});
        gamedata::WriteAudio(w, {gamedata::WaveTone(1000.0, 1.0, 0.5), gamedata::WaveNoise(3.0, 0.5, 7),
                                 gamedata::WaveTone(1000.0, 0.05, 0.5)});
        return w;
    }

    // Walks the chunks of the game and starts the engine on them.
    void Start(const gamedata::GameDataWriter& game = DefaultGame())
    {
        m_image = game.Build();
        ASSERT_TRUE(GameData_ProcessChunks(m_image.data(), static_cast<uint32_t>(m_image.size())));
        Audio_Init();
        Audio_Prepare();
    }

    static void Tick(int64_t advanceUs = 0)
    {
        AudioTestClock::nowUs += advanceUs;
        Audio_Tick();
    }

    // The gain set on the source (its getter answers the gain of the last mix).
    static float SourceGain(uint32_t source)
    {
        ContextLock lock;
        const ALmixer_source* record = Mixer_FindSource(lock.context(), source);
        return record != nullptr ? record->gain : -1.0f;
    }

    static float SourceFloat(uint32_t source, uint32_t param)
    {
        float value = -1.0f;
        alGetSourcef(source, param, &value);
        return value;
    }

    static int32_t SourceInt(uint32_t source, uint32_t param)
    {
        int32_t value = -1;
        alGetSourcei(source, param, &value);
        return value;
    }

    static std::string Text(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue r = Call(name, args);
        EXPECT_EQ(RValue_GetKind(r.get()), VALUE_STRING) << name;
        return RValue_GetStringText(r.get());
    }

    static double Real(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue r = Call(name, args);
        EXPECT_TRUE(RValue_GetKind(r.get()) == VALUE_REAL || RValue_GetKind(r.get()) == VALUE_BOOL) << name;
        return r.v.real;
    }

    // A builtin that answers a 32-bit integer: an emitter index, a mask.
    static int32_t Int(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue r = Call(name, args);
        EXPECT_EQ(RValue_GetKind(r.get()), VALUE_INT32) << name;
        return r.v.v32;
    }

    static int32_t Play(int32_t sound, double priority = 1.0, bool loop = true)
    {
        return static_cast<int32_t>(Real("audio_play_sound", {Num(sound), Num(priority), Bool(loop)}));
    }

    std::vector<uint8_t> m_image;
};

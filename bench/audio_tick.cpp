// The audio engine's per-frame tick with every voice playing while the
// sound's gain fades: each voice's fade is advanced and its gain sent to its
// mixer source. "ratio" compares it with a plain loop that advances the same
// number of linear fades and stores each under its own lock, the least the
// tick must do.
#include "audio/AudioPlayRequest.h"
#include "audio/Audio_Startup.h"
#include "audio/Audio_Tick.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/Audio_VoiceParams.h"
#include "base/options/RunnerSettings.h"
#include "runner/options/Option_Main.h"
#include "runner/gamedata/Runner_Form.h"
#include "tools/gamedata/GameDataAudio.h"
#include "tools/gamedata/GameDataChunks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
constexpr int kVoices = 128;
constexpr int kTicks = 256;

struct PlainVoice
{
    float start = 1.0f, delta = -0.5f, current = 1.0f;
    std::mutex lock;
    float sent = 0.0f;
};

double PlainNanosecondsPerTick()
{
    std::vector<PlainVoice> voices(kVoices);
    const auto begin = std::chrono::steady_clock::now();
    for (int t = 0; t < kTicks; ++t) {
        const float progress = static_cast<float>(t) / kTicks;
        for (PlainVoice& v : voices) {
            v.current = v.start + progress * v.delta;
            std::lock_guard<std::mutex> guard(v.lock);
            v.sent = v.current;
        }
    }
    benchmark::DoNotOptimize(voices.back().sent);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - begin;
    return took.count() / kTicks;
}

void BM_AudioTick(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gamedata::GameDataWriter w;
    gamedata::OptionsDesc options;
    options.flags = 1u << 2; // audio enabled
    gamedata::WriteOptions(w, options);
    gamedata::WriteSounds(w, {gamedata::SoundDesc{"snd_tone", 101, "tone.wav", 1.0f, 0, 0}});
    gamedata::WriteAudio(w, {gamedata::WaveTone(440.0, 1.0, 0.5)});
    std::vector<uint8_t> image = w.Build();
    GameData_ProcessChunks(image.data(), static_cast<uint32_t>(image.size()));
    Audio_Init();
    Audio_Prepare();
    for (int i = 0; i < kVoices; ++i) {
        AudioPlayRequest request;
        request.InitPlain(0, 1.0f, true);
        Audio_PlaySound(request);
    }
    Audio_SetGain(0, 0.0f, 3600000); // an hour-long fade keeps every tick sending

    const auto begin = std::chrono::steady_clock::now();
    int64_t ticks = 0;
    for (auto _ : state) {
        Audio_Tick();
        ++ticks;
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - begin;
    state.counters["ratio"] = took.count() / static_cast<double>(ticks) / PlainNanosecondsPerTick();
    Audio_FreeAll();
    Options_Reset();
}
BENCHMARK(BM_AudioTick);
} // namespace

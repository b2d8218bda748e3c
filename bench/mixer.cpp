// The mixing pass on one core: N looping voices at 44.1 kHz, spread around
// the listener with 3D panning and distance on a 48 kHz stereo float
// device. "audio_s_per_s" above 1 means the voices mix faster than real
// time.
#include "audio/AudioBusManager.h"
#include "audio/ZqOpenAL/ALCdevice.h"
#include "audio/ZqOpenAL/Mixer_MixBlock.h"
#include "audio/ZqOpenAL/Mixer_Panning.h"
#include "audio/ZqOpenAL/ZqOpenAL.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kBlockFrames = 1024;
constexpr uint32_t kDeviceRate = 48000;

int64_t FixedClock()
{
    return 1;
}

void BM_MixVoices(benchmark::State& state)
{
    const auto voices = static_cast<uint32_t>(state.range(0));
    ALCdevice_struct device;
    device.format = AL_FORMAT_STEREO_FLOAT32;
    device.frequency = kDeviceRate;
    device.clock = FixedClock;
    Mixer_InitPanning(&device);
    g_pAudioBusManager = new AudioBusManager;
    ALCmixer_context* context = alcCreateMixerContext(&device);
    alcMakeContextCurrent(context);

    std::vector<int16_t> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<int32_t>(samples.size() * 2), 44100);
    std::vector<uint32_t> sources(voices);
    alGenSources(static_cast<int32_t>(voices), sources.data());
    for (uint32_t v = 0; v < voices; ++v) {
        const float angle = static_cast<float>(v) * 6.2831853f / static_cast<float>(voices);
        alSourcei(sources[v], AL_BUFFER, static_cast<int32_t>(buffer));
        alSourcei(sources[v], AL_LOOPING, 1);
        alSource3f(sources[v], AL_POSITION, 4.0f * std::sin(angle), 0.0f, -4.0f * std::cos(angle));
        alSource3f(sources[v], AL_VELOCITY, std::cos(angle), 0.0f, std::sin(angle));
        alSourcef(sources[v], AL_PITCH, 0.9f + 0.2f * static_cast<float>(v % 5) / 5.0f);
        alSourcePlay(sources[v]);
    }

    std::vector<float> out(kBlockFrames * 2);
    for (auto _ : state) {
        Mixer_MixBlock(&device, out.data(), kBlockFrames, FixedClock);
        Mixer_AdvanceSources(&device, kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlockFrames * voices);
    state.counters["audio_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlockFrames / kDeviceRate, benchmark::Counter::kIsRate);

    alcDestroyMixerContext(context);
    delete g_pAudioBusManager;
    g_pAudioBusManager = nullptr;
}
BENCHMARK(BM_MixVoices)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
} // namespace

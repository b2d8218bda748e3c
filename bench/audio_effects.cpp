// Effect processing in the mixing pass.
//
// BM_LowPassBlock: a stereo low-pass over a 1024-frame block against a
// plain loop running the same second-order section with the same
// coefficients ("ratio" is the effect's time over the plain loop's).
//
// BM_BusWithFourEffects: N looping voices on an emitter whose bus runs a
// bitcrusher, a low-pass, a delay and a reverb, on a 48 kHz stereo float
// device. "audio_s_per_s" above 1 means the block mixes faster than real
// time by that factor.
#include "audio/AudioBus.h"
#include "audio/AudioBusManager.h"
#include "audio/Audio_Emitter.h"
#include "audio/Effects/AudioEffectStruct.h"
#include "audio/Effects/SecondOrderFilter.h"
#include "audio/ZqOpenAL/ALCdevice.h"
#include "audio/ZqOpenAL/Mixer_MixBlock.h"
#include "audio/ZqOpenAL/Mixer_Panning.h"
#include "audio/ZqOpenAL/ZqOpenAL.h"
#include "bench/PairedTiming.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kBlockFrames = 1024;
constexpr uint32_t kDeviceRate = 48000;
constexpr float kCutoff = 2000.0f;
constexpr float kQ = 1.5f;

// The cookbook low-pass section written out plainly, two channels.
struct PlainLowPass
{
    PlainLowPass()
    {
        const double w0 = 2.0 * 3.14159265358979 * kCutoff / kDeviceRate;
        const double c = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * kQ);
        const double a0 = 1.0 + alpha;
        b0 = static_cast<float>((1.0 - c) * 0.5 / a0);
        b1 = static_cast<float>((1.0 - c) / a0);
        b2 = b0;
        a1 = static_cast<float>(-2.0 * c / a0);
        a2 = static_cast<float>((1.0 - alpha) / a0);
    }

    void Process(float* samples, size_t frames)
    {
        for (size_t f = 0; f < frames; ++f)
            for (size_t k = 0; k < 2; ++k) {
                float& s = samples[f * 2 + k];
                const float y = b0 * s + b1 * x1[k] + b2 * x2[k] - a1 * y1[k] - a2 * y2[k];
                x2[k] = x1[k];
                x1[k] = s;
                y2[k] = y1[k];
                y1[k] = y;
                s = y;
            }
    }

    float b0, b1, b2, a1, a2;
    float x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
};

std::vector<float> Noise(size_t count)
{
    std::vector<float> samples(count);
    uint32_t state = 12345;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    return samples;
}

void BM_LowPassBlock(benchmark::State& state)
{
    const std::vector<float> input = Noise(kBlockFrames * 2);
    std::vector<float> block(input.size());
    const float values[] = {0.0f, kCutoff, kQ};
    LPF2Effect effect(values, static_cast<float>(kDeviceRate));
    PlainLowPass plain;
    PairedTiming timing;
    for (auto _ : state) {
        block = input;
        timing.Baseline([&] { plain.Process(block.data(), kBlockFrames); });
        benchmark::DoNotOptimize(block.data());
        block = input;
        timing.Subject([&] { effect.Process(block.data(), 2, kBlockFrames); });
        benchmark::DoNotOptimize(block.data());
    }
    timing.Report(state, "plain_loop", "lpf2_effect", kBlockFrames);
}
BENCHMARK(BM_LowPassBlock);

int64_t FixedClock()
{
    return 1;
}

void BM_BusWithFourEffects(benchmark::State& state)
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

    AudioBus* bus = g_pAudioBusManager->CreateBus();
    auto* emitter = new CEmitter;
    AudioBusManager::AttachEmitter(emitter, bus);
    std::vector<AudioEffectStruct*> effects = {
        AudioEffectStruct::Create(0, nullptr), AudioEffectStruct::Create(4, nullptr),
        AudioEffectStruct::Create(1, nullptr), AudioEffectStruct::Create(5, nullptr)};
    for (size_t i = 0; i < effects.size(); ++i)
        bus->SetEffect(i, effects[i]);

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
        alSourceSetBus(sources[v], bus);
        alSourcePlay(sources[v]);
    }

    std::vector<float> out(kBlockFrames * 2);
    for (auto _ : state) {
        Mixer_MixBlock(&device, out.data(), kBlockFrames, FixedClock);
        Mixer_AdvanceSources(&device, kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlockFrames / kDeviceRate, benchmark::Counter::kIsRate);

    alcDestroyMixerContext(context);
    delete emitter;
    delete bus;
    for (AudioEffectStruct* effect : effects)
        delete effect;
    delete g_pAudioBusManager;
    g_pAudioBusManager = nullptr;
}
BENCHMARK(BM_BusWithFourEffects)->Arg(64)->Unit(benchmark::kMicrosecond);
} // namespace

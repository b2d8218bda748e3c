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
#include "audio/Audio_Emitter.h"
#include "audio/effects/AudioEffectStruct.h"
#include "audio/effects/SecondOrderFilter.h"
#include "bench/MixerBench.h"
#include "bench/PairedTiming.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kBlockFrames = MixerBench::kBlockFrames;
constexpr uint32_t kDeviceRate = MixerBench::kDeviceRate;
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

void BM_BusWithFourEffects(benchmark::State& state)
{
    MixerBench mixer(static_cast<uint32_t>(state.range(0)));
    AudioBus* bus = g_pAudioBusManager->CreateBus();
    auto* emitter = new CEmitter;
    AudioBusManager::AttachEmitter(emitter, bus);
    std::vector<AudioEffectStruct*> effects = {
        AudioEffectStruct::Create(AUDIO_EFFECT_BITCRUSHER, nullptr), AudioEffectStruct::Create(AUDIO_EFFECT_LPF2, nullptr),
        AudioEffectStruct::Create(AUDIO_EFFECT_DELAY, nullptr), AudioEffectStruct::Create(AUDIO_EFFECT_REVERB1, nullptr)};
    for (size_t i = 0; i < effects.size(); ++i)
        bus->SetEffect(i, effects[i]);
    for (uint32_t source : mixer.Sources())
        alSourceSetBus(source, bus);

    for (auto _ : state)
        mixer.MixBlock();
    MixerBench::ReportRealTimeFactor(state);

    delete emitter;
    delete bus;
    for (AudioEffectStruct* effect : effects)
        delete effect;
}
BENCHMARK(BM_BusWithFourEffects)->Arg(64)->Unit(benchmark::kMicrosecond);
} // namespace

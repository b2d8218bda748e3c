// The mixing pass set up for benchmarks: a 48 kHz stereo float device with
// a current context and the bus stage, and N looping 44.1 kHz voices spread
// around the listener with 3D panning, distance and varied pitch.
#pragma once

#include "audio/AudioBusManager.h"
#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/Mixer_MixBlock.h"
#include "audio/mixer/Mixer_Panning.h"
#include "audio/mixer/ZqOpenAL.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Works through the global bus manager and the current context, so keep only one alive at a time.
class MixerBench
{
public:
    static constexpr uint32_t kBlockFrames = 1024;
    static constexpr uint32_t kDeviceRate = 48000;

    // Stereo output takes two floats per frame: 1024 frames need 2048.
    explicit MixerBench(uint32_t voices) : m_sources(voices), m_out(kBlockFrames * 2)
    {
        m_device.format = AL_FORMAT_STEREO_FLOAT32;
        m_device.frequency = kDeviceRate;
        m_device.clock = FixedClock;
        Mixer_InitPanning(&m_device);
        g_pAudioBusManager = new AudioBusManager;
        m_context = alcCreateMixerContext(&m_device);
        // The al calls below act on the current context, so this must come first.
        alcMakeContextCurrent(m_context);

        std::vector<int16_t> samples(44100);
        // One second of a sine, 0.05 radians per sample: about 351 Hz at 44100 Hz.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
        uint32_t buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes: 44100 samples of two bytes make 88200.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<int32_t>(samples.size() * 2), 44100);
        alGenSources(static_cast<int32_t>(voices), m_sources.data());
        for (uint32_t v = 0; v < voices; ++v) {
            // Even steps round the circle: four voices sit at 0, 90, 180 and 270 degrees. With no
            // voices the loop, and so the division, never runs.
            const float angle = static_cast<float>(v) * 6.2831853f / static_cast<float>(voices);
            const uint32_t source = m_sources[v];
            alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
            alSourcei(source, AL_LOOPING, 1);
            alSource3f(source, AL_POSITION, 4.0f * std::sin(angle), 0.0f, -4.0f * std::cos(angle));
            // Unit speed along the circle's tangent; the position itself is never updated here.
            alSource3f(source, AL_VELOCITY, std::cos(angle), 0.0f, std::sin(angle));
            // Pitches repeat every five voices: 0.9, 0.94, 0.98, 1.02, 1.06.
            alSourcef(source, AL_PITCH, 0.9f + 0.2f * static_cast<float>(v % 5) / 5.0f);
            alSourcePlay(source);
        }
    }

    ~MixerBench()
    {
        alcDestroyMixerContext(m_context);
        delete g_pAudioBusManager;
        g_pAudioBusManager = nullptr;
    }

    MixerBench(const MixerBench&) = delete;
    MixerBench& operator=(const MixerBench&) = delete;

    const std::vector<uint32_t>& Sources() const { return m_sources; }

    // Mixes and advances one block.
    void MixBlock()
    {
        // Mixing and advancing take the same frame count, so the sources move on by just what was
        // mixed.
        Mixer_MixBlock(&m_device, m_out.data(), kBlockFrames, FixedClock);
        Mixer_AdvanceSources(&m_device, kBlockFrames);
        // Keeps the compiler from discarding the output that nothing else reads.
        benchmark::DoNotOptimize(m_out.data());
    }

    // "audio_s_per_s": seconds of audio mixed per second of time.
    static void ReportRealTimeFactor(benchmark::State& state)
    {
        // kIsRate divides by the measured time: 1000 blocks are about 21.3 s of audio, so 2 s of
        // work reports about 10.7.
        state.counters["audio_s_per_s"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * kBlockFrames / kDeviceRate, benchmark::Counter::kIsRate);
    }

private:
    // A constant time, so the wall clock cannot influence a run.
    static int64_t FixedClock() { return 1; }

    ALCdevice_struct m_device;
    ALCmixer_context* m_context = nullptr;
    std::vector<uint32_t> m_sources;
    std::vector<float> m_out;
};

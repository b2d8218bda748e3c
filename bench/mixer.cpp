// The mixing pass on one core: N looping voices at 44.1 kHz, spread around
// the listener with 3D panning and distance on a 48 kHz stereo float
// device. "audio_s_per_s" above 1 means the voices mix faster than real
// time.
#include "bench/MixerBench.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_MixVoices(benchmark::State& state)
{
    const auto voices = static_cast<uint32_t>(state.range(0));
    MixerBench mixer(voices);
    for (auto _ : state)
        mixer.MixBlock();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * MixerBench::kBlockFrames * voices);
    MixerBench::ReportRealTimeFactor(state);
}
BENCHMARK(BM_MixVoices)->Arg(16)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
} // namespace

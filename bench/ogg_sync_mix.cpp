// Summing one sync-group track into a 16 KB group buffer: the gain glide
// and clamp against a plain loop that only adds and clamps the same
// samples ("ratio" is the glide's time over the plain loop's).
#include "audio/OggSyncGroup.h"
#include "bench/PairedTiming.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int32_t kSamples = OggSyncGroup::kHalfBytes / 2;

void PlainAdd(int16_t* out, const int16_t* in, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(out[i] + in[i], -32767, 32767));
}

void BM_SyncGroupMixTrack(benchmark::State& state)
{
    std::vector<int16_t> in(kSamples);
    for (int32_t i = 0; i < kSamples; ++i)
        in[static_cast<size_t>(i)] = static_cast<int16_t>(20000.0 * std::sin(i * 0.01));
    std::vector<int16_t> out(kSamples, 0);
    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] { PlainAdd(out.data(), in.data(), kSamples); });
        timing.Subject([&] { OggSyncGroup::MixTrack(out.data(), in.data(), kSamples * 2, 1.0f, 0.5f); });
        benchmark::DoNotOptimize(out.data());
    }
    timing.Report(state, "plain_add", "mix_track", kSamples);
}
BENCHMARK(BM_SyncGroupMixTrack);
} // namespace

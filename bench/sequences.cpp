// One step of 200 playing sequence instances whose sequence has 20 tracks,
// each moved by a position track of 8 linear keys: the head advance, the
// parameter evaluation, the node matrices and the tree walk. The limit is a
// plain C++ loop doing the same key search (binary search over the key
// times), the same interpolation of two channels and the same matrix
// products on flat arrays. Reports the ratio and the allocations of the
// timed steps, none in the steady step.
#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/time/FrameClock.h"
#include "bench/AllocationCount.h"
#include "bench/PairedTiming.h"
#include "graphics/backend/Matrices.h"
#include "world/rooms/CLayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr int32_t kInstances = 200;
constexpr int32_t kTracks = 20;
constexpr int32_t kKeys = 8;
constexpr float kKeyLength = 8.0f;
constexpr float kLength = kKeys * kKeyLength;

float KeyValue(int32_t track, int32_t key, int32_t channel)
{
    return static_cast<float>((track * 7 + key * 13 + channel * 5) % 50);
}

CSequenceBaseTrack* PositionTrack(int32_t t)
{
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    track->builtinName = PARAM_POSITION;
    static_cast<CSequenceParameterTrack*>(track)->interpolation = 1;
    for (int32_t k = 0; k < kKeys; ++k)
    {
        auto* map = new ChannelMap(2);
        for (int32_t channel = 0; channel < 2; ++channel)
        {
            auto* key = new CRealTrackKey();
            key->channel = channel;
            key->value = KeyValue(t, k, channel);
            map->Insert(channel, key);
        }
        track->GetKeyframeStore()->AddKeyframe(static_cast<float>(k) * kKeyLength, kKeyLength, false, false, map);
    }
    return track;
}

// The same work on flat arrays: per instance a head, per track its key
// times and values.
struct PlainSequences
{
    std::vector<float> times;
    std::vector<float> values; // [track][key][channel]
    std::vector<float> heads;
    std::vector<float> worlds; // [instance][track][16]

    PlainSequences()
    {
        for (int32_t k = 0; k < kKeys; ++k)
            times.push_back(static_cast<float>(k) * kKeyLength);
        for (int32_t t = 0; t < kTracks; ++t)
            for (int32_t k = 0; k < kKeys; ++k)
                for (int32_t c = 0; c < 2; ++c)
                    values.push_back(KeyValue(t, k, c));
        for (int32_t i = 0; i < kInstances; ++i)
            heads.push_back(static_cast<float>(i % kKeys));
        worlds.resize(static_cast<size_t>(kInstances) * kTracks * 16);
    }

    float Channel(int32_t track, float head, int32_t channel) const
    {
        const auto at = std::upper_bound(times.begin(), times.end(), head) - times.begin() - 1;
        const int32_t k = std::clamp(static_cast<int32_t>(at), 0, kKeys - 1);
        const float* v = &values[(static_cast<size_t>(track) * kKeys) * 2];
        const float a = v[k * 2 + channel];
        const float b = k + 1 < kKeys ? v[(k + 1) * 2 + channel] : a;
        return a + (b - a) * (head - times[static_cast<size_t>(k)]) / kKeyLength;
    }

    void Step()
    {
        float root[16];
        Matrix_Identity(root);
        for (int32_t i = 0; i < kInstances; ++i)
        {
            float& head = heads[static_cast<size_t>(i)];
            head += 0.5f;
            if (head >= kLength)
                head -= kLength;
            for (int32_t t = 0; t < kTracks; ++t)
            {
                float local[16];
                Sequence_BuildTransform(local, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, Channel(t, head, 0), Channel(t, head, 1));
                Matrix_Multiply(&worlds[(static_cast<size_t>(i) * kTracks + t) * 16], local, root);
            }
        }
        benchmark::DoNotOptimize(worlds.data());
    }
};

void BM_SequenceStep(benchmark::State& state)
{
    Sequence_FreeAll();
    FrameClock_SetRate(&g_GameClock, 60.0);
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->length = kLength;
    sequence->loopmode = SEQUENCE_LOOP;
    sequence->playbackSpeed = 30.0f;
    for (int32_t t = 0; t < kTracks; ++t)
    {
        CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
        group->AddSubTrack(PositionTrack(t));
        sequence->AddTrack(group);
    }
    std::vector<CLayerSequenceElement> elements(kInstances);
    for (int32_t i = 0; i < kInstances; ++i)
    {
        CSequenceInstance* instance = SequenceManager::CreateInstance(sequence->index);
        instance->headPosition = static_cast<float>(i % kKeys);
        elements[static_cast<size_t>(i)].instanceId = instance->id;
    }
    const auto step = [&elements] {
        for (CLayerSequenceElement& element : elements)
            SequenceManager::UpdateElement(&element, false);
    };
    step(); // makes the node trees and the channel caches once

    PlainSequences plain;
    PairedTiming timing;
    for (auto _ : state)
    {
        timing.Baseline([&] { plain.Step(); });
        timing.Subject([&] {
            AllocationScope counting;
            step();
        });
    }
    timing.Report(state, "plain", "sequences", kInstances * kTracks);
    const double steps = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount_Take()) / steps;
    Sequence_FreeAll();
}
BENCHMARK(BM_SequenceStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
} // namespace

// Fuzzes the readers of the curves ("ACRV"), sequences ("SEQN") and
// timelines ("TMLN") chunks: the input is a game data image whose chunks
// are read in file order. What loads is then walked: every keyframe store
// is searched for keys and passed ranges under each loop mode, parameter
// tracks and curve channels are evaluated (those small enough to sample),
// and the timelines' moments are looked up. The tables are emptied and
// the collector run after each input.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/AnimCurve_Load.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/timelines/CTimeLine.h"
#include "animation/timelines/TimeLine_Load.h"
#include "animation/timelines/TimeLine_Table.h"
#include "base/console/Console.h"
#include "base/gamedata/GameData_Container.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_Collector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
DummyConsole s_quiet;

// Channels beyond this are not sampled: the samples grow with both.
constexpr int32_t kMaxIterations = 64;
constexpr int32_t kMaxPoints = 64;
constexpr int kMaxTracks = 256;

// Tells whether a curve is cheap enough to evaluate. A null curve passes, as there is nothing to
// sample, but a null channel refuses the whole curve. The limits are inclusive: 64 iterations
// pass, 65 do not.
bool Sampleable(const CAnimCurve* curve)
{
    if (curve == nullptr)
        return true;
    for (int32_t i = 0; i < curve->channelCount; ++i)
    {
        const CAnimCurveChannel* c = curve->channels[i];
        if (c == nullptr || c->iterations > kMaxIterations || c->pointCount > kMaxPoints)
            return false;
    }
    return true;
}

// Puts one store through its lookups with heads before, inside, at and past the given length. For
// a length of 10 the heads are -1, 0, 0.5, 5, 9.75, 10 and 12.
void Search(const IKeyframeStore* store, float length)
{
    if (store == nullptr)
        return;
    const float heads[] = {-1.0f, 0.0f, 0.5f, length * 0.5f, length - 0.25f, length, length + 2.0f};
    for (float head : heads)
        (void)store->FindKeyAt(head, length);
    // Starts one below the first index and ends one past the last, so both out-of-range sides are
    // asked for.
    for (int32_t i = -1; i <= store->count; ++i)
        (void)store->GetKeySpan(i, length);
    for (int32_t mode = 0; mode < 3; ++mode)
        for (float from : heads)
            for (float direction : {1.0f, -1.0f})
            {
                KeyframeRange range;
                // Three modes, seven heads and two directions give 42 queries, each over half a
                // unit: with length 10, head 10 forwards spans 10 to 10.5 and head 0 backwards
                // spans 0 to -0.5, crossing both ends.
                if (store->FindKeyframeRange(mode, 2.0f, length, from, from + direction * 0.5f, direction, range,
                                             true, mode != 0))
                    range.ForEach([store](int32_t k) {
                        // The callback touches no key, so a wrong index would pass unnoticed
                        // without the abort.
                        if (k < 0 || k >= store->count)
                            std::abort();
                    });
            }
}

// Checks both curves a key can bring in, the embedded one and the one looked up through the key.
// The values are cast to CCurveKey unchecked, so call it only for stores of real or colour tracks.
bool KeysSampleable(IKeyframeStore* store)
{
    for (int32_t k = 0; k < store->count; ++k)
    {
        bool ok = true;
        store->At(k)->channels->ForEach([&ok](ChannelMap::Element& e) {
            const auto* key = static_cast<CCurveKey*>(e.value);
            ok = ok && Sampleable(key->embeddedCurve) && Sampleable(AnimCurveManager::GetCurve(key->curve));
        });
        if (!ok)
            return false;
    }
    return true;
}

// Walks the siblings in a loop and the sub-tracks by recursion. The budget is a reference, so all
// levels draw on one count, and a track is charged once its sub-tracks are done: of 300 flat
// tracks the first 256 are visited.
void Walk(CSequenceBaseTrack* first, float length, int& budget)
{
    for (CSequenceBaseTrack* t = first; t != nullptr && budget > 0; t = t->next, --budget)
    {
        Search(t->GetLinkedKeyframeStore(), length);
        if (t->type == SEQUENCE_TRACK_REAL || t->type == SEQUENCE_TRACK_COLOUR)
        {
            auto* parameter = static_cast<CSequenceParameterTrack*>(t);
            IKeyframeStore* store = parameter->GetLinkedKeyframeStore();
            // One oversized curve among the keys skips evaluation and integration for the whole
            // track; its sub-tracks are still walked.
            if (store != nullptr && KeysSampleable(store))
            {
                ParameterValue value;
                for (float head : {0.0f, length * 0.5f, length})
                    (void)parameter->EvaluateChannel(1, head, length, &value);
                float area;
                (void)parameter->IntegrateChannel(1, 0.0f, length, &area);
            }
        }
        Walk(t->subTracks, length, budget);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pDebugConsole = &s_quiet;
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    if (size > UINT32_MAX)
        return 0;
    const auto length = static_cast<uint32_t>(size);
    // An exact-size copy: reads past the image end trip the address sanitizer.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size > 0 ? size : 1]);
    std::memcpy(image.get(), data, size);
    const GameDataImage view{image.get(), length};
    ChunkCursor cursor(image.get(), length);
    // Stops at the first step that yields no chunk or once damage is flagged; what loaded before
    // that is still walked below.
    for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk && !GameData_IsDamaged(); step = cursor.Next())
    {
        const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
        if (cursor.Tag() == GameData_Tag("ACRV"))
            AnimCurve_LoadChunk(chunk);
        else if (cursor.Tag() == GameData_Tag("SEQN"))
            Sequence_LoadChunk(chunk);
        else if (cursor.Tag() == GameData_Tag("TMLN"))
            TimeLine_LoadChunk(chunk);
    }
    // Eight indices past the count also try lookups that may find nothing.
    for (int32_t i = 0; i < AnimCurveManager::Count() + 8; ++i)
        if (CAnimCurve* curve = AnimCurveManager::GetCurve(i); curve != nullptr && Sampleable(curve))
            for (int32_t c = 0; c < curve->channelCount; ++c)
                if (curve->channels[c] != nullptr)
                    (void)curve->channels[c]->Evaluate(0.3f);
    for (int32_t i = 0; i < SequenceManager::SequenceCapacity(); ++i)
        if (CSequence* s = SequenceManager::GetSequence(i))
        {
            Search(s->messageEventKeyframes, s->length);
            Search(s->momentKeyframes, s->length);
            int budget = kMaxTracks;
            Walk(s->tracks, s->length, budget);
        }
    for (int32_t i = 0; i < TimeLine_Count(); ++i)
        if (const CTimeLine* t = TimeLine_Data(i))
        {
            (void)t->FirstMomentAtOrAfter(3.5);
            (void)t->LastMomentAtOrBefore(3.5);
            (void)t->GetMomentTime(t->GetMomentCount() - 1);
        }
    Sequence_FreeAll();
    TimeLine_Init();
    // Left set, the damage flag would end the next input's chunk loop before its first chunk.
    GameData_ClearDamage();
    GC_CollectAll();
    return 0;
}

/*
 * Turns curve points into values: a channel samples its points into (x, y) pairs by curve type,
 * and Evaluate interpolates between two neighbouring samples. Point edits reach a channel through
 * change stamps, which are compared with the channel's changeIndex before BuildSamples runs again.
 * Channels and curves free their names and pointer arrays but not the objects in them, which
 * MarkForGC marks for the collector. Slots are allocated first and filled before use, since
 * marking and sampling walk the whole array.
 */
#include "animation/curves/CAnimCurve.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/AnimCurve_ScriptView.h"
#include "animation/curves/SegmentSearch.h"
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/gc/GC_WriteBarrier.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
ZqObjectBase* s_pointPrototype = nullptr;
ZqObjectBase* s_channelPrototype = nullptr;
ZqObjectBase* s_curvePrototype = nullptr;

// A squared distance of exactly 0 would make a knot interval of 0.
constexpr double kCoincidentSquaredDistance = 0.0001;

struct Vec2
{
    float x;
    float y;
};

// Callers pass weights that add up to the divisor, as in (k1 - t) + (t - k0) = k1 - k0, so the
// result is an interpolation between p and q. The divisor must not be 0.
Vec2 Blend(double a, Vec2 p, double b, Vec2 q, double divisor)
{
    return Vec2{static_cast<float>((a * p.x + b * q.x) / divisor), static_cast<float>((a * p.y + b * q.y) / divisor)};
}

double KnotInterval(Vec2 a, Vec2 b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    double squared = dx * dx + dy * dy;
    if (squared == 0.0)
        squared = kCoincidentSquaredDistance;
    // The fourth root of the squared distance is the square root of the distance, the centripetal
    // spacing: points 0.25 apart give 0.5, and coincident ones give 0.1 through the substitute.
    return std::pow(squared, 0.25);
}

// The Barry-Goldman pyramid of a centripetal Catmull-Rom segment at t.
Vec2 CatmullRomPoint(const Vec2 (&p)[4], const double (&k)[4], double t)
{
    // At t = k[1] the pyramid collapses to p[1], and at t = k[2] to p[2], so the curve passes
    // through both inner points; p[0] and p[3] only bend it. Each division is by a difference of
    // knots, which is why KnotInterval must stay above 0.
    const Vec2 a1 = Blend(k[1] - t, p[0], t - k[0], p[1], k[1] - k[0]);
    const Vec2 a2 = Blend(k[2] - t, p[1], t - k[1], p[2], k[2] - k[1]);
    const Vec2 a3 = Blend(k[3] - t, p[2], t - k[2], p[3], k[3] - k[2]);
    const Vec2 b1 = Blend(k[2] - t, a1, t - k[0], a2, k[2] - k[0]);
    const Vec2 b2 = Blend(k[3] - t, a2, t - k[1], a3, k[3] - k[1]);
    return Blend(k[2] - t, b1, t - k[1], b2, k[2] - k[1]);
}

float CubicBezier(float p0, float c1, float c2, float p1, float t)
{
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * p1;
}
} // namespace

CCurvePoint::CCurvePoint() : CSequenceBaseClass(OBJECT_KIND_ANIMCURVE_POINT)
{
    InstallScriptView(&s_pointPrototype, "CurvePoint", "CurvePointPrototype", CurvePoint_Properties());
}

CAnimCurveChannel::CAnimCurveChannel() : CSequenceBaseClass(OBJECT_KIND_ANIMCURVE_CHANNEL)
{
    InstallScriptView(&s_channelPrototype, "AnimationCurveChannel", "AnimationCurveChannelPrototype",
                      AnimCurveChannel_Properties());
}

CAnimCurveChannel::~CAnimCurveChannel()
{
    MemoryManager::Free(name);
    MemoryManager::Free(points);
    MemoryManager::Free(samples);
}

bool CAnimCurveChannel::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    for (int32_t i = 0; i < pointCount; ++i)
        Sequence_Mark(this, points[i]);
    return true;
}

void CAnimCurveChannel::AllocatePoints(int32_t count)
{
    // Only the array of pointers goes; the points themselves are left to the collector. The
    // samples stay as they were until ClearSamples or a rebuild empties them.
    MemoryManager::Free(points);
    points = nullptr;
    pointCount = std::max(count, 0);
    if (pointCount > 0)
        points = static_cast<CCurvePoint**>(
            MemoryManager::Alloc(sizeof(CCurvePoint*) * static_cast<uint64_t>(pointCount), __FILE__, __LINE__, true));
}

void CAnimCurveChannel::SetPoint(int32_t slot, CCurvePoint* point)
{
    points[slot] = point;
    GC_WriteBarrier(this, point);
}

CurveSample* CAnimCurveChannel::AddSample()
{
    if (sampleCount == sampleCapacity)
    {
        // Doubling keeps repeated appends cheap: 33 samples end at a capacity of 64. The block may
        // move here, so a pointer from an earlier AddSample does not outlive the next one.
        sampleCapacity = sampleCapacity == 0 ? 1 : sampleCapacity * 2;
        MemoryManager::ReAllocInto(&samples, sizeof(CurveSample) * static_cast<uint64_t>(sampleCapacity), __FILE__,
                                   __LINE__);
    }
    CurveSample* sample = &samples[sampleCount++];
    *sample = CurveSample{0.0f, 0.0f};
    return sample;
}

bool CAnimCurveChannel::PointChangedSince(int32_t since)
{
    bool changed = false;
    for (int32_t i = 0; i < pointCount; ++i)
        if (points[i]->HasChangedSince(since))
            changed = true;
    return changed;
}

void CAnimCurveChannel::TakeNewestPointChange()
{
    for (int32_t i = 0; i < pointCount; ++i)
        changeIndex = std::max(changeIndex, points[i]->changeIndex);
}

void CAnimCurveChannel::RefreshChangeIndex()
{
    if (!PointChangedSince(changeIndex))
        return;
    BuildSamples();
}

void CAnimCurveChannel::BuildSamples()
{
    // Resets the count but keeps the buffer for reuse. A type outside the three cases leaves the
    // list empty, and Evaluate then returns 0.
    sampleCount = 0;
    switch (type)
    {
    case ANIMCURVE_LINEAR:
        for (int32_t i = 0; i < pointCount; ++i)
            *AddSample() = CurveSample{points[i]->posx, points[i]->value};
        break;
    case ANIMCURVE_BEZIER:
        BuildBezier();
        break;
    case ANIMCURVE_CATMULL_ROM:
        BuildCatmullRom();
        break;
    default:
        break;
    }
    TakeNewestPointChange();
}

void CAnimCurveChannel::BuildBezier()
{
    // Too few points leave no samples, so NeedsRebuild answers true on the next Evaluate and the
    // message is printed again.
    if (pointCount < 2)
    {
        g_pDebugConsole->Output("Cannot evaluate bezier animation curve, a minimum of 2 points is required\n");
        return;
    }
    const int32_t steps = 2 * iterations;
    for (int32_t i = 0; i + 1 < pointCount; ++i)
    {
        const CCurvePoint& p0 = *points[i];
        const CCurvePoint& p1 = *points[i + 1];
        const float c1x = p0.posx + p0.outHandleX;
        const float c1y = p0.value + p0.outHandleY;
        const float c2x = p1.posx + p1.inHandleX;
        const float c2y = p1.value + p1.inHandleY;
        // j stops short of steps because t = 1 is the start of the next segment; the last point is
        // added once after the loops. With 16 iterations and 3 points that makes 2 * 32 + 1 = 65
        // samples.
        for (int32_t j = 0; j < steps; ++j)
        {
            const float t = static_cast<float>(j) / static_cast<float>(steps);
            *AddSample() = CurveSample{CubicBezier(p0.posx, c1x, c2x, p1.posx, t),
                                       CubicBezier(p0.value, c1y, c2y, p1.value, t)};
        }
    }
    const CCurvePoint& last = *points[pointCount - 1];
    *AddSample() = CurveSample{last.posx, last.value};
}

void CAnimCurveChannel::BuildCatmullRom()
{
    if (pointCount < 2)
    {
        g_pDebugConsole->Output("Cannot evaluate catmull-rom animation curve, a minimum of 2 points is required\n");
        return;
    }
    // Values are normalised so that the knot spacing does not depend on
    // the scale of the values.
    float maxValue = FLT_MIN;
    float minValue = FLT_MAX;
    for (int32_t i = 0; i < pointCount; ++i)
    {
        maxValue = std::max(maxValue, points[i]->value);
        minValue = std::min(minValue, points[i]->value);
    }
    // Values from 10 to 60 have a range of 50 and become 0 to 1. A range of 1 or less is not
    // stretched, which also avoids dividing by 0 when all values are equal.
    float range = maxValue - minValue;
    if (!(range > 1.0f))
        range = 1.0f;
    auto working = [&](int32_t i) {
        const CCurvePoint& p = *points[std::clamp(i, 0, pointCount - 1)];
        return Vec2{p.posx, (p.value - minValue) / range};
    };
    for (int32_t segment = 0; segment + 1 < pointCount; ++segment)
    {
        // The working list repeats the first and the last point.
        const Vec2 p[4] = {working(segment - 1), working(segment), working(segment + 1), working(segment + 2)};
        double k[4] = {0.0, 0.0, 0.0, 0.0};
        // In the first segment p[0] equals p[1], so for two points at x 0 and 1 with equal values
        // the knots are 0, 0.1, 1.1 and 1.2.
        for (int n = 1; n < 4; ++n)
            k[n] = k[n - 1] + KnotInterval(p[n - 1], p[n]);
        float lowest = p[1].x;
        for (int32_t j = 0; j < iterations; ++j)
        {
            const double t = k[1] + j * (k[2] - k[1]) / iterations;
            const Vec2 c = CatmullRomPoint(p, k, t);
            // x never runs backwards inside a segment nor past its end.
            float x = std::max(c.x, lowest);
            if (x >= p[2].x)
                x = p[2].x;
            lowest = x;
            *AddSample() = CurveSample{x, c.y * range + minValue};
        }
    }
    const CCurvePoint& last = *points[pointCount - 1];
    *AddSample() = CurveSample{last.posx, last.value};
}

bool CAnimCurveChannel::NeedsRebuild()
{
    // Tested before the counter so that ClearSamples forces a rebuild even when nothing has
    // changed.
    if (sampleCount == 0)
        return true;
    if (refreshIndex >= SequenceChangeCounter)
        return false;
    // Records the check, so a second call at the same counter value returns false while samples
    // exist: a caller that gets true must rebuild at once.
    refreshIndex = SequenceChangeCounter;
    return PointChangedSince(changeIndex);
}

void CAnimCurveChannel::EnsureSamples()
{
    // The rebuild leaves changeIndex at the newest stamp its points took:
    // the counter's current value is the one the next change will take,
    // and a point changed with it must still be seen.
    if (NeedsRebuild())
        BuildSamples();
}

float CAnimCurveChannel::Evaluate(float x)
{
    EnsureSamples();
    if (sampleCount == 0)
        return 0.0f;
    if (sampleCount == 1)
        return samples[0].y;
    x = std::clamp(x, 0.0f, 1.0f);
    // Needs at least two samples, which the returns above ensure, and never gives the last index,
    // so mid + 1 is in the list. With samples (0, 0), (0.5, 10), (1, 20) and x = 0.75, mid is 1
    // and the result is 10 + 10 * 0.5 = 15.
    const int32_t mid = Segment_Find<CurveSample, &CurveSample::x>(samples, sampleCount, x);
    const CurveSample& a = samples[mid];
    const CurveSample& b = samples[mid + 1];
    if (b.x == a.x)
        return a.y;
    return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}

CAnimCurve::CAnimCurve() : CSequenceBaseClass(OBJECT_KIND_ANIMCURVE)
{
    InstallScriptView(&s_curvePrototype, "AnimationCurve", "AnimationCurvePrototype", AnimCurve_Properties());
}

CAnimCurve::~CAnimCurve()
{
    MemoryManager::Free(name);
    MemoryManager::Free(channels);
}

bool CAnimCurve::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    for (int32_t i = 0; i < channelCount; ++i)
        Sequence_Mark(this, channels[i]);
    return true;
}

void CAnimCurve::DetachWeakRefs()
{
    AnimCurveManager::RemoveCurve(this);
    ZqObjectBase::DetachWeakRefs();
}

void CAnimCurve::RefreshChangeIndex()
{
    for (int32_t i = 0; i < channelCount; ++i)
        TakeChildChange(channels[i]);
}

void CAnimCurve::AllocateChannels(int32_t count)
{
    MemoryManager::Free(channels);
    channels = nullptr;
    channelCount = std::max(count, 0);
    if (channelCount > 0)
        channels = static_cast<CAnimCurveChannel**>(MemoryManager::Alloc(
            sizeof(CAnimCurveChannel*) * static_cast<uint64_t>(channelCount), __FILE__, __LINE__, true));
}

void CAnimCurve::SetChannel(int32_t slot, CAnimCurveChannel* channel)
{
    channels[slot] = channel;
    GC_WriteBarrier(this, channel);
}

CAnimCurveChannel* CAnimCurve::ChannelOrLast(int32_t c) const
{
    if (channelCount <= 0)
        return nullptr;
    // A negative c gives the first channel: with 2 channels, -1 picks index 0 and 5 picks index 1.
    return channels[std::clamp(c, 0, channelCount - 1)];
}

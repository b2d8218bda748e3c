// Animation curves: a named set of channels, each a list of points over the
// unit interval that maps a position to a value. A channel is sampled once
// into a list of (x, y) pairs (linear, Catmull-Rom or Bezier) and evaluated
// by bisection; the samples are rebuilt only when a point changed.
#pragma once

#include "animation/sequences/CSequenceBaseClass.h"

enum AnimCurveType : int32_t
{
    ANIMCURVE_LINEAR = 0,
    ANIMCURVE_CATMULL_ROM = 1,
    ANIMCURVE_BEZIER = 2,
};

constexpr int32_t kAnimCurveDefaultIterations = 16;

class CCurvePoint : public CSequenceBaseClass
{
public:
    CCurvePoint();

    float posx = 0.0f;
    float value = 0.0f;
    // Bezier control points as offsets from the point.
    float inHandleX = 0.0f;
    float inHandleY = 0.0f;
    float outHandleX = 0.0f;
    float outHandleY = 0.0f;
};

struct CurveSample
{
    float x;
    float y;
};

class CAnimCurveChannel : public CSequenceBaseClass
{
public:
    CAnimCurveChannel();
    ~CAnimCurveChannel() override;

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    // Takes the newest change of the points, rebuilding the samples when
    // one changed.
    void RefreshChangeIndex() override;

    // Replaces the point list by count empty slots; the caller fills every
    // slot before the channel is used.
    void AllocatePoints(int32_t count);
    // Stores a point in its slot, with the collector's write barrier.
    void SetPoint(int32_t slot, CCurvePoint* point);
    // A zeroed sample appended to the list (capacity doubles, 0 becoming 1).
    CurveSample* AddSample();
    // Empties the sample list: the next evaluation rebuilds it.
    void ClearSamples() { sampleCount = 0; }

    // Rebuilds the samples from the points by curve type.
    void BuildSamples();
    // The samples are empty, or (looked at once per counter value) a point
    // changed after the channel's changeIndex.
    bool NeedsRebuild();
    // Rebuilds the samples when NeedsRebuild says so.
    void EnsureSamples();
    // The channel's value at x (clamped to [0, 1]); a channel with one
    // sample yields that sample's value, one with none 0.
    float Evaluate(float x);

    char* name = nullptr;
    int32_t type = ANIMCURVE_LINEAR;
    int32_t iterations = kAnimCurveDefaultIterations;
    int32_t pointCount = 0;
    CCurvePoint** points = nullptr;
    int32_t sampleCount = 0;
    int32_t sampleCapacity = 0;
    CurveSample* samples = nullptr;

private:
    bool PointChangedSince(int32_t since);
    void BuildBezier();
    void BuildCatmullRom();
    void TakeNewestPointChange();
};

class CAnimCurve : public CSequenceBaseClass
{
public:
    CAnimCurve();
    ~CAnimCurve() override;

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    // Leaves the curve table and the root container before the collector
    // releases the curve.
    void DetachWeakRefs() override;
    void RefreshChangeIndex() override;

    // Replaces the channel list by count empty slots; the caller fills every
    // slot before the curve is used.
    void AllocateChannels(int32_t count);
    void SetChannel(int32_t slot, CAnimCurveChannel* channel);
    // Channel c, or the last channel when the curve has fewer; null when it
    // has none.
    CAnimCurveChannel* ChannelOrLast(int32_t c) const;

    int32_t index = -1;
    char* name = nullptr;
    int32_t channelCount = 0;
    CAnimCurveChannel** channels = nullptr;
    bool fromGameData = false;
};

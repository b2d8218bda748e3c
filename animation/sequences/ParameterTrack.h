// Parameter tracks (real and colour): their keys are turned into one cached
// list of (time, value) points per channel, evaluated at a play-head
// position. A key that carries a curve lays the curve's samples over the
// key's span. The cache is rebuilt only when change tracking reports that
// the keys (or the curves they name) changed.
#pragma once

#include "animation/sequences/SequenceTracks.h"

struct CachePoint
{
    float time;
    float value;
};

// What a parameter track yields: a real track's value, or a colour track's
// packed colour (alpha, blue, green, red from the high byte down).
struct ParameterValue
{
    float real = 0.0f;
    uint32_t colour = 0;
};

// The cached points of one channel; count -1 for a channel never built.
struct ChannelCacheRow
{
    int32_t count = -1;
    int32_t capacity = 0;
    CachePoint* points = nullptr;
};

class CSequenceParameterTrack : public CSequenceBaseTrack
{
public:
    explicit CSequenceParameterTrack(int32_t trackType, IKeyframeStore* store);
    ~CSequenceParameterTrack() override;

    IKeyframeStore** GetKeyframeStoreRef() override { return &keyframes; }
    IKeyframeStore* GetKeyframeStore() override { return keyframes; }

    // The value at head: a real track's channel, or a colour track's four
    // channels packed; false (out untouched) for a disabled track, a track
    // without keys or a channel without points.
    virtual bool EvaluateChannel(int32_t channel, float head, float sequenceLength, ParameterValue* out) = 0;
    // Refills the cache of one channel from the keys.
    virtual void RebuildChannelCache(int32_t channel, float sequenceLength);
    // Whether the keys (through the link chain) changed after the stamp;
    // false without a store.
    virtual bool CurveChangedSince(int32_t stamp);
    // The store's change stamp, -1 without a store.
    virtual int32_t GetCurveChangeIndex();

    // The channel's cached value at head, rebuilding the cache when stale.
    bool EvaluateCached(int32_t channel, float head, float sequenceLength, float* out);
    // The area under the cached channel from a to b (never negative).
    bool IntegrateChannel(int32_t channel, float from, float to, float* out);
    // A zeroed point appended to the row (capacity doubles, 0 becoming 1).
    CachePoint* AddCachePoint(int32_t row);
    // Derives any track's builtinName from its name (ignoring case): the
    // parameter id the name selects, 0 for other names.
    static void SetBuiltinNameFromName(CSequenceBaseTrack* track);

    int32_t interpolation = 0; // 0 step, otherwise linear
    int32_t cacheRowCount = 0;
    ChannelCacheRow* cacheRows = nullptr;
    IKeyframeStore* keyframes;

protected:
    // Whether the track has keys to evaluate.
    bool HasKeys();
    // The key that supplies a channel of a keyframe, or null.
    virtual CCurveKey* ChannelEntry(KeyframeBase* keyframe, int32_t channel) const = 0;
    // A value key's value for the channel.
    virtual float KeyValue(const CCurveKey* key, int32_t channel) const = 0;
    // Curve samples are scaled by this.
    virtual float CurveScale() const = 0;
    // How far before the next key (or the end of a long key) a held value
    // stops.
    virtual float HoldEndOffset() const = 0;

private:
    void GrowRows(int32_t rows);
    void AddCurvePoints(int32_t row, const CCurveKey* key, float time, float span, int32_t channel);
    void AddValuePoints(int32_t row, const CCurveKey* key, const KeyframeBase* keyframe, float nextTime,
                        bool isLast, float end, int32_t channel);
    void RefreshCache(int32_t channel, float sequenceLength);
};

class CSequenceRealTrack : public CSequenceParameterTrack
{
public:
    CSequenceRealTrack();

    void CreateScriptView() override;
    bool EvaluateChannel(int32_t channel, float head, float sequenceLength, ParameterValue* out) override;

protected:
    CCurveKey* ChannelEntry(KeyframeBase* keyframe, int32_t channel) const override;
    float KeyValue(const CCurveKey* key, int32_t channel) const override;
    float CurveScale() const override { return 1.0f; }
    float HoldEndOffset() const override { return 0.0f; }
};

class CSequenceColorTrack : public CSequenceParameterTrack
{
public:
    CSequenceColorTrack();

    void CreateScriptView() override;
    bool EvaluateChannel(int32_t channel, float head, float sequenceLength, ParameterValue* out) override;

protected:
    CCurveKey* ChannelEntry(KeyframeBase* keyframe, int32_t channel) const override;
    float KeyValue(const CCurveKey* key, int32_t channel) const override;
    float CurveScale() const override { return 1.0f / 255.0f; }
    float HoldEndOffset() const override { return 1.0f; }
};

// Packs channel values (alpha, red, green, blue; 0 to 1) into a colour:
// each value x 255 truncated, above 254 giving 255 and below 0 giving 0.
uint32_t ColourChannels_Pack(float alpha, float red, float green, float blue);

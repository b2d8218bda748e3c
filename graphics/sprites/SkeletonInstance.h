// The animation state of one skeleton: its posed skeleton, tracks that play
// animations in seconds, the mix durations between animations, and the
// frame-based posing that turns an image index into kit time.
#pragma once

#include "graphics/sprites/skelkit/SkelPose.h"

#include <cstdint>
#include <vector>

class CSprite;

struct SkeletonTrack
{
    const SkelAnimation* animation = nullptr;
    bool loop = false;
    float time = 0;        // seconds since the animation started on the track
    float mixDuration = 0; // seconds of mixing from the animation it replaced
};

class CSkeletonInstance
{
public:
    static constexpr int32_t kMaxTracks = 16;

    explicit CSkeletonInstance(const SkelData& data);

    // Poses at frame `frame` (image index units); see the .cpp for how
    // frame steps become time steps.
    void Pose(float frame, float x, float y, float xscale, float yscale, float angle, const CSprite* sprite);
    // Frames per second of skeleton animation; `sprite` may be null.
    static float FramesPerSecond(const CSprite* sprite);
    float GetAnimationFrames(const CSprite* sprite, int32_t track) const;
    float GetTrackFrame(int32_t track) const;
    void SetTrackFrame(int32_t track, float frame);
    // Goes to the frame at the fraction `position` of the track's animation
    // (its whole part dropped, negative fractions counted from the end).
    void SetTrackPosition(int32_t track, double position);
    // Null picks the data's first animation (track 0 only). True when the
    // new animation mixes in from the one before it.
    bool SetAnimation(const char* name, bool loop) { return SetAnimationOnTrack(name, 0, loop); }
    bool SetAnimationOnTrack(const char* name, int32_t track, bool loop);
    void SetMix(const char* from, const char* to, float duration);
    float GetMix(const SkelAnimation* from, const SkelAnimation* to) const;
    // Moves every track's time on by `seconds`.
    void Advance(float seconds);
    // Sets the pose to the setup pose keyed by every track's animation.
    void Apply();

    const SkelData& data;
    SkelSkeleton skeleton;
    SkeletonTrack tracks[kMaxTracks];
    int32_t trackCount = 0;
    const SkelAnimation* current = nullptr;
    float frame = 0;
    int32_t direction = 0;
    float angle = 0; // negated when the scales mirror
    uint8_t dirty = 1;

private:
    struct Mix
    {
        const SkelAnimation* from;
        const SkelAnimation* to;
        float duration;
    };
    std::vector<Mix> m_mixes;
    const SkeletonTrack* Track(int32_t track) const;
};

#include "graphics/sprites/SkeletonInstance.h"

#include "graphics/sprites/Sprite.h"
#include "runner/Run/FrameClock.h"
#include "runner/Runner/GameData_Header.h"
#include "runtime/Code/ValueCompare.h"
#include "runtime/Platform/MathUtil.h"
#include "world/Room/CRoom.h"
#include "world/Room/Room_Table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CSkeletonInstance::CSkeletonInstance(const SkelData& d) : data(d), skeleton(d)
{
    if (!data.animations.empty())
        SetAnimation(nullptr, true);
}

float CSkeletonInstance::FramesPerSecond(const CSprite* sprite)
{
    if (!g_fFormat2)
        return Run_CurrentRoom != nullptr ? static_cast<float>(Run_CurrentRoom->m_speed) : 30.0f;
    if (sprite != nullptr && sprite->playbackSpeedType != 1)
        return sprite->playbackSpeed;
    return static_cast<float>(FrameClock_GetFPS(&g_GameClock));
}

const SkeletonTrack* CSkeletonInstance::Track(int32_t track) const
{
    if (track < 0 || track >= trackCount || tracks[track].animation == nullptr)
        return nullptr;
    return &tracks[track];
}

float CSkeletonInstance::GetAnimationFrames(const CSprite* sprite, int32_t track) const
{
    const SkeletonTrack* t = Track(track);
    return t ? FramesPerSecond(sprite) * t->animation->duration : 0.0f;
}

float CSkeletonInstance::GetTrackFrame(int32_t track) const
{
    const SkeletonTrack* t = Track(track);
    const float fps = FramesPerSecond(nullptr);
    if (t == nullptr || fps <= 0)
        return 0;
    return Math_WrapF(fps * t->time, fps * t->animation->duration);
}

void CSkeletonInstance::SetTrackFrame(int32_t track, float f)
{
    const float fps = FramesPerSecond(nullptr);
    if (Track(track) == nullptr || fps <= 0)
        return;
    tracks[track].time = Math_WrapF(f, fps * tracks[track].animation->duration) / fps;
    dirty = 1;
}

void CSkeletonInstance::SetTrackPosition(int32_t track, double position)
{
    double p = position - std::trunc(position);
    if (p < 0)
        p += 1;
    const int32_t n = static_cast<int32_t>(GetAnimationFrames(nullptr, track));
    if (n != 0)
        SetTrackFrame(track, static_cast<float>(std::clamp(static_cast<int32_t>(n * p), 0, n - 1)));
}

float CSkeletonInstance::GetMix(const SkelAnimation* from, const SkelAnimation* to) const
{
    for (const Mix& m : m_mixes)
        if (m.from == from && m.to == to)
            return m.duration;
    return 0;
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float duration)
{
    const SkelAnimation* a = data.FindAnimation(from);
    const SkelAnimation* b = data.FindAnimation(to);
    if (a == nullptr || b == nullptr)
        return;
    for (Mix& m : m_mixes)
        if (m.from == a && m.to == b)
        {
            m.duration = duration;
            return;
        }
    m_mixes.push_back({a, b, duration});
}

bool CSkeletonInstance::SetAnimationOnTrack(const char* name, int32_t track, bool loop)
{
    if (track < 0 || track >= kMaxTracks)
        return false;
    const SkelAnimation* animation = name != nullptr ? data.FindAnimation(name)
                                     : track == 0 && !data.animations.empty() ? &data.animations[0]
                                                                              : nullptr;
    if (animation == nullptr)
        return false;
    SkeletonTrack& t = tracks[track];
    const float mix = t.animation != nullptr ? GetMix(t.animation, animation) : 0.0f;
    t = {animation, loop, 0.0f, mix};
    trackCount = std::max(trackCount, track + 1);
    if (track != 0)
        return false;
    current = animation;
    if (mix == 0)
    {
        frame = 0;
        dirty = 1;
        return false;
    }
    return true;
}

void CSkeletonInstance::Advance(float seconds)
{
    for (int32_t i = 0; i < trackCount; ++i)
        if (tracks[i].animation != nullptr)
            tracks[i].time += seconds;
}

void CSkeletonInstance::Apply()
{
    skeleton.SetToSetupPose();
    for (int32_t i = 0; i < trackCount; ++i)
        if (tracks[i].animation != nullptr)
            skeleton.Apply(*tracks[i].animation, tracks[i].time, tracks[i].loop);
    skeleton.UpdateWorldTransform();
}

// While the last step went forwards a lower frame is a wrap past the end;
// while it went backwards a higher frame is a wrap past the start; a drop of
// nearly a whole loop is a forward wrap too.
void CSkeletonInstance::Pose(float f, float x, float y, float xscale, float yscale, float a, const CSprite* sprite)
{
    if ((xscale < 0) != (yscale < 0))
        a = -a;
    const bool changed = std::fabs(frame - f) > Math_Epsilon;
    if (!dirty && !changed && skeleton.x == x && skeleton.y == y && skeleton.scaleX == xscale &&
        skeleton.scaleY == yscale && angle == a)
        return;
    const float frames = GetAnimationFrames(sprite, 0);
    if (frames > 0)
    {
        float now = Math_WrapF(f, frames);
        float old = Math_WrapF(frame, frames);
        if (dirty || (changed && now != old))
        {
            int32_t dir = 0;
            if (std::fabs(now - old) < frames * 0.5f)
                dir = now > old ? 1 : now < old ? -1 : 0;
            if (direction > 0 && old > now)
                now += frames;
            if (direction < 0 && now > old)
                old += frames;
            if (old - now >= frames - 1)
                now += frames;
            const float step = (now - old) / frames * (current != nullptr ? current->duration : 0.0f);
            frame = f;
            direction = dir;
            Advance(step);
        }
    }
    else if (dirty)
        Advance(1.0f);
    skeleton.x = x;
    skeleton.y = y;
    skeleton.scaleX = xscale;
    skeleton.scaleY = yscale;
    Apply();
    angle = a;
    dirty = 0;
}

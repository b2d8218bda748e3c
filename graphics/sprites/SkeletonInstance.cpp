/*
 * Runs the animation state of one skeleton: tracks with crossfades, playback position, events and
 * the pose made from them. Callers give Pose a frame number; it turns the change since the last
 * frame into seconds, Advance moves every track by that time and fires the events passed, and
 * Apply rebuilds the bones from the setup pose. UpdateBounds then refreshes the collision
 * polygons. Methods that change playback set the dirty flag, without which Pose returns early for
 * an unchanged frame and placement. The skeleton data is held by reference and must outlive the
 * instance.
 */
#include "graphics/sprites/SkeletonInstance.h"

#include "graphics/sprites/SkeletonSkin.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "base/console/Console.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/RoomQueries.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/EventIds.h"
#include "base/time/FrameClock.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/code/ValueCompare.h"
#include "base/support/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CSkeletonInstance::CSkeletonInstance(const SkelData& d) : data(d), skeleton(d)
{
    // Starts with the first animation, where there is one, and the default skin, so a new instance
    // can be posed at once.
    if (!data.animations.empty())
        SetAnimation(nullptr, true);
    SetSkinByName(nullptr);
    // Room for every bounding box, so that posing does not allocate.
    size_t boxes = 0;
    for (const SkelSkin& skin : data.skins)
        for (const SkelSkinEntry& e : skin.entries)
            boxes += e.attachment->kind == SKEL_ATTACHMENT_BOUNDINGBOX;
    // A slot shows one attachment at a time, so there are never more polygons than slots: 5 boxes
    // spread over 2 slots need room for 2.
    bounds.polygons.reserve(std::min(boxes, data.slots.size()));
    UpdateBounds();
}

CSkeletonInstance::~CSkeletonInstance()
{
    DropSkinObject();
}

float CSkeletonInstance::WholeFramesPerSecond()
{
    // In the newer format the clock's rate loses its fraction, so 59.94 counts as 59. The frame
    // getters and setters share this rate, which makes a frame that is set read back as the same
    // frame.
    return g_fFormat2 ? std::trunc(static_cast<float>(FrameClock_GetFPS(&g_GameClock))) : FramesPerSecond(nullptr);
}

float CSkeletonInstance::FramesPerSecond(const CSprite* sprite)
{
    // The older format ignores the sprite and uses the room speed, or 30 without a room. Otherwise
    // the sprite's own speed counts, except for speed type 1 or no sprite, where the game clock
    // decides.
    if (!g_fFormat2)
    {
        const RoomQueries& room = HookTable<RoomQueries>::Current();
        return room.hasRoom() ? static_cast<float>(room.speed()) : 30.0f;
    }
    if (sprite != nullptr && sprite->playbackSpeedType != 1)
        return sprite->playbackSpeed;
    return static_cast<float>(FrameClock_GetFPS(&g_GameClock));
}

const SkeletonTrack* CSkeletonInstance::Track(int32_t track) const
{
    // The common guard for track numbers: out of range and empty tracks both give null, so callers
    // need one test only.
    if (track < 0 || track >= trackCount || tracks[track].animation == nullptr)
        return nullptr;
    return &tracks[track];
}

float CSkeletonInstance::GetAnimationFrames(const CSprite* sprite, int32_t track) const
{
    const SkeletonTrack* t = Track(track);
    // At 30 frames per second a 2 second animation has 60 frames. The 0 of an empty track tells
    // Pose that there is no frame range to step through.
    return t ? FramesPerSecond(sprite) * t->animation->duration : 0.0f;
}

float CSkeletonInstance::GetTrackFrame(int32_t track) const
{
    const SkeletonTrack* t = Track(track);
    const float fps = WholeFramesPerSecond();
    if (t == nullptr || fps <= 0)
        return 0;
    // Track time keeps growing over the laps, so it is wrapped only on reading: at 30 frames per
    // second, 2.5 seconds into a 2 second animation is frame 75, reported as 15.
    return Math_WrapF(fps * t->time, fps * t->animation->duration);
}

void CSkeletonInstance::SetTrackFrame(int32_t track, float f)
{
    const float fps = WholeFramesPerSecond();
    if (Track(track) == nullptr || fps <= 0)
        return;
    // The time is set directly rather than through Advance, so the jump fires no events. The dirty
    // flag makes the next Pose show it.
    tracks[track].time = Math_WrapF(f, fps * tracks[track].animation->duration) / fps;
    dirty = 1;
}

void CSkeletonInstance::SetTrackPosition(int32_t track, double position)
{
    // Keeps the fraction only, so -0.25 becomes 0.75 and, with 60 frames, frame 45. A position of
    // exactly 1 is the same as 0.
    double p = position - std::trunc(position);
    if (p < 0)
        p += 1;
    const int32_t n = static_cast<int32_t>(GetAnimationFrames(nullptr, track));
    if (n != 0)
        SetTrackFrame(track, static_cast<float>(std::clamp(static_cast<int32_t>(n * p), 0, n - 1)));
}

double CSkeletonInstance::GetTrackPosition(int32_t track) const
{
    const int32_t n = static_cast<int32_t>(GetAnimationFrames(nullptr, track));
    // Tells "no animation", or one shorter than a frame, from a true position, and avoids dividing
    // by zero.
    if (n == 0)
        return -1;
    const int32_t f = static_cast<int32_t>(GetTrackFrame(track));
    return std::clamp(static_cast<double>(f) / n, 0.0, 1.0);
}

float CSkeletonInstance::GetMix(const SkelAnimation* from, const SkelAnimation* to) const
{
    // Mixes have a direction: one set from a to b says nothing about b to a. A pair without an
    // entry gives 0, which means an immediate switch.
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
    // An existing pair is updated in place, so each pair has one entry and GetMix can stop at its
    // first match.
    for (Mix& m : m_mixes)
        if (m.from == a && m.to == b)
        {
            m.duration = duration;
            return;
        }
    m_mixes.push_back({a, b, duration});
}

bool CSkeletonInstance::SetAnimationOnTrack(const char* name, int32_t track, bool loop, CInstance* instance)
{
    if (track < 0 || track >= kMaxTracks)
        return false;
    // A null name means the first animation, but only on track 0; on other tracks it is refused.
    const SkelAnimation* animation = name != nullptr ? data.FindAnimation(name)
                                     : track == 0 && !data.animations.empty() ? &data.animations[0]
                                                                              : nullptr;
    if (animation == nullptr)
        return false;
    SkeletonTrack& t = tracks[track];
    // Looked up before the track is overwritten, as it depends on the animation being replaced.
    const float mix = t.animation != nullptr ? GetMix(t.animation, animation) : 0.0f;
    // Without a mix the old animation goes at once; a still instance gets
    // a tiny step so that the change shows.
    if (t.animation != nullptr && mix == 0 && instance != nullptr && instance->m_imageSpeed == 0)
        Advance(0.001f);
    // Built apart from the track because it copies the old animation, time and loop from it. A
    // crossfade still running on the old animation is dropped: one previous animation is kept, not
    // a chain.
    SkeletonTrack next;
    next.animation = animation;
    next.loop = loop;
    next.mixDuration = mix;
    if (mix > 0)
    {
        next.previous = t.animation;
        next.previousTime = t.time;
        next.previousLoop = t.loop;
    }
    t = next;
    // Only ever raised here, so loops over the tracks can meet empty ones below the count and must
    // skip them.
    trackCount = std::max(trackCount, track + 1);
    if (track != 0)
        return false;
    current = animation;
    // An immediate switch starts again from frame 0. With a mix the frame stays, so that Pose goes
    // on measuring its steps from the last one. True is returned only when a mix begins on track
    // 0.
    if (mix == 0)
    {
        frame = 0;
        dirty = 1;
        return false;
    }
    return true;
}

void CSkeletonInstance::ClearTrack(int32_t track)
{
    if (track < 0 || track >= trackCount)
        return;
    tracks[track] = SkeletonTrack{};
    if (track == 0)
        current = nullptr;
}

const char* CSkeletonInstance::GetAnimationName(int32_t track) const
{
    const SkeletonTrack* t = Track(track);
    return t ? t->animation->name.c_str() : "";
}

bool CSkeletonInstance::IsFinished(int32_t track) const
{
    const SkeletonTrack* t = Track(track);
    // Works because the time of a track is not wrapped and can pass the duration. A looping track
    // never finishes.
    return t != nullptr && !t->loop && t->time >= t->animation->duration;
}

bool CSkeletonInstance::IsLooping(int32_t track) const
{
    const SkeletonTrack* t = Track(track);
    return t != nullptr && t->loop;
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const
{
    const SkelAnimation* a = data.FindAnimation(name);
    if (a == nullptr)
    {
        g_pMainConsole->Output("WARNING: Could not find animation \"%s\"\n", name);
        return 0;
    }
    return a->duration;
}

int32_t CSkeletonInstance::GetAnimationFrameCount(const char* name) const
{
    const SkelAnimation* a = data.FindAnimation(name);
    if (a == nullptr)
    {
        g_pMainConsole->Output("WARNING: Could not find animation \"%s\"\n", name);
        return 0;
    }
    // Rounds to the nearest frame: at 30 frames per second, 1.25 seconds is 37.5, plus 0.5 gives
    // 38.
    return static_cast<int32_t>(std::trunc(WholeFramesPerSecond() * a->duration + 0.5f));
}

bool CSkeletonInstance::GetEventFrames(const char* animation, const char* event, std::vector<double>& frames) const
{
    const SkelAnimation* a = data.FindAnimation(animation);
    if (a == nullptr)
    {
        g_pMainConsole->Output("WARNING: Could not find animation \"%s\"\n", animation);
        return false;
    }
    if (a->timelines.empty() && !a->hasEventTimeline)
    {
        g_pMainConsole->Output("WARNING: Animation \"%s\" has no timelines\n", animation);
        return false;
    }
    if (!a->hasEventTimeline)
    {
        g_pMainConsole->Output("WARNING: Could not find any events in animation \"%s\"\n", animation);
        return false;
    }
    const double fps = FramesPerSecond(nullptr);
    // Key times become frame numbers, so an event at 0.5 seconds at 30 frames per second is frame
    // 15. Frames are appended, so the caller has to pass an empty vector for the emptiness test
    // below to mean that the name was not found.
    for (const SkelEvent& e : a->events)
        if (data.events[static_cast<size_t>(e.data)].name == event)
            frames.push_back(fps * e.time);
    if (frames.empty())
    {
        g_pMainConsole->Output("WARNING: Could not find event with name \"%s\" in animation \"%s\"\n", event,
                               animation);
        return false;
    }
    return true;
}

// Events keyed in (from, to]; a looping track passes its keys again on
// every lap. Steps backwards pass no event.
void CSkeletonInstance::FireEvents(int32_t track, const SkelAnimation& animation, float from, float to,
                                   bool loop) const
{
    if (animation.events.empty() || to <= from)
        return;
    const float d = animation.duration;
    // Without laps the time may run past the end, but keys are taken only up to the duration. A
    // duration of 0 comes here too, as the lap arithmetic would divide by it.
    if (!loop || d <= 0)
    {
        for (const SkelEvent& e : animation.events)
            if (e.time > from && e.time <= std::min(to, d))
                SkeletonInstance_OnAnimationEvent(*this, track, e);
        return;
    }
    // Starts at the lap containing from and shifts the keys by whole laps. With a duration of 2
    // and a step from 1.5 to 2.5, a key at 0.25 fails in lap 0 and fires in the next as 2.25.
    const float lapStart = std::floor(from / d) * d;
    for (float lap = lapStart; lap < to; lap += d)
        for (const SkelEvent& e : animation.events)
            if (lap + e.time > from && lap + e.time <= to)
                SkeletonInstance_OnAnimationEvent(*this, track, e);
}

void CSkeletonInstance::Advance(float seconds)
{
    for (int32_t i = 0; i < trackCount; ++i)
    {
        SkeletonTrack& t = tracks[i];
        if (t.animation == nullptr)
            continue;
        // Kept to give FireEvents the interval just passed. Seconds may be negative; the time then
        // goes back and no event fires.
        const float before = t.time;
        t.time += seconds;
        if (t.previous != nullptr)
        {
            t.previousTime += seconds;
            t.mixTime += seconds;
            // Once the mix is over the old animation is let go, and Apply uses the new one alone.
            if (t.mixTime >= t.mixDuration)
                t.previous = nullptr;
        }
        FireEvents(i, *t.animation, before, t.time, t.loop);
    }
}

void CSkeletonInstance::Apply()
{
    // Starts from the setup pose because an animation sets only the bones it has keys for; without
    // this, values from earlier poses would remain. Tracks follow in ascending order, so a higher
    // track is laid over the lower ones.
    skeleton.SetBonesToSetupPose();
    for (int32_t i = 0; i < trackCount; ++i)
    {
        const SkeletonTrack& t = tracks[i];
        if (t.animation == nullptr)
            continue;
        // A crossfade: the old animation fully, then the new one over it
        // by the share of the mix done.
        if (t.previous != nullptr && t.mixDuration > 0)
        {
            skeleton.Apply(*t.previous, t.previousTime, t.previousLoop);
            // 0.1 seconds into a mix of 0.4 gives the new animation a share of 0.25.
            skeleton.Apply(*t.animation, t.time, t.loop, std::min(1.0f, t.mixTime / t.mixDuration));
        }
        else
            skeleton.Apply(*t.animation, t.time, t.loop);
    }
    skeleton.UpdateWorldTransform();
}

void SkeletonInstance_OnAnimationEvent(const CSkeletonInstance& skeleton, int32_t track, const SkelEvent& event)
{
    CInstance* instance = g_pCurrentDrawingInstance;
    // Events need an instance to run on; while none is being drawn they are dropped.
    if (instance == nullptr || event.data < 0 || static_cast<size_t>(event.data) >= skeleton.data.events.size())
        return;
    const SkelEventData& d = skeleton.data.events[static_cast<size_t>(event.data)];
    // The string of the key itself wins over the one in the event's definition.
    const char* text = !event.stringValue.empty() ? event.stringValue.c_str() : d.stringValue.c_str();
    const int32_t map = DsMap_CreateWithPairs(5, "name", 0.0, d.name.c_str(), "track", static_cast<double>(track),
                                              nullptr, "integer", static_cast<double>(event.intValue), nullptr,
                                              "float", static_cast<double>(event.floatValue), nullptr, "string", 0.0,
                                              text);
    // The script finds the map through this global while the event runs. Afterwards the map is
    // destroyed and the global reset, so a script must not keep the map's id.
    g_EventDataMapId = map;
    HookTable<EventPerformer>::Current().performInstanceEvent(instance, instance, EVENT_OTHER,
                                                              EVENT_OTHER_ANIMATION_EVENT);
    if (g_EventDataMapId >= 0)
    {
        // Taken only for the destruction, so the lock is not held here while script code runs.
        DsLock lock;
        g_DsMaps.Destroy(g_EventDataMapId);
    }
    g_EventDataMapId = -1;
}

// While the last step went forwards a lower frame is a wrap past the end;
// while it went backwards a higher frame is a wrap past the start; a drop of
// nearly a whole loop is a forward wrap too.
void CSkeletonInstance::Pose(float f, float x, float y, float xscale, float yscale, float a, CInstance* instance,
                             const CSprite* sprite)
{
    // Mirroring on one axis reverses the sense of a turn; mirroring on both is a half turn and
    // leaves it alone.
    if ((xscale < 0) != (yscale < 0))
        a = -a;
    const bool changed = std::fabs(frame - f) > Math_Epsilon;
    if (!dirty && !changed && skeleton.x == x && skeleton.y == y && skeleton.scaleX == xscale &&
        skeleton.scaleY == yscale && angle == a)
    {
        // Even with nothing to pose, the update event is raised once per call, and the bounds
        // follow in case the script moved bones in it.
        if (instance != nullptr)
        {
            HookTable<EventPerformer>::Current().performInstanceEvent(instance, instance, EVENT_OTHER,
                                                                      EVENT_OTHER_ANIMATION_UPDATE);
            UpdateBounds();
        }
        return;
    }
    if (sprite == nullptr && instance != nullptr)
        sprite = Sprite_Data(instance->m_spriteIndex);
    const float frames = GetAnimationFrames(sprite, 0);
    if (frames > 0)
    {
        float now = Math_WrapF(f, frames);
        float old = Math_WrapF(frame, frames);
        if (dirty || (changed && now != old))
        {
            int32_t dir = 0;
            // A jump of half the loop or more does not tell which way playback went, so the
            // direction becomes 0 and the next step is not taken for a wrap on its account.
            if (std::fabs(now - old) < frames * 0.5f)
                dir = now > old ? 1 : now < old ? -1 : 0;
            // With 60 frames, going forwards from 58 to 2 makes now 62: a step of 4 frames, not
            // -56.
            if (direction > 0 && old > now)
                now += frames;
            // Going backwards from 2 to 58 makes old 62, so the step is -4.
            if (direction < 0 && now > old)
                old += frames;
            // Covers a wrap when no direction is known: from 59.5 to 0 the drop is at least 59, so
            // now becomes 60 and the step is half a frame.
            if (old - now >= frames - 1)
                now += frames;
            // The share of the loop passed, times the duration, gives seconds: 4 of 60 frames in a
            // 2 second animation is about 0.133.
            const float step = (now - old) / frames * (current != nullptr ? current->duration : 0.0f);
            frame = f;
            direction = dir;
            Advance(step);
        }
    }
    else if (dirty)
        Advance(1.0f);
    // Set before Apply, whose transform update uses position and scale. The angle is kept outside
    // the skeleton and is needed only by UpdateBounds.
    skeleton.x = x;
    skeleton.y = y;
    skeleton.scaleX = xscale;
    skeleton.scaleY = yscale;
    Apply();
    angle = a;
    // Cleared before the event, so that a script changing the animation there marks the instance
    // again for the next Pose.
    dirty = 0;
    if (instance != nullptr)
        HookTable<EventPerformer>::Current().performInstanceEvent(instance, instance, EVENT_OTHER,
                                                                  EVENT_OTHER_ANIMATION_UPDATE);
    // Comes after the event, so that bones moved by the script count in the collision polygons.
    UpdateBounds();
}

std::unique_ptr<CSkeletonInstance> CSkeletonInstance::CopyFrom(const CSkeletonInstance& source)
{
    auto copy = std::make_unique<CSkeletonInstance>(source.data);
    if (source.tracks[0].animation != nullptr)
        copy->SetAnimation(source.tracks[0].animation->name.c_str(), true);
    if (source.skinObject != nullptr)
        copy->SetSkin(source.skinObject);
    else
        copy->SetSkinByName(source.skeleton.skin != nullptr ? source.skeleton.skin->name.c_str() : nullptr);
    // Custom attachments have to exist before the slots are set below, since those find what they
    // show by name. Each one needs a region and an atlas with at least one page.
    for (const auto& c : source.custom)
    {
        const SkelAttachment& a = *c->attachment;
        const SkelAtlasRegion& r = *a.region;
        copy->AddCustomAttachment(a.name.c_str(), c->atlas->pages[0].name.c_str(), c->record.texture, a.width,
                                  a.height, r.u, r.v, r.u2, r.v2, a.x, a.y, a.scaleX, a.scaleY, a.rotation, a.color,
                                  false);
    }
    for (size_t i = 0; i < source.data.slots.size(); ++i)
        if (const SkelAttachment* shown = source.skeleton.slots[i].attachment)
            copy->SetAttachment(source.data.slots[i].name.c_str(), shown->name.c_str(), false);
    copy->m_mixes = source.m_mixes;
    copy->drawCollision = source.drawCollision;
    // Makes the Pose below run in full even if frame and placement already match those of the new
    // copy.
    copy->dirty = 1;
    copy->Pose(source.frame, source.skeleton.x, source.skeleton.y, source.skeleton.scaleX, source.skeleton.scaleY,
               source.angle, nullptr);
    // The jump to the source's frame is no sign of playback direction, so the copy's next step
    // starts without one.
    copy->direction = 0;
    copy->dirty = 0;
    return copy;
}

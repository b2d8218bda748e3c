// The animation state of one skeleton: its posed skeleton, tracks that play
// animations in seconds, the mix durations between animations, the
// frame-based posing that turns an image index into kit time, skins,
// attachments (with custom ones cut from sprite frames), slot colours,
// bones, and the bounding polygons that collisions test.
#pragma once

#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/skelkit/SkelBounds.h"
#include "graphics/sprites/skelkit/SkelPose.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDS_Map;
class CInstance;
class CSkeletonSkin;
class CSprite;

struct SkeletonTrack
{
    const SkelAnimation* animation = nullptr;
    bool loop = false;
    float time = 0;        // seconds since the animation started on the track
    float mixDuration = 0; // seconds of mixing from the animation it replaced
    float mixTime = 0;     // seconds mixed so far
    const SkelAnimation* previous = nullptr; // mixed out over mixDuration
    float previousTime = 0;
    bool previousLoop = false;
};

// A region attachment made at run time, with the one-page atlas it cuts.
struct SkeletonCustomAttachment
{
    SkeletonPageTexture record;
    std::unique_ptr<SkelAtlas> atlas;
    std::unique_ptr<SkelAttachment> attachment;
};

class CSkeletonInstance
{
public:
    static constexpr int32_t kMaxTracks = 16;

    explicit CSkeletonInstance(const SkelData& data);
    ~CSkeletonInstance();
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;
    // A copy of the source's animation, skin, custom attachments, shown
    // attachments, mixes and pose.
    static std::unique_ptr<CSkeletonInstance> CopyFrom(const CSkeletonInstance& source);

    // Poses at frame `frame` (image index units); see the .cpp for how
    // frame steps become time steps. With an instance, its animation-update
    // event runs.
    void Pose(float frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance,
              const CSprite* sprite = nullptr);
    // Frames per second of skeleton animation; `sprite` may be null. Track
    // frames and frame counts use whole frames per second.
    static float FramesPerSecond(const CSprite* sprite);
    static float WholeFramesPerSecond();
    float GetAnimationFrames(const CSprite* sprite, int32_t track) const;
    float GetTrackFrame(int32_t track) const;
    void SetTrackFrame(int32_t track, float frame);
    // Goes to the frame at the fraction `position` of the track's animation
    // (its whole part dropped, negative fractions counted from the end).
    void SetTrackPosition(int32_t track, double position);
    // -1 without an animation on the track, else the frame's fraction.
    double GetTrackPosition(int32_t track) const;
    // Null picks the data's first animation (track 0 only). True when the
    // new animation mixes in from the one before it.
    bool SetAnimation(const char* name, bool loop, CInstance* instance = nullptr)
    {
        return SetAnimationOnTrack(name, 0, loop, instance);
    }
    bool SetAnimationOnTrack(const char* name, int32_t track, bool loop, CInstance* instance = nullptr);
    void ClearTrack(int32_t track);
    void SetMix(const char* from, const char* to, float duration);
    float GetMix(const SkelAnimation* from, const SkelAnimation* to) const;
    const char* GetAnimationName(int32_t track) const;
    bool IsFinished(int32_t track) const;
    bool IsLooping(int32_t track) const;
    float GetAnimationDuration(const char* name) const;
    int32_t GetAnimationFrameCount(const char* name) const;
    // Frames of the named event's keys; false (with a console warning)
    // when the animation, its events or the event are missing.
    bool GetEventFrames(const char* animation, const char* event, std::vector<double>& frames) const;
    // Moves every track's time on by `seconds`, reporting the events passed.
    void Advance(float seconds);
    // Keys the tracks' animations onto the setup pose of the bones.
    void Apply();

    // Skins.
    CSkeletonSkin* CreateSkin(const char* name, const std::vector<std::string>& skins) const;
    void SetSkin(CSkeletonSkin* skin);
    void SetSkinByName(const char* name);
    const char* GetSkinName() const;

    // Attachments by slot and attachment name; null clears the slot.
    void SetAttachment(const char* slot, const char* attachment, bool customOnly);
    const char* FindAttachment(const char* slot, const char* attachment, bool customOnly) const;
    const char* GetAttachmentName(const char* slot) const;
    const SkelAttachment* FindCustomAttachment(const char* name) const;
    // Errors and console lines as the script builtins need them.
    void AddCustomAttachment(const char* name, const char* pageName, int32_t texturePage, float width, float height,
                             float u, float v, float u2, float v2, float x, float y, float xscale, float yscale,
                             float rotation, const float colour[4], bool replace);
    void AddCustomAttachmentFromSprite(const char* name, const CSprite& sprite, int32_t frame, float xorigin,
                                       float yorigin, float xscale, float yscale, float rotation, uint32_t colour,
                                       float alpha, bool replace);
    bool RemoveCustomAttachment(const char* name);
    void ReplaceSlotAttachment(const SkelAttachment* old, const SkelAttachment* replacement);

    // Slot colours: BGR integers and alpha.
    uint32_t GetSlotColour(const char* slot) const;
    void SetSlotColour(const char* slot, uint32_t colour);
    float GetSlotAlpha(const char* slot) const;
    void SetSlotAlpha(const char* slot, float alpha);

    // Bone values to and from a ds_map; false when the bone or map is missing.
    bool GetBoneData(const char* bone, int32_t map) const;
    bool SetBoneData(const char* bone, int32_t map);
    bool GetBoneState(const char* bone, int32_t map);
    bool SetBoneState(const char* bone, int32_t map);

    // Bounds and collisions; each test poses first, without an instance.
    void UpdateBounds();
    bool GetBoundingBox(float box[4], float frame, float x, float y, float xscale, float yscale, float angle);
    bool CollisionPoint(float frame, float x, float y, float xscale, float yscale, float angle, float px, float py);
    bool CollisionLine(float frame, float x, float y, float xscale, float yscale, float angle, float x1, float y1,
                       float x2, float y2);
    bool CollisionRectangle(float frame, float x, float y, float xscale, float yscale, float angle, float x1,
                            float y1, float x2, float y2);
    bool CollisionEllipse(float frame, float x, float y, float xscale, float yscale, float angle, const float box[4]);
    bool CollisionSkeleton(float frame, float x, float y, float xscale, float yscale, float angle,
                           CSkeletonInstance& other, float otherFrame, float ox, float oy, float oxscale,
                           float oyscale, float oangle);
    bool CollisionSprite(float frame, float x, float y, float xscale, float yscale, float angle, const CSprite* sprite,
                         const float box[4], int32_t spriteFrame, float sx, float sy, float sxscale, float syscale,
                         float sangle);
    bool GetBoundsBox(float box[4]);
    int32_t GetBoundsCount();
    // The polygon's attachment name and its points (count pairs); false
    // for an index out of range.
    bool GetBoundsPolygon(int32_t index, const char*& name, int32_t& count, const float*& points);

    const SkelData& data;
    SkelSkeleton skeleton;
    SkelBounds bounds;
    SkeletonTrack tracks[kMaxTracks];
    int32_t trackCount = 0;
    const SkelAnimation* current = nullptr;
    CSkeletonSkin* skinObject = nullptr;
    std::vector<std::unique_ptr<SkeletonCustomAttachment>> custom;
    float frame = 0;
    int32_t direction = 0;
    float angle = 0; // negated when the scales mirror
    uint8_t dirty = 1;
    uint8_t drawCollision = 0;

private:
    struct Mix
    {
        const SkelAnimation* from;
        const SkelAnimation* to;
        float duration;
    };
    std::vector<Mix> m_mixes;
    const SkeletonTrack* Track(int32_t track) const;
    int32_t SlotIndex(const char* slot) const;
    CDS_Map* BoneMap(const char* bone, int32_t mapIndex, int32_t& index) const;
    void DropSkinObject();
    void FireEvents(int32_t track, const SkelAnimation& animation, float from, float to, bool loop) const;
    SkeletonCustomAttachment* FindCustom(const char* name) const;
};

// The animation events of a skeleton reach the current drawing instance as
// its animation event, with event_data describing them.
void SkeletonInstance_OnAnimationEvent(const CSkeletonInstance& skeleton, int32_t track, const SkelEvent& event);

// Instance copying takes a copy of the source's skeleton animation.
void Instance_CopySkeleton(CInstance* instance, const CInstance* source);

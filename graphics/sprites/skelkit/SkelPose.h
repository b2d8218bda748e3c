// A posed skeleton of the skeleton kit: local and world transforms of the
// bones (y pointing down) and the slots' colours and attachments.
#pragma once

#include "graphics/sprites/skelkit/SkelData.h"

#include <vector>

struct SkelBone
{
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    // The point in this bone's local space that lies at (wx, wy).
    void WorldToLocal(float wx, float wy, float& lx, float& ly) const;
    // Degrees of the bone's world x and y axes, and their lengths.
    float WorldRotationX() const;
    float WorldRotationY() const;
    float WorldScaleX() const;
    float WorldScaleY() const;
};

struct SkelSlot
{
    float color[4] = {1, 1, 1, 1};
    float dark[3] = {0, 0, 0};
    const SkelAttachment* attachment = nullptr;
};

struct SkelSkeleton
{
    // Sized once from the data; posing never allocates.
    explicit SkelSkeleton(const SkelData& data);
    void SetToSetupPose();
    // Bones and the draw order only: slot colours and attachments stay.
    void SetBonesToSetupPose();
    void SetSkin(const SkelSkin* skin);
    void UpdateWorldTransform();
    // Keys the animation at `time` seconds (wrapped by the duration when
    // looping, else held at the end), moving the pose by the fraction
    // `alpha` towards the keyed values (attachments and draw order switch
    // from half way).
    void Apply(const SkelAnimation& animation, float time, bool loop, float alpha = 1);
    // The attachment's points in world space (x, y pairs; WorldVertexCount
    // of them) on the bone of `slot`.
    void ComputeWorldVertices(int32_t slot, const SkelAttachment& attachment, float* out) const;

    const SkelData& data;
    const SkelSkin* skin = nullptr;
    std::vector<SkelBone> bones;
    std::vector<SkelSlot> slots;
    std::vector<int32_t> drawOrder; // slot indices, back to front
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    float color[4] = {1, 1, 1, 1};
};

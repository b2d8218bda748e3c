// A posed skeleton of the skeleton kit: local and world transforms of the
// bones (y pointing down) and the slots' colours and attachments.
#pragma once

#include "graphics/sprites/skelkit/SkelData.h"

#include <vector>

struct SkelBone
{
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct SkelSlot
{
    float color[4] = {1, 1, 1, 1};
    const SkelAttachment* attachment = nullptr;
};

struct SkelSkeleton
{
    // Sized once from the data; posing never allocates.
    explicit SkelSkeleton(const SkelData& data);
    void SetToSetupPose();
    void SetSkin(const SkelSkin* skin);
    void UpdateWorldTransform();
    // Keys the animation at `time` seconds (wrapped by the duration when
    // looping, else held at the end).
    void Apply(const SkelAnimation& animation, float time, bool loop);

    const SkelData& data;
    const SkelSkin* skin = nullptr;
    std::vector<SkelBone> bones;
    std::vector<SkelSlot> slots;
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
};

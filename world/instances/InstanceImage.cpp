/*
 * Keeps an instance's sprite, mask and transform consistent with its cached state. Setters compare
 * first and return when nothing changes; otherwise they store the value, flag the bounding box as
 * out of date and mark the collision entry dirty. The scale and angle setters share one helper,
 * which also refreshes the identity flag. The getters at the end resolve which sprite counts for
 * frames and for collisions.
 */
#include "world/instances/InstanceImage.h"

#include "graphics/sprites/MaskSprite.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteSequenceReader.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"
#include "world/objects/CollisionTree.h"

#include <cmath>

namespace
{
constexpr uint32_t kIdentityBlend = 0xFFFFFF;

void SetShapeField(CInstance* instance, float& field, float value)
{
    if (value == field)
        return;
    field = value;
    // Runs after the store, because the flag is worked out from the fields themselves.
    Instance_UpdateIdentityTransformFlag(instance);
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    Instance_MarkCollisionDirty(instance);
}

// A sprite played by a sequence shows the frame under the instance's head:
// the head goes back to where the sequence's first frame starts.
void RestartSpriteSequence(CInstance* instance)
{
    const CSprite* sprite = Sprite_Data(instance->m_spriteIndex);
    if (sprite == nullptr || sprite->sequence == nullptr)
        return;
    const float start = HookTable<SpriteSequenceReader>::Current().firstFrameKeyStart(sprite->sequence);
    // A negative start leaves the head where it is.
    if (start >= 0.0f)
        instance->m_sequenceHeadPosition = start;
}
} // namespace

void Instance_SetImageAngle(CInstance* instance, float angle)
{
    SetShapeField(instance, instance->m_imageAngle, angle);
}

void Instance_SetImageXScale(CInstance* instance, float xscale)
{
    SetShapeField(instance, instance->m_imageXScale, xscale);
}

void Instance_SetImageYScale(CInstance* instance, float yscale)
{
    SetShapeField(instance, instance->m_imageYScale, yscale);
}

void Instance_UpdateIdentityTransformFlag(CInstance* instance)
{
    // The comparisons are exact, so an angle of 360 does not count as identity. Blend and alpha
    // take part as well, so code that writes them directly has to call this for the flag to stay
    // right.
    const bool identity = instance->m_imageXScale == 1.0f && instance->m_imageYScale == 1.0f &&
                          instance->m_imageAngle == 0.0f && instance->m_imageBlend == kIdentityBlend &&
                          instance->m_imageAlpha == 1.0f;
    if (identity)
        instance->m_instanceFlags |= INSTANCE_IDENTITY_TRANSFORM;
    else
        instance->m_instanceFlags &= ~INSTANCE_IDENTITY_TRANSFORM;
}

void Instance_SetSpriteIndex(CInstance* instance, int32_t sprite)
{
    if (sprite == instance->m_spriteIndex)
        return;
    instance->m_lastFrameCount = -1.0f;
    instance->m_spriteIndex = sprite;
    // A new sprite starts a fresh skeleton animation, even when it is the
    // skeleton the instance showed before.
    instance->ReleaseSkeletonAnimation();
    const MaskSprite* data = MaskSprite_Find(sprite);
    if (data != nullptr)
        instance->GetSkeletonAnimation();
    const int32_t frames = data != nullptr ? data->frameCount : 0;
    // With 4 frames an index of 3.9 truncates to 3 and is kept, while 4.0 starts over at 0. A
    // missing sprite has 0 frames, so an index of 0 or more is reset too.
    if (std::trunc(instance->m_imageIndex) >= static_cast<float>(frames)) {
        instance->m_imageIndex = 0.0f;
        RestartSpriteSequence(instance);
    }
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    Instance_MarkCollisionDirty(instance);
}

void Instance_SetMaskIndex(CInstance* instance, int32_t mask)
{
    if (mask == instance->m_maskIndex)
        return;
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    instance->m_maskIndex = mask;
    Instance_MarkCollisionDirty(instance);
}

float Instance_GetImageNumber(CInstance* instance)
{
    const MaskSprite* data = MaskSprite_Find(instance->m_spriteIndex);
    if (data == nullptr)
        return 0.0f;
    if (data->kind != SPRITE_KIND_SKELETON)
        return static_cast<float>(data->frameCount);
    // A skeleton sprite's frames are those of the animation it plays.
    const CSkeletonInstance* skeleton = instance->GetSkeletonAnimation();
    return skeleton != nullptr ? skeleton->GetAnimationFrames(Sprite_Data(instance->m_spriteIndex), 0) : 0.0f;
}

int32_t Instance_MaskSpriteIndex(const CInstance* instance)
{
    // A negative mask means none is set; 0 is a valid sprite index and wins over the instance's
    // own sprite.
    return instance->m_maskIndex >= 0 ? instance->m_maskIndex : instance->m_spriteIndex;
}

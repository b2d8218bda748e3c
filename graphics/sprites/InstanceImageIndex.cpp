#include "graphics/sprites/InstanceImageIndex.h"

#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"

namespace
{
// When the skeleton's animation has changed length since the last read, the
// frame keeps its place in the animation: image_index and the skeleton's
// frame scale by the new count over the old.
void FollowAnimationLength(CInstance* instance)
{
    if (instance->m_pSkeleton == nullptr)
        return;
    CSkeletonInstance* skeleton = instance->GetSkeletonAnimation();
    const CSprite* sprite = Sprite_Data(instance->m_spriteIndex);
    if (skeleton == nullptr || sprite == nullptr)
        return;
    const float frames = skeleton->GetAnimationFrames(sprite, 0);
    if (frames <= 0.0f)
        return;
    const float last = instance->m_lastFrameCount;
    if (last > 0.0f && last != frames) {
        const float scale = frames / last;
        instance->m_imageIndex *= scale;
        skeleton->frame *= scale;
    }
    instance->m_lastFrameCount = frames;
}
} // namespace

float Instance_GetImageIndex(ZqObjectBase* object)
{
    if (object == nullptr || object->m_objectKind != OBJECT_KIND_INSTANCE)
        return 0.0f;
    auto* instance = static_cast<CInstance*>(object);
    FollowAnimationLength(instance);
    return instance->m_imageIndex;
}

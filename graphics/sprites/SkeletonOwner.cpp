// The skeleton animation that an instance of a skeleton sprite owns.
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"

// The state is made on the first request and returned again until the sprite's skeleton data
// changes; null for an instance whose sprite is not a skeleton.
CSkeletonInstance* CInstance::GetSkeletonAnimation()
{
    const CSprite* sprite = Sprite_Data(m_spriteIndex);
    const SkelData* data = sprite != nullptr && sprite->kind == SPRITE_KIND_SKELETON && sprite->skeleton != nullptr
                               ? sprite->skeleton->data.get()
                               : nullptr;
    // Data is null for a plain sprite, so a state left from an earlier skeleton sprite goes here
    // too.
    if (m_pSkeleton != nullptr && &m_pSkeleton->data != data)
        ReleaseSkeletonAnimation();
    if (m_pSkeleton == nullptr && data != nullptr)
        m_pSkeleton = new CSkeletonInstance(*data);
    return m_pSkeleton;
}

void CInstance::ReleaseSkeletonAnimation()
{
    delete m_pSkeleton;
    m_pSkeleton = nullptr;
}

void Instance_CopySkeleton(CInstance* instance, const CInstance* source)
{
    instance->ReleaseSkeletonAnimation();
    // The raw pointer takes over the copy, and ReleaseSkeletonAnimation deletes it.
    if (source->m_pSkeleton != nullptr)
        instance->m_pSkeleton = CSkeletonInstance::CopyFrom(*source->m_pSkeleton).release();
}

/*
 * Keeps a script-made skin alive while it is in use: the first use adds it to the collector's
 * roots and dropping the last removes it.
 */
#include "graphics/sprites/SkeletonSkin.h"

#include "runtime/objects/GCObjectContainer.h"

CSkeletonSkin::CSkeletonSkin(std::unique_ptr<SkelSkin> s) : ZqObjectBase(0, VALUE_UNSET), skin(std::move(s))
{
    m_objectKind = OBJECT_KIND_SKELETON_SKIN;
}

void CSkeletonSkin::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // The object is gone after this.
    delete this;
}

void CSkeletonSkin::DetachWeakRefs()
{
    ZqObjectBase::DetachWeakRefs();
    if (owned)
        skin.reset();
}

void CSkeletonSkin::AddUse()
{
    if (useCount++ == 0)
        GC_AddToRootContainer(this);
}

void CSkeletonSkin::DropUse()
{
    if (--useCount == 0)
        GC_RemoveFromRootContainer(this);
}

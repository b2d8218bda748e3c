#include "graphics/sprites/SpriteGCProxy.h"

#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "runtime/Object/GCObjectContainer.h"

Sprite_GCProxy::Sprite_GCProxy(CSprite* sprite) : ZqObjectBase(0, VALUE_UNSET), m_pSprite(sprite)
{
    m_objectKind = OBJECT_KIND_CONTAINER;
    GC_AddToRootContainer(this);
}

bool Sprite_GCProxy::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    if (m_pSprite != nullptr && m_pSprite->nineSlice != nullptr)
        ZqObjectBase::AddToMarkStack(m_pSprite->nineSlice, this, false);
    return true;
}

void Sprite_GCProxy::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    delete this;
}

void Sprite_GCProxy::Release()
{
    m_pSprite = nullptr;
    GC_RemoveFromRootContainer(this);
}

/*
 * Once the base class marks the proxy, the sprite's nine-slice object goes on the mark stack too;
 * Release clears the sprite pointer, so later marking skips it.
 */
#include "graphics/sprites/SpriteGCProxy.h"

#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"

Sprite_GCProxy::Sprite_GCProxy(CSprite* sprite) : m_pSprite(sprite) {}

bool Sprite_GCProxy::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    if (m_pSprite != nullptr && m_pSprite->nineSlice != nullptr)
        ZqObjectBase::AddToMarkStack(m_pSprite->nineSlice, this, false);
    return true;
}

void Sprite_GCProxy::Release()
{
    m_pSprite = nullptr;
    LeaveRoots();
}

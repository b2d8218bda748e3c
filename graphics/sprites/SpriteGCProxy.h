// Keeps a sprite's nine-slice object alive for the collector: the proxy
// sits in the root container while the sprite holds the object, and marks
// the object the sprite currently holds.
#pragma once

#include "runtime/objects/GCRootProxy.h"

class CSprite;

class Sprite_GCProxy : public GCRootProxy
{
public:
    explicit Sprite_GCProxy(CSprite* sprite);

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    // Lets go of the sprite and leaves the root container; the collector
    // reclaims the proxy.
    void Release();

    CSprite* m_pSprite;
};

// Vector frames are read and drawn by the vector sprite reader and renderer,
// which are not built yet: a blob is accepted without keeping any of it, and
// vector sprites draw nothing.
#include "graphics/sprites/Sprite.h"

bool CSprite::LoadVectorBlob(const uint8_t* blob, uint32_t length, int32_t, int32_t)
{
    return blob != nullptr && length > 0;
}

void CSprite::DrawVector(int32_t, float, float, float, float, float, float, float, uint32_t, float) const {}

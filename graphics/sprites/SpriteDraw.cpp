// Sprite drawing is not built yet: these entry points draw nothing.
#include "graphics/sprites/Sprite.h"

void CSprite::Draw(float, float, float, float, float, float, uint32_t, float) const {}

void CSprite::DrawGeneral(int32_t, float, float, float, float, float, float, float, float, float, uint32_t, uint32_t,
                          uint32_t, uint32_t, float) const
{
}

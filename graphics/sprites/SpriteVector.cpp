// Vector frames are drawn by the vector sprite renderer, which is not built
// yet: vector sprites draw nothing.
#include "graphics/sprites/Sprite.h"

void CSprite::DrawVector(int32_t, float, float, float, float, float, float, float, uint32_t, float) const {}

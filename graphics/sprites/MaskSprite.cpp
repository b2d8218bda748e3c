/*
 * Forwards sprite lookups to one replaceable source, which is held by pointer and never deleted
 * here.
 */
#include "graphics/sprites/MaskSprite.h"

namespace
{
IMaskSpriteSource* g_pSource = nullptr;
} // namespace

void MaskSprite_SetSource(IMaskSpriteSource* source)
{
    g_pSource = source;
}

IMaskSpriteSource* MaskSprite_Source()
{
    return g_pSource;
}

const MaskSprite* MaskSprite_Find(int32_t sprite)
{
    // Negative indices are answered with null without asking the source.
    return g_pSource != nullptr && sprite >= 0 ? g_pSource->Find(sprite) : nullptr;
}

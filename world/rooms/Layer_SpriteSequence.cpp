/*
 * Supplies the default hook, which declines and leaves index and head untouched.
 */
#include "world/rooms/Layer_SpriteSequence.h"

bool LayerSpriteSequence_NoHead(const CSprite*, float*, float*)
{
    return false;
}

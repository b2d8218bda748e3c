// The sprite that a sequence of its own plays takes an image index as a
// position in its frames track. The sequences live in a layer above the
// world; until they install theirs, an index is kept as given.
#pragma once

#include "base/support/HookTable.h"

class CSprite;

bool LayerSpriteSequence_NoHead(const CSprite* sprite, float* index, float* head);

struct LayerSpriteSequence
{
    // When the sprite's sequence starts with a frames track that has
    // keyframes: wraps *index by their count and sets *head to that far into
    // keyframe floor(*index); false, nothing changed, otherwise.
    bool (*headAtIndex)(const CSprite* sprite, float* index, float* head) = LayerSpriteSequence_NoHead;
};

// The sprite resource builtins: queries of a sprite's size, origin, box and
// playback, origin and playback changes, deletion, and making its pages
// resident or flushing them.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <cstdint>
#include <span>

// Flags every instance of the current room that shows the sprite (active
// ones first) for a new bounding box and moves it onto the collision tree's
// dirty list; called whenever the sprite's origin, box or frames change.
void Sprite_MarkInstancesDirty(int32_t sprite);

std::span<const DrawingBuiltin> Builtins_SpriteResourceTable();

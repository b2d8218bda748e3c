// The layer, tile and tilemap builtins, in groups by what they work on;
// Layers_RegisterBuiltins adds them, and the layer-sequence group, in their
// fixed order.
#pragma once

#include "world/rooms/Layer_BuiltinArgs.h"

#include <cstdint>

// Layer lookup, life, properties, elements, target room and forced depth.
const LayerBuiltinRow* Layer_GeneralBuiltins(int32_t* count);
// Tile data words, tilemaps and drawing them on demand.
const LayerBuiltinRow* Layer_TilemapBuiltins(int32_t* count);
// Background, sprite and tile elements and the instances of a layer.
const LayerBuiltinRow* Layer_ElementBuiltins(int32_t* count);

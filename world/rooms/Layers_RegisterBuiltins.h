// Registration of the 184 layer, tile, tilemap and layer-sequence builtins
// in their fixed order (their builtin table indices follow from it).
#pragma once

#include "world/rooms/Layer_BuiltinArgs.h"

#include <cstdint>

// One group of rows; count receives the number of rows.
using LayerBuiltinGroup = const LayerBuiltinRow* (*)(int32_t* count);

// sequenceRows: the layer-sequence and tileset rows, which the animation
// layer implements.
void Layers_RegisterBuiltins(LayerBuiltinGroup sequenceRows);
// The registered names in order (tests).
const char* const* Layers_BuiltinOrder(int32_t* count);

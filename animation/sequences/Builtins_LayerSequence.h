// The layer-sequence builtin group: sequence elements on layers and tileset
// queries, registered among the layer builtins.
#pragma once

#include "world/rooms/Layer_BuiltinArgs.h"

#include <cstdint>

const LayerBuiltinRow* Layer_SequenceBuiltins(int32_t* count);

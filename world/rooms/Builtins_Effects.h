// The effect builtins (fx_*) and the layer effect builtins (layer_*_fx),
// registered by the resource group in its order. A layer argument is a
// layer name (a string) or id in the room layer builtins act on; a missing
// layer makes them do nothing.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_EffectTable();

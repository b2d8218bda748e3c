// The timeline, sequence and animation curve builtins, in registration
// order. The track, keyframe and keyframe-data constructors are bound to the
// do-nothing builtin until they exist, so that the registration groups keep
// each builtin at its index.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_SequenceTable();

// The timeline, sequence and animation curve builtins, in registration
// order. The sequence and curve rows are bound to the do-nothing builtin
// until their script views exist, so that the registration groups keep
// each builtin at its index.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_SequenceTable();

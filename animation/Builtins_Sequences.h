// The timeline, sequence and animation curve builtins, in registration
// order.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_SequenceTable();

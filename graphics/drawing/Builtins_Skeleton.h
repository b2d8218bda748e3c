// The skeleton animation, skin, attachment, bone, slot and skeleton drawing builtins.
// Until that module is built every row is bound to the do-nothing builtin, so
// that the registration groups keep each builtin at its index.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_SkeletonTable();

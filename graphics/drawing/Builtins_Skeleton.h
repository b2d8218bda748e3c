// The skeleton animation, skin, attachment, bone, slot and skeleton drawing
// builtins, in the order of their registration group.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_SkeletonTable();

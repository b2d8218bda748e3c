// The display and window builtins: refresh rate, desktop size, timing
// method, sleep margin, display reset, the screen-space mouse, and the main
// window's size, place, caption, colour, cursor, frame and fullscreen mode.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_DisplayTable();

// The room builtins of the resource group: room definitions made, copied,
// read and changed through the room table; a missing room makes the setters
// do nothing.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_RoomTable();

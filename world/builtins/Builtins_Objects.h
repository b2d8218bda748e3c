// The object builtins of the resource group: objects made, deleted, read
// and changed through the object table; the setters do nothing for a
// missing object.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_ObjectTable();

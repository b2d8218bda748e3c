// The script builtins of the resource group: calling a builtin or a script
// by number with the remaining arguments or with the elements of an array,
// and the existence and names of scripts.
#pragma once

#include "graphics/drawing/DrawingBuiltin.h"

#include <span>

std::span<const DrawingBuiltin> Builtins_ScriptTable();

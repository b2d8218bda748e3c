// The shape, primitive-builder, draw-state and colour builtins. The
// "Graphic.." group registers them in its fixed order; this table gives each
// name its function and argument count ("colour" and "color" spellings are
// one function listed twice).
#pragma once

#include "runner/Code/Code_Function.h"

#include <cstdint>
#include <span>

struct DrawingBuiltin
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

std::span<const DrawingBuiltin> Builtins_PrimitiveTable();

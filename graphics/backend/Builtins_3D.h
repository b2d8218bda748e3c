// The tables of the "3D.." builtin group: matrices, the matrix stack, GPU
// state, lights and the two flushes. Builtins_Register3D registers them in
// the group's fixed order.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/registry/Code_Function.h"

#include <cstdint>
#include <span>

struct Builtin3DRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount; // -1: any number
};

std::span<const Builtin3DRow> Builtins_MatrixTable();
std::span<const Builtin3DRow> Builtins_MatrixStackTable();
std::span<const Builtin3DRow> Builtins_GpuStateTable();
std::span<const Builtin3DRow> Builtins_LightTable();
std::span<const Builtin3DRow> Builtins_FlushTable();

// Top index 0 and slot 0 the identity.
void MatrixStack_Clear();

// result := a new array of the n numbers (at most 16 floats).
void Builtin_ResultReals(RValue& result, const float* values, int n);

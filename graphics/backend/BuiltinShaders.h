// The back end's own shaders for the built-in vertex formats 16, 24 and 36,
// their input layouts, and the input layouts of custom formats drawn with
// them.
#pragma once

#include "host/gpu/GpuObjects.h"

#include <cstdint>

struct VertexFormat;

enum BuiltinShader : int
{
    BUILTIN_SHADER_16 = 0,
    BUILTIN_SHADER_24 = 1,
    BUILTIN_SHADER_36_UNLIT = 2,
    BUILTIN_SHADER_36_LIT = 3,
    BUILTIN_SHADER_COUNT = 4,
};

void Graphics_CreateBuiltinShaders();
void Builtin_ReleaseShaders();
GpuVertexShader* Builtin_VertexShader(int shader);
GpuPixelShader* Builtin_PixelShader(int shader);
// The layout of a built-in format (16, 24 or 36), or null.
GpuInputLayout* Builtin_InputLayout(uint32_t formatId);
// A custom format's layout for one of the built-in vertex shaders, made on
// first use and kept in that shader's cache.
GpuInputLayout* InputLayout_GetOrCreate(int shader, const VertexFormat& format);

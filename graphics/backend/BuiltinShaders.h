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

// The optional terms of a built-in shader, as bits of its variant: the
// vertex stage has the fog term only, the pixel stage both.
enum PixelTerms : int
{
    PIXEL_TERM_FOG = 1,
    PIXEL_TERM_ALPHA_TEST = 2,
    PIXEL_TERMS_COUNT = 4,
    VERTEX_TERMS_COUNT = 2,
};

// Frees the built-in objects of the device; each shader and layout is made
// again (on a new device too) when a draw first asks for it.
void Builtin_ReleaseShaders();
// The variants with the terms (PixelTerms bits) the states in force need;
// the vertex stage ignores the bits it has no term for. The two stages of
// one terms value go together: their in-between values differ by variant.
GpuVertexShader* Builtin_VertexShader(int shader, int terms);
GpuPixelShader* Builtin_PixelShader(int shader, int terms);
// The layout of a built-in format (16, 24 or 36), or null.
GpuInputLayout* Builtin_InputLayout(uint32_t formatId);
// A custom format's layout for one of the built-in vertex shaders, made on
// first use and kept in that shader's cache.
GpuInputLayout* InputLayout_GetOrCreate(int shader, const VertexFormat& format);

// Shader compilation, the check of constant-buffer layouts against the
// shader's tables, and the linking of vertex and pixel shader pairs.
#pragma once

#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuObjects.h"

#include <string>

// Compiles the GLSL of `code` into the shader, checks its uniform blocks
// against the tables and records its bindings (and, for vertex shaders, its
// inputs). GPU_E_INVALIDARG with `error` set on any failure.
GpuResult GpuShader_Compile(GpuShader& shader, const GpuShaderCode& code, std::string& error);

// Links a pair and binds its blocks and textures to their slots.
bool GpuShader_LinkProgram(const GpuShader& vs, const GpuShader& ps, GpuProgram& program, std::string& error);

// Uniform-block binding points: vertex slots first, then pixel slots.
inline GLuint GpuShader_BlockBinding(GLenum stage, uint32_t slot)
{
    return stage == GL_VERTEX_SHADER ? slot : GPU_MAX_CONSTANT_BUFFER_SLOTS + slot;
}

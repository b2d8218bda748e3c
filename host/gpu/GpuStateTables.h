// Translation of the GPU layer's state enumerations into OpenGL enums.
// Values outside an enumeration map to GPU_GL_INVALID so callers can refuse
// them (0 is GL_ZERO, a valid answer).
#pragma once

#include "host/gpu/GpuTypes.h"

#include <epoxy/gl.h>

constexpr GLenum GPU_GL_INVALID = 0xFFFFFFFFu;

GLenum GpuBlend_GL(GpuBlend blend);
GLenum GpuBlendOp_GL(GpuBlendOp op);
GLenum GpuComparison_GL(GpuComparison func);
GLenum GpuStencilOp_GL(GpuStencilOp op);
GLenum GpuTopology_GL(GpuTopology topology);
GLenum GpuAddress_GL(GpuAddress address);

struct GpuGLFilter
{
    GLenum minFilter;
    GLenum magFilter;
    bool anisotropic;
};
GpuGLFilter GpuFilter_GL(uint32_t filter);

// Texture and vertex-attribute formats of the GPU layer in OpenGL terms.
#pragma once

#include "host/gpu/GpuTypes.h"

#include <epoxy/gl.h>

struct GpuGLFormat
{
    GLenum internalFormat; // 0: the format cannot be a texture
    GLenum format;
    GLenum type;
    uint32_t bytesPerTexel; // bytes per 4 x 4 block for compressed formats
    bool compressed;
    bool depthStencil;
};

const GpuGLFormat& GpuFormat_GL(GpuFormat format);

// Bytes of one row of `width` texels (block rows for compressed formats).
uint32_t GpuFormat_RowBytes(GpuFormat format, uint32_t width);

struct GpuGLAttribute
{
    GLint components; // 0: not a vertex format
    GLenum type;
    GLboolean normalized;
    bool integer;
};

const GpuGLAttribute& GpuFormat_Attribute(GpuFormat format);

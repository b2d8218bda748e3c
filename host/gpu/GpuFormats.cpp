/*
 * Translates the layer's format enum into the values OpenGL takes for texture transfers and for
 * vertex attributes. Both lookups are switches that return references to constants with static
 * storage, so a caller may hold on to the result. A format without an entry yields a zeroed
 * descriptor instead of an error, so callers have to test internalFormat or components for 0. Row
 * sizes come from the same texture table, which keeps uploads and size arithmetic in agreement.
 */
#include "host/gpu/GpuFormats.h"

namespace
{
constexpr GLenum GL_DXT1_RGBA = 0x83F1;
constexpr GLenum GL_DXT3_RGBA = 0x83F2;
constexpr GLenum GL_DXT5_RGBA = 0x83F3;

const GpuGLFormat kUnknown{0, 0, 0, 0, false, false};
} // namespace

const GpuGLFormat& GpuFormat_GL(GpuFormat format)
{
    static const GpuGLFormat rgba8{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, false};
    // Stored just like rgba8; only the order in client memory differs, and OpenGL swaps red and
    // blue during the transfer.
    static const GpuGLFormat bgra8{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false, false};
    // An integer texture needs the _INTEGER transfer format, as OpenGL rejects plain GL_RGBA for
    // it.
    static const GpuGLFormat rgba8ui{GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 4, false, false};
    // Blue in the low nibble up to alpha in the high one.
    static const GpuGLFormat bgra4{GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, false, false};
    static const GpuGLFormat r16f{GL_R16F, GL_RED, GL_HALF_FLOAT, 2, false, false};
    static const GpuGLFormat r32f{GL_R32F, GL_RED, GL_FLOAT, 4, false, false};
    static const GpuGLFormat r8{GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, false};
    static const GpuGLFormat rg8{GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, false, false};
    static const GpuGLFormat rgba16f{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, false, false};
    static const GpuGLFormat rgba32f{GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, false, false};
    static const GpuGLFormat d24s8{GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, false, true};
    static const GpuGLFormat bc1{GL_DXT1_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 8, true, false};
    static const GpuGLFormat bc2{GL_DXT3_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 16, true, false};
    static const GpuGLFormat bc3{GL_DXT5_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 16, true, false};
    switch (format)
    {
    case GpuFormat::R8G8B8A8_UNorm: return rgba8;
    case GpuFormat::B8G8R8A8_UNorm: return bgra8;
    case GpuFormat::R8G8B8A8_UInt: return rgba8ui;
    case GpuFormat::B4G4R4A4_UNorm: return bgra4;
    case GpuFormat::R16_Float: return r16f;
    case GpuFormat::R32_Float: return r32f;
    case GpuFormat::R8_UNorm: return r8;
    case GpuFormat::R8G8_UNorm: return rg8;
    case GpuFormat::R16G16B16A16_Float: return rgba16f;
    case GpuFormat::R32G32B32A32_Float: return rgba32f;
    case GpuFormat::D24_UNorm_S8_UInt: return d24s8;
    case GpuFormat::BC1_UNorm: return bc1;
    case GpuFormat::BC2_UNorm: return bc2;
    case GpuFormat::BC3_UNorm: return bc3;
    default: return kUnknown;
    }
}

uint32_t GpuFormat_RowBytes(GpuFormat format, uint32_t width)
{
    const GpuGLFormat& f = GpuFormat_GL(format);
    // Rounds up to whole blocks: a BC1 row 5 texels wide is (5 + 3) / 4 = 2 blocks, or 16 bytes,
    // and a width of 1 still takes a full block.
    if (f.compressed)
        return ((width + 3) / 4) * f.bytesPerTexel;
    // An unknown format has 0 bytes per texel, so its row size is 0.
    return width * f.bytesPerTexel;
}

const GpuGLAttribute& GpuFormat_Attribute(GpuFormat format)
{
    static const GpuGLAttribute none{0, 0, GL_FALSE, false};
    static const GpuGLAttribute f1{1, GL_FLOAT, GL_FALSE, false};
    static const GpuGLAttribute f2{2, GL_FLOAT, GL_FALSE, false};
    static const GpuGLAttribute f3{3, GL_FLOAT, GL_FALSE, false};
    static const GpuGLAttribute f4{4, GL_FLOAT, GL_FALSE, false};
    // Same four bytes as uint4, but normalized: a byte of 255 reaches the shader as 1.0 here and
    // as the integer 255 there.
    static const GpuGLAttribute unorm4{4, GL_UNSIGNED_BYTE, GL_TRUE, false};
    static const GpuGLAttribute uint4{4, GL_UNSIGNED_BYTE, GL_FALSE, true};
    switch (format)
    {
    case GpuFormat::R32_Float: return f1;
    case GpuFormat::R32G32_Float: return f2;
    case GpuFormat::R32G32B32_Float: return f3;
    case GpuFormat::R32G32B32A32_Float: return f4;
    case GpuFormat::R8G8B8A8_UNorm: return unorm4;
    case GpuFormat::R8G8B8A8_UInt: return uint4;
    default: return none;
    }
}

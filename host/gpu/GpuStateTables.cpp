/*
 * Maps blend, depth, stencil, topology, addressing and filter settings to the OpenGL enums that
 * produce the same effect. The functions are pure and hold no state. Those that take an enum class
 * end in GPU_GL_INVALID for a value no case handles, while the filter function decodes bits and
 * gives an answer for any input.
 */
#include "host/gpu/GpuStateTables.h"

GLenum GpuBlend_GL(GpuBlend blend)
{
    switch (blend)
    {
    case GpuBlend::Zero: return GL_ZERO;
    case GpuBlend::One: return GL_ONE;
    case GpuBlend::SrcColor: return GL_SRC_COLOR;
    case GpuBlend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlend::SrcAlpha: return GL_SRC_ALPHA;
    case GpuBlend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlend::DestAlpha: return GL_DST_ALPHA;
    case GpuBlend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case GpuBlend::DestColor: return GL_DST_COLOR;
    case GpuBlend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case GpuBlend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case GpuBlend::BlendFactor: return GL_CONSTANT_COLOR;
    case GpuBlend::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    // Reached by raw values cast to the enum, such as 12 or 13, which lie in the gap before
    // BlendFactor.
    return GPU_GL_INVALID;
}

GLenum GpuBlendOp_GL(GpuBlendOp op)
{
    switch (op)
    {
    case GpuBlendOp::Add: return GL_FUNC_ADD;
    case GpuBlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case GpuBlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case GpuBlendOp::Min: return GL_MIN;
    case GpuBlendOp::Max: return GL_MAX;
    }
    return GPU_GL_INVALID;
}

GLenum GpuComparison_GL(GpuComparison func)
{
    switch (func)
    {
    case GpuComparison::Never: return GL_NEVER;
    case GpuComparison::Less: return GL_LESS;
    case GpuComparison::Equal: return GL_EQUAL;
    case GpuComparison::LessEqual: return GL_LEQUAL;
    case GpuComparison::Greater: return GL_GREATER;
    case GpuComparison::NotEqual: return GL_NOTEQUAL;
    case GpuComparison::GreaterEqual: return GL_GEQUAL;
    case GpuComparison::Always: return GL_ALWAYS;
    }
    return GPU_GL_INVALID;
}

GLenum GpuStencilOp_GL(GpuStencilOp op)
{
    switch (op)
    {
    case GpuStencilOp::Keep: return GL_KEEP;
    case GpuStencilOp::Zero: return GL_ZERO;
    case GpuStencilOp::Replace: return GL_REPLACE;
    // The names cross over here: GL_INCR is the one that clamps, and GL_INCR_WRAP below the one
    // that wraps. In an 8-bit stencil buffer, 255 stays 255 with IncrSat and becomes 0 with Incr.
    case GpuStencilOp::IncrSat: return GL_INCR;
    case GpuStencilOp::DecrSat: return GL_DECR;
    case GpuStencilOp::Invert: return GL_INVERT;
    case GpuStencilOp::Incr: return GL_INCR_WRAP;
    case GpuStencilOp::Decr: return GL_DECR_WRAP;
    }
    return GPU_GL_INVALID;
}

GLenum GpuTopology_GL(GpuTopology topology)
{
    switch (topology)
    {
    case GpuTopology::PointList: return GL_POINTS;
    case GpuTopology::LineList: return GL_LINES;
    case GpuTopology::LineStrip: return GL_LINE_STRIP;
    case GpuTopology::TriangleList: return GL_TRIANGLES;
    case GpuTopology::TriangleStrip: return GL_TRIANGLE_STRIP;
    // Listed so that the switch covers the whole enumeration; it is refused like an unknown value.
    case GpuTopology::Undefined: break;
    }
    return GPU_GL_INVALID;
}

GLenum GpuAddress_GL(GpuAddress address)
{
    switch (address)
    {
    case GpuAddress::Wrap: return GL_REPEAT;
    case GpuAddress::Mirror: return GL_MIRRORED_REPEAT;
    case GpuAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case GpuAddress::Border: return GL_CLAMP_TO_BORDER;
    // Mirrors once around zero and then clamps: -0.25 samples as 0.25, and -3 samples the edge at
    // 1.
    case GpuAddress::MirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
    }
    return GPU_GL_INVALID;
}

GpuGLFilter GpuFilter_GL(uint32_t filter)
{
    // Must be tested first: 0x55 also contains the three linear bits, so the code below would take
    // it for plain trilinear and return anisotropic as false.
    if (filter == GPU_FILTER_ANISOTROPIC)
        return {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true};
    const bool mipLinear = filter & GPU_FILTER_MIP_LINEAR;
    const bool magLinear = filter & GPU_FILTER_MAG_LINEAR;
    const bool minLinear = filter & GPU_FILTER_MIN_LINEAR;
    GLenum minFilter;
    // GL folds the minification and mip choices into one enum. Filter 0x10 gives
    // GL_LINEAR_MIPMAP_NEAREST with GL_NEAREST for magnification; 0x5 gives
    // GL_NEAREST_MIPMAP_LINEAR with GL_LINEAR.
    if (minLinear)
        minFilter = mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    else
        minFilter = mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    return {minFilter, magLinear ? GLenum(GL_LINEAR) : GLenum(GL_NEAREST), false};
}

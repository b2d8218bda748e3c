/*
 * Carries out a Direct3D-style immediate context on OpenGL. Setters keep the bound objects; some
 * pass state to GL at once, while framebuffer, program and vertex attributes are marked dirty and
 * settled by the next draw. A draw runs PrepareDraw, Submit and FinishDraw, in that order. Colour
 * clears of textures are mostly held back on the texture and made when its pixels are needed, so
 * many never reach GL. While m_standing is set, the window's back buffer stands in for one
 * texture, and clears, copies and uploads check for that first. Texture rows run top down and
 * window rows bottom up, so viewport, winding, reads and blits depend on which is bound.
 */
#include "host/gpu/GpuContext.h"

#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFormats.h"
#include "host/gpu/GpuShaders.h"
#include "host/gpu/GpuStateTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// These stand for a state slot with no object bound, so the Apply methods and FinishDraw work from
// a full description either way.
const GpuBlendDesc kDefaultBlend{};
const GpuDepthStencilDesc kDefaultDepthStencil{};
const GpuRasterizerDesc kDefaultRasterizer{};

GpuBox WholeBox(const GpuTexture2D& texture)
{
    return {0, 0, 0, texture.desc.width, texture.desc.height, 1};
}

// The copy takes all of the source and covers all of the destination.
bool CopiesWhole(const GpuTexture2D& dest, uint32_t x, uint32_t y, const GpuTexture2D& source, const GpuBox& box)
{
    return x == 0 && y == 0 && box.left == 0 && box.top == 0 && box.right == source.desc.width &&
           box.bottom == source.desc.height && dest.desc.width == source.desc.width &&
           dest.desc.height == source.desc.height;
}

// The two differ only in channel order, which GL hides: a clear colour is given as red, green,
// blue and alpha whatever the storage order.
bool IsRgba8(GpuFormat format)
{
    return format == GpuFormat::R8G8B8A8_UNorm || format == GpuFormat::B8G8R8A8_UNorm;
}

// A clear colour stored in one format and copied to the other is the colour
// the other stores: the same format, or eight bits a channel in both.
// Whether a colour clear of `dest` gives what a copy of `source` would (a
// depth texture's clear values are no colour).
bool SameTexels(GpuFormat dest, GpuFormat source)
{
    return !GpuFormat_GL(source).depthStencil && (dest == source || (IsRgba8(dest) && IsRgba8(source)));
}
} // namespace

// Needs a current GL context. The two framebuffers are scratch ones, re-attached for each read,
// blit or settled clear, apart from those the device hands out for drawing. Applying the three
// states here puts GL in step with the empty slots before the first draw.
GpuContext::GpuContext(GpuDevice* device) : m_device(device)
{
    glGenFramebuffers(1, &m_readFramebuffer);
    glGenFramebuffers(1, &m_drawFramebuffer);
    ApplyBlend();
    ApplyDepthStencil();
    ApplyRasterizer();
}

// GL's rasteriser discard drops the pixels of draws and clears but not of blits, so CopyTexels
// tests m_discardPixels itself, and ClearHeldColour lifts the discard for clears that still have
// to land.
void GpuContext::SetDiscardPixels(bool on)
{
    if (on)
        LeaveStandIn(); // discarded drawing copies nothing back
    m_discardPixels = on;
    if (on)
        glEnable(GL_RASTERIZER_DISCARD);
    else
        glDisable(GL_RASTERIZER_DISCARD);
}

GpuContext::~GpuContext()
{
    if (m_partFence)
        glDeleteSync(m_partFence);
    glDeleteFramebuffers(1, &m_readFramebuffer);
    glDeleteFramebuffers(1, &m_drawFramebuffer);
}

// A buffer can be mapped once at a time; a second Map before Unmap fails. `out` is emptied first,
// so a failed call leaves no stale pointer in it. Only dynamic buffers are mapped, and only for
// writing.
GpuResult GpuContext::Map(GpuBuffer* buffer, GpuMap type, GpuMapped* out)
{
    *out = {};
    if (!buffer || buffer->mapped)
        return GPU_E_INVALID_CALL;
    GLbitfield access = GL_MAP_WRITE_BIT;
    switch (type)
    {
    case GpuMap::WriteDiscard:
        if (buffer->desc.usage != GpuUsage::Dynamic)
            return GPU_E_INVALIDARG;
        // The old contents are given up whole, so the driver may hand out fresh storage instead of
        // waiting for draws that still read the old one. The caller must therefore rewrite
        // everything it needs.
        access |= GL_MAP_INVALIDATE_BUFFER_BIT;
        break;
    case GpuMap::WriteNoOverwrite:
        if (buffer->desc.usage != GpuUsage::Dynamic)
            return GPU_E_INVALIDARG;
        access |= GL_MAP_UNSYNCHRONIZED_BIT; // the caller promises not to touch bytes in use
        break;
    default:
        return GPU_E_INVALIDARG;
    }
    // The copy target is used because no draw reads from it: mapping here leaves the vertex, index
    // and uniform bindings alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    void* data = glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, buffer->desc.byteWidth, access);
    if (!data)
        return GPU_E_FAIL;
    buffer->mapped = true;
    out->data = data;
    // A buffer has no rows, so both pitches are its full size.
    out->rowPitch = buffer->desc.byteWidth;
    out->depthPitch = buffer->desc.byteWidth;
    return GPU_OK;
}

void GpuContext::Unmap(GpuBuffer* buffer)
{
    if (!buffer || !buffer->mapped)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    buffer->mapped = false;
}

// Hands out the CPU copy without any GL call or wait: a copy into a staging texture has already
// read the pixels back by the time it returns. Other textures cannot be mapped.
GpuResult GpuContext::Map(GpuTexture2D* texture, GpuMap type, GpuMapped* out)
{
    *out = {};
    if (!texture || !texture->IsStaging())
        return GPU_E_INVALIDARG;
    const bool wantsRead = type == GpuMap::Read || type == GpuMap::ReadWrite;
    if (wantsRead && !(texture->desc.cpuAccessFlags & GPU_CPU_ACCESS_READ))
        return GPU_E_INVALIDARG;
    out->data = texture->cpuData.data();
    out->rowPitch = GpuFormat_RowBytes(texture->desc.format, texture->desc.width);
    out->depthPitch = static_cast<uint32_t>(texture->cpuData.size());
    return GPU_OK;
}

// A staging texture's pixels live in its CPU copy, which Map handed out:
// there is nothing to hand back.
void GpuContext::Unmap(GpuTexture2D*) {}

// Dynamic buffers are refused here, as they are written through Map. For the rest, the box's left
// and right are byte offsets, and `data` points at the byte meant for `left`, not at the start of
// the buffer. With left 16 and right 48, 32 bytes go to offset 16.
void GpuContext::UpdateSubresource(GpuBuffer* buffer, const GpuBox* box, const void* data)
{
    if (!buffer || !data || buffer->desc.usage == GpuUsage::Dynamic)
        return;
    const uint32_t left = box ? box->left : 0;
    const uint32_t right = box ? std::min(box->right, buffer->desc.byteWidth) : buffer->desc.byteWidth;
    if (left >= right)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    glBufferSubData(GL_COPY_WRITE_BUFFER, left, right - left, data);
}

void GpuContext::UpdateSubresource(GpuTexture2D* texture, uint32_t mip, const GpuBox* box, const void* data, uint32_t rowPitch)
{
    if (!texture || !data || texture->backBuffer || mip >= texture->desc.mipLevels || texture->desc.sampleCount > 1)
        return;
    // The texture's current pixels are in the window while it stands in, so the texture has to
    // hold them itself before an upload changes part of them.
    if (m_standing && texture == m_standInFor.Get())
        LeaveStandIn();
    // Each level halves the size but never falls below one texel: a 256x4 texture at mip 3 is
    // 32x1, as 4 >> 3 alone would give 0.
    const uint32_t levelWidth = std::max(1u, texture->desc.width >> mip);
    const uint32_t levelHeight = std::max(1u, texture->desc.height >> mip);
    const GpuBox b = box ? *box : GpuBox{0, 0, 0, levelWidth, levelHeight, 1};
    // A box that sticks out of the level is refused whole, not clipped, since clipping would also
    // have to shift the source data.
    if (b.right > levelWidth || b.bottom > levelHeight || b.left >= b.right || b.top >= b.bottom)
        return;
    const GpuGLFormat& f = GpuFormat_GL(texture->desc.format);
    const auto w = static_cast<GLsizei>(b.right - b.left);
    const auto h = static_cast<GLsizei>(b.bottom - b.top);
    if (texture->IsStaging())
    {
        const uint32_t destPitch = GpuFormat_RowBytes(texture->desc.format, texture->desc.width);
        const uint32_t rowBytes = GpuFormat_RowBytes(texture->desc.format, static_cast<uint32_t>(w));
        for (GLsizei row = 0; row < h; ++row)
            std::memcpy(texture->cpuData.data() + (b.top + row) * destPitch + b.left * f.bytesPerTexel,
                        static_cast<const uint8_t*>(data) + row * rowPitch, rowBytes);
        return;
    }
    // The held clear is made first so that texels outside the box show it. The order matters:
    // settling marks the texels as cleared, and the note after it takes that back because the
    // upload changes them.
    SettleClear(texture);
    NoteTexelsWritten(texture);
    // The upload has to bind the texture to the active unit, which PSSetShaderResources leaves at
    // 0. Putting the old binding back keeps the pixel shader's slot 0 as it was.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    if (f.compressed)
    {
        // Compressed data comes in rows of blocks four texels high, and a partly used block row
        // counts in full: 10 rows give (10 + 3) / 4 = 3 block rows of rowPitch bytes.
        const auto size = static_cast<GLsizei>(rowPitch * ((b.bottom - b.top + 3) / 4));
        glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(mip), static_cast<GLint>(b.left), static_cast<GLint>(b.top),
                                  w, h, f.internalFormat, size, data);
    }
    else
    {
        // GL counts the row length in texels, so a pitch of 1024 bytes at 4 bytes a texel becomes
        // 256. Zero means the rows follow each other at the box's width. It is reset afterwards
        // because it is global state that would skew later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPitch ? static_cast<GLint>(rowPitch / f.bytesPerTexel) : 0);
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(mip), static_cast<GLint>(b.left), static_cast<GLint>(b.top), w, h,
                        f.format, f.type, data);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void GpuContext::IASetVertexBuffer(GpuBuffer* buffer, uint32_t stride, uint32_t offset)
{
    // GL stores buffer, stride and offset inside each attribute pointer, so a change of any one of
    // them means setting the pointers again at the next draw.
    if (buffer != m_vertexBuffer.Get() || stride != m_stride || offset != m_offset)
        m_attributesDirty = true;
    m_vertexBuffer.Set(buffer);
    m_stride = stride;
    m_offset = offset;
}

void GpuContext::IASetPrimitiveTopology(GpuTopology topology)
{
    m_topology = topology;
}

void GpuContext::IASetInputLayout(GpuInputLayout* layout)
{
    if (layout != m_layout.Get())
        m_attributesDirty = true;
    m_layout.Set(layout);
}

void GpuContext::VSSetShader(GpuVertexShader* shader)
{
    // GL links both shaders into one program. The lookup waits for PrepareProgram, so changing the
    // vertex and the pixel shader together costs one lookup, not two.
    if (shader != m_vs.Get())
        m_programDirty = true;
    m_vs.Set(shader);
}

void GpuContext::PSSetShader(GpuPixelShader* shader)
{
    if (shader != m_ps.Get())
        m_programDirty = true;
    m_ps.Set(shader);
}

void GpuContext::SetConstantBuffers(GpuRef<GpuBuffer>* slots, GLenum stage, uint32_t first, uint32_t count,
                                    GpuBuffer* const* buffers)
{
    // Slots past the limit are dropped silently. GL has one row of uniform bindings for all
    // stages, so GpuShader_BlockBinding turns stage and slot into the binding point. A null buffer
    // unbinds its slot.
    for (uint32_t i = 0; i < count && first + i < GPU_MAX_CONSTANT_BUFFER_SLOTS; ++i)
    {
        slots[first + i].Set(buffers[i]);
        glBindBufferBase(GL_UNIFORM_BUFFER, GpuShader_BlockBinding(stage, first + i), buffers[i] ? buffers[i]->name : 0);
    }
}

void GpuContext::VSSetConstantBuffers(uint32_t first, uint32_t count, GpuBuffer* const* buffers)
{
    SetConstantBuffers(m_vsBuffers, GL_VERTEX_SHADER, first, count, buffers);
}

void GpuContext::PSSetConstantBuffers(uint32_t first, uint32_t count, GpuBuffer* const* buffers)
{
    SetConstantBuffers(m_psBuffers, GL_FRAGMENT_SHADER, first, count, buffers);
}

void GpuContext::PSSetShaderResources(uint32_t first, uint32_t count, GpuShaderResourceView* const* views)
{
    for (uint32_t i = 0; i < count && first + i < GPU_MAX_TEXTURE_SLOTS; ++i)
    {
        m_views[first + i].Set(views[i]);
        glActiveTexture(GL_TEXTURE0 + first + i);
        glBindTexture(GL_TEXTURE_2D, views[i] ? views[i]->texture->name : 0);
    }
    // UpdateSubresource saves and restores the binding of the active unit, and this keeps that
    // unit at 0 between calls.
    glActiveTexture(GL_TEXTURE0);
}

void GpuContext::PSSetSamplers(uint32_t first, uint32_t count, GpuSamplerState* const* samplers)
{
    for (uint32_t i = 0; i < count && first + i < GPU_MAX_SAMPLER_SLOTS; ++i)
    {
        m_samplers[first + i].Set(samplers[i]);
        // A bound sampler object overrides the texture's own filter and wrap settings; binding 0
        // gives those settings back their effect.
        glBindSampler(first + i, samplers[i] ? samplers[i]->name : 0);
    }
}

void GpuContext::OMSetRenderTargets(uint32_t count, GpuRenderTargetView* const* views, GpuDepthStencilView* depth)
{
    if (m_standInFor)
        BindStandInTargets(count, views);
    else
        for (uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
            m_targets[i].Set(i < count ? views[i] : nullptr);
    m_depth.Set(depth);
    // The framebuffer itself is bound by the next draw or clear that needs it, so target changes
    // with no drawing in between cost no framebuffer switch.
    m_framebufferDirty = true;
}

void GpuContext::OMSetBlendState(GpuBlendState* state, const float factor[4], uint32_t)
{
    m_blend.Set(state);
    // Without a factor, all four channels are 1, which makes blending by the factor leave colours
    // unscaled.
    for (int i = 0; i < 4; ++i)
        m_blendFactor[i] = factor ? factor[i] : 1.0f;
    ApplyBlend();
}

void GpuContext::OMSetDepthStencilState(GpuDepthStencilState* state, uint32_t stencilRef)
{
    m_depthStencil.Set(state);
    // GL takes the reference value together with the compare function, so a new reference alone
    // still means applying the stencil state again.
    m_stencilRef = stencilRef;
    ApplyDepthStencil();
}

void GpuContext::RSSetState(GpuRasterizerState* state)
{
    m_rasterizer.Set(state);
    ApplyRasterizer();
}

void GpuContext::RSSetViewport(const GpuViewport& viewport)
{
    m_viewport = viewport;
    ApplyViewport();
}

void GpuContext::RSSetScissorRect(const GpuRect& rect)
{
    m_scissor = rect;
    ApplyViewport();
}

void GpuContext::BindFramebuffer()
{
    // Must be reset before ApplyViewport is called below, which returns early while the flag is
    // set.
    m_framebufferDirty = false;
    const GpuRenderTargetView* first = FirstTarget();
    if (WindowBound())
    {
        // Framebuffer 0 is the window. Its rows run bottom up, so the viewport and scissor are
        // converted, whereas for a texture the image itself is mirrored through the program's flip
        // value.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_flipped = false;
    }
    else
    {
        const GpuRenderTargetView* colour[GPU_MAX_RENDER_TARGETS];
        for (uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
            colour[i] = m_targets[i].Get();
        glBindFramebuffer(GL_FRAMEBUFFER, m_device->Framebuffer(colour, m_depth.Get()));
        m_flipped = true;
    }
    // The first colour target gives the height, or the depth texture in a depth-only pass.
    // ApplyViewport measures window coordinates from it.
    const GpuTexture2D* sized = first ? first->texture : (m_depth ? m_depth->texture : nullptr);
    m_targetHeight = sized ? sized->desc.height : 0;
    // Both depend on m_flipped and so are redone here: the viewport and scissor for their y, the
    // rasterizer for its winding.
    ApplyViewport();
    ApplyRasterizer();
}

void GpuContext::ApplyViewport()
{
    if (m_framebufferDirty)
        return; // applied when the framebuffer is bound
    const auto x = static_cast<GLint>(m_viewport.topLeftX);
    const auto w = static_cast<GLsizei>(m_viewport.width);
    const auto h = static_cast<GLsizei>(m_viewport.height);
    auto y = static_cast<GLint>(m_viewport.topLeftY);
    // Turns a distance from the top into one from the bottom. On a 720 high window, a viewport at
    // y 100 with height 200 starts at 720 - 100 - 200 = 420. The scissor below is turned the same
    // way.
    if (!m_flipped)
        y = static_cast<GLint>(m_targetHeight) - y - h;
    glViewport(x, y, w, h);
    glDepthRange(m_viewport.minDepth, m_viewport.maxDepth);

    // GL raises an error on a negative size and keeps its old scissor, so an inverted rectangle
    // becomes an empty one that lets no pixel through.
    const GLsizei sw = std::max(0, m_scissor.right - m_scissor.left);
    const GLsizei sh = std::max(0, m_scissor.bottom - m_scissor.top);
    GLint sy = m_scissor.top;
    if (!m_flipped)
        sy = static_cast<GLint>(m_targetHeight) - m_scissor.top - sh;
    glScissor(m_scissor.left, sy, sw, sh);
}

void GpuContext::ApplyRasterizer()
{
    const GpuRasterizerDesc& d = m_rasterizer ? m_rasterizer->desc : kDefaultRasterizer;
    glPolygonMode(GL_FRONT_AND_BACK, d.fillMode == GpuFill::Wireframe ? GL_LINE : GL_FILL);
    if (d.cullMode == GpuCull::None)
        glDisable(GL_CULL_FACE);
    else
    {
        glEnable(GL_CULL_FACE);
        glCullFace(d.cullMode == GpuCull::Front ? GL_FRONT : GL_BACK);
    }
    // Drawing into a texture mirrors y, which turns the winding around.
    const bool clockwise = !d.frontCounterClockwise;
    // With clockwise fronts, the window (m_flipped false) gets GL_CW and a texture GL_CCW. Without
    // the swap, culling would drop the wrong faces when drawing into textures.
    glFrontFace(clockwise != m_flipped ? GL_CW : GL_CCW);
    // The two are opposites: GL clips against near and far unless clamping is on, so clipping off
    // means clamping on.
    if (d.depthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    if (d.scissorEnable)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

void GpuContext::ApplyBlend()
{
    const GpuBlendDesc& d = m_blend ? m_blend->desc : kDefaultBlend;
    const GpuRenderTargetBlendDesc& rt = d.renderTarget;
    if (rt.blendEnable)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFuncSeparate(GpuBlend_GL(rt.srcBlend), GpuBlend_GL(rt.destBlend), GpuBlend_GL(rt.srcBlendAlpha),
                        GpuBlend_GL(rt.destBlendAlpha));
    glBlendEquationSeparate(GpuBlendOp_GL(rt.blendOp), GpuBlendOp_GL(rt.blendOpAlpha));
    glBlendColor(m_blendFactor[0], m_blendFactor[1], m_blendFactor[2], m_blendFactor[3]);
    // Bits 0 to 3 of the mask are red, green, blue and alpha: a mask of 7 writes colour and leaves
    // the stored alpha alone. The mask limits clears too, which is why ClearColourBuffer opens it
    // and then restores it.
    glColorMask(rt.renderTargetWriteMask & 1, (rt.renderTargetWriteMask >> 1) & 1, (rt.renderTargetWriteMask >> 2) & 1,
                (rt.renderTargetWriteMask >> 3) & 1);
    if (d.alphaToCoverageEnable)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
}

void GpuContext::ApplyDepthStencil()
{
    const GpuDepthStencilDesc& d = m_depthStencil ? m_depthStencil->desc : kDefaultDepthStencil;
    if (d.depthEnable)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // With the depth test disabled GL writes no depth, whatever this mask says. FinishDraw relies
    // on that when it decides whether a draw touched the depth texture.
    glDepthMask(d.depthWriteAll ? GL_TRUE : GL_FALSE);
    glDepthFunc(GpuComparison_GL(d.depthFunc));
    if (d.stencilEnable)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    const auto ref = static_cast<GLint>(m_stencilRef & 0xFF);
    glStencilFuncSeparate(GL_FRONT, GpuComparison_GL(d.frontFace.stencilFunc), ref, d.stencilReadMask);
    glStencilFuncSeparate(GL_BACK, GpuComparison_GL(d.backFace.stencilFunc), ref, d.stencilReadMask);
    glStencilOpSeparate(GL_FRONT, GpuStencilOp_GL(d.frontFace.stencilFailOp), GpuStencilOp_GL(d.frontFace.stencilDepthFailOp),
                        GpuStencilOp_GL(d.frontFace.stencilPassOp));
    glStencilOpSeparate(GL_BACK, GpuStencilOp_GL(d.backFace.stencilFailOp), GpuStencilOp_GL(d.backFace.stencilDepthFailOp),
                        GpuStencilOp_GL(d.backFace.stencilPassOp));
    glStencilMask(d.stencilWriteMask);
}

// Picks the linked program for the current shader pair; false when a shader is missing or no
// program came of it, and the draw is then dropped. Run it after the framebuffer is bound, as the
// flip value follows m_flipped.
bool GpuContext::PrepareProgram()
{
    if (m_programDirty)
    {
        m_programDirty = false;
        m_program = m_vs && m_ps ? m_device->Program(m_vs.Get(), m_ps.Get()) : nullptr;
        if (m_program)
            glUseProgram(m_program->name);
        // Attribute locations belong to a program, so a new one needs its pointers set again even
        // with the same buffer and layout.
        m_attributesDirty = true;
    }
    if (!m_program)
        return false;
    const float flip = m_flipped ? -1.0f : 1.0f;
    // Uniform values stay with the program object, so the last value sent is remembered there and
    // not in the context. A program used for the window and textures in turn is updated at each
    // change, and otherwise not at all.
    if (m_program->flip != flip)
    {
        m_program->flip = flip;
        glUniform1f(m_program->flipLocation, flip);
    }
    return true;
}

void GpuContext::BindAttributes(GpuProgram* program)
{
    m_attributesDirty = false;
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer ? m_vertexBuffer->name : 0);
    // m_enabledAttributes has one bit per enabled location. Shifting it down to zero turns off
    // what the last layout enabled and leaves the mask empty for the new one: 0b101 disables
    // locations 0 and 2.
    for (GLuint i = 0; m_enabledAttributes; ++i, m_enabledAttributes >>= 1)
        if (m_enabledAttributes & 1)
            glDisableVertexAttribArray(i);
    if (!m_vertexBuffer || !m_layout)
        return;
    for (const auto& [name, location] : program->attributes)
    {
        // Negative locations are attributes GL does not use, and the mask has room for 32.
        if (location < 0 || location >= 32)
            continue;
        for (const GpuLayoutElement& element : m_layout->elements)
        {
            if (element.name != name)
                continue;
            const GpuGLAttribute& a = GpuFormat_Attribute(element.format);
            // With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer as a byte offset into
            // it, here the start of the vertices plus the element's place in a vertex.
            const auto* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(m_offset + element.offset));
            const auto loc = static_cast<GLuint>(location);
            glEnableVertexAttribArray(loc);
            m_enabledAttributes |= 1u << loc;
            if (a.integer)
                glVertexAttribIPointer(loc, a.components, a.type, static_cast<GLsizei>(m_stride), pointer);
            else
                glVertexAttribPointer(loc, a.components, a.type, a.normalized, static_cast<GLsizei>(m_stride), pointer);
            break;
        }
    }
}

GLenum GpuContext::PrepareDraw(uint32_t count)
{
    const GLenum mode = GpuTopology_GL(m_topology);
    bool anyTarget = m_depth.Get() != nullptr;
    for (const auto& target : m_targets)
        anyTarget = anyTarget || target;
    if (mode == GPU_GL_INVALID || !anyTarget || count == 0 || !m_layout)
        return GPU_GL_INVALID;
    if (m_standing && DrawNeedsStandInTexture())
        LeaveStandIn();
    SettleDrawClears();
    if (!PrepareProgram())
        return GPU_GL_INVALID;
    if (m_attributesDirty)
        BindAttributes(m_program);
    return mode;
}

namespace
{
// The vertices that make whole primitives of `mode`; 0 for strips and fans,
// whose primitives share vertices across any cut.
uint32_t PrimitiveVertices(GLenum mode)
{
    switch (mode) {
    case GL_POINTS: return 1;
    case GL_LINES: return 2;
    case GL_TRIANGLES: return 3;
    default: return 0;
    }
}
} // namespace

// Cuts a long draw into parts of about m_partVertices vertices and hands each over early; 0 turns
// this off. With a limit of 1000, 400 queued and 900 triangle vertices to draw, the first part is
// (1000 - 400) / 3 * 3 = 600, then the count starts anew and the last 300 go in one call.
void GpuContext::Submit(GLenum mode, uint32_t first, uint32_t count, bool indexed)
{
    const uint32_t unit = PrimitiveVertices(mode);
    while (count > 0) {
        uint32_t part = count;
        // The inner min keeps the unsigned subtraction from wrapping if the queue is already past
        // the limit. The outer max takes at least one whole primitive, so the loop moves on even
        // when less than one fits. Strips and fans have unit 0 and go out uncut.
        if (m_partVertices != 0 && unit != 0 && m_queuedVertices + count > m_partVertices)
            part = std::max(unit, (m_partVertices - std::min(m_queuedVertices, m_partVertices)) / unit * unit);
        part = std::min(part, count);
        if (indexed)
            glDrawElements(mode, static_cast<GLsizei>(part), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint16_t)));
        else
            glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(part));
        first += part;
        count -= part;
        m_queuedVertices += part;
        if (m_partVertices != 0 && m_queuedVertices >= m_partVertices)
            HandOverPart();
    }
}

// A part goes over only once the workers are done with the last one: on a
// busy machine, where they lag, the part merges with the next instead of
// queuing up behind, as each part costs every worker a wake-up and a wait
// for the others.
void GpuContext::HandOverPart()
{
    // Reset even if the part is not handed over below, so the next try comes a full part later and
    // not after every small draw.
    m_queuedVertices = 0;
    if (m_partFence) {
        // A timeout of zero only polls the fence and never blocks the drawing thread.
        if (glClientWaitSync(m_partFence, 0, 0) == GL_TIMEOUT_EXPIRED)
            return;
        glDeleteSync(m_partFence);
    }
    m_partFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); // hands the part over
}

void GpuContext::FinishDraw()
{
    // A draw makes the targets' contents unknown, so copies of them can no longer be turned into
    // clears. This is noted even under discard, where it merely gives up a shortcut.
    ++m_drawCount;
    for (const auto& target : m_targets)
        if (target)
            NoteTexelsWritten(target->texture);
    const GpuDepthStencilDesc& d = m_depthStencil ? m_depthStencil->desc : kDefaultDepthStencil;
    // A depth texture stays known as cleared through draws that write neither depth nor stencil,
    // so a repeated clear after them can still be skipped.
    if (m_depth && ((d.depthEnable && d.depthWriteAll) || (d.stencilEnable && d.stencilWriteMask != 0)))
        m_depth->texture->cleared = false;
}

void GpuContext::Draw(uint32_t vertexCount, uint32_t startVertex)
{
    const GLenum mode = PrepareDraw(vertexCount);
    if (mode == GPU_GL_INVALID)
        return;
    Submit(mode, startVertex, vertexCount, false);
    FinishDraw();
}

void GpuContext::DrawIndexed(GpuBuffer* indices, uint32_t indexCount)
{
    // Indices are 16 bits wide, two bytes each, and are read from the start of the buffer.
    if (!indices || !(indices->desc.bindFlags & GPU_BIND_INDEX_BUFFER) || indexCount * 2 > indices->desc.byteWidth)
        return;
    const GLenum mode = PrepareDraw(indexCount);
    if (mode == GPU_GL_INVALID)
        return;
    // The element binding belongs to the one vertex array, which nothing
    // else binds an element buffer into.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->name);
    Submit(mode, 0, indexCount, true);
    FinishDraw();
}

// Clears and blits change the scissor test and the write masks behind the state objects' back;
// this sets them again from the bound states.
void GpuContext::RestoreMasks()
{
    ApplyBlend();
    ApplyDepthStencil();
    ApplyRasterizer();
}

const GpuRenderTargetView* GpuContext::FirstTarget() const
{
    for (const auto& target : m_targets)
        if (target)
            return target.Get();
    return nullptr;
}

bool GpuContext::WindowBound() const
{
    const GpuRenderTargetView* first = FirstTarget();
    return first && first->texture->backBuffer;
}

// A framebuffer draws and clears only where all its attachments reach.
bool GpuContext::BoundSizesAre(const GpuTexture2D& texture) const
{
    const auto same = [&texture](const GpuTexture2D& t) {
        return t.desc.width == texture.desc.width && t.desc.height == texture.desc.height;
    };
    for (const auto& target : m_targets)
        if (target && !same(*target->texture))
            return false;
    return !m_depth || same(*m_depth->texture);
}

// The draw buffer through which the bound framebuffer can clear all of the view, or -1 if it
// cannot. With the window bound, only the first target is really drawn to, so the others give -1.
int GpuContext::BoundDrawBuffer(const GpuRenderTargetView* view) const
{
    if (!BoundSizesAre(*view->texture))
        return -1;
    if (WindowBound())
        return view == FirstTarget() ? 0 : -1;
    for (uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
        if (m_targets[i].Get() == view)
            return static_cast<int>(i);
    return -1;
}

// A clear of a bound target goes through the bound framebuffer. A tiling
// rasteriser ends its scene at every change of framebuffer, so clearing the
// colour and the depth of a target through framebuffers of their own before
// drawing through a third cost two scenes.
void GpuContext::BindForClear(bool bound, const GpuRenderTargetView* colour, const GpuDepthStencilView* depth)
{
    if (bound)
    {
        if (m_framebufferDirty)
            BindFramebuffer();
        return;
    }
    if (colour && colour->texture->backBuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    else
    {
        const GpuRenderTargetView* colours[GPU_MAX_RENDER_TARGETS] = {colour, nullptr, nullptr, nullptr};
        glBindFramebuffer(GL_FRAMEBUFFER, m_device->Framebuffer(colours, depth));
    }
    // The bound framebuffer is now not the one the targets ask for, so the next draw has to bind
    // its own again.
    m_framebufferDirty = true;
}

void GpuContext::ClearRenderTargetView(GpuRenderTargetView* view, const float colour[4])
{
    if (!view)
        return;
    if (m_standing && view->texture == m_standInFor.Get() && m_holdPicture) {
        // All of the texture's pixels are replaced: the window keeps its
        // picture, and the texture needs none of it.
        LeaveStandIn(false);
    } else if (m_standing && view->texture == m_standInFor.Get())
        view = m_window.Get();
    else if (m_standing && view->texture == m_window->texture)
        LeaveStandIn();
    // The back buffer's pixels are the window's after a present: its clear
    // is not held, but where it stands in for the texture (a whole copy of
    // the application surface often replaces the clear). A discarded clear
    // changes nothing.
    if (!m_discardPixels && (!view->texture->backBuffer || m_standing)) {
        HoldClear(view->texture, colour);
        return;
    }
    // Reached by clears of the real window and by discarded ones. A view that is not bound gets a
    // framebuffer of its own, where it is the first attachment; hence -1 becomes draw buffer 0.
    const int drawBuffer = BoundDrawBuffer(view);
    BindForClear(drawBuffer >= 0, view, nullptr);
    ClearColourBuffer(std::max(drawBuffer, 0), view->texture->backBuffer, colour);
    NoteClearMade(view->texture, colour);
}

// A clear made at once replaces what the texture held back; a discarded one
// changes nothing.
void GpuContext::NoteClearMade(GpuTexture2D* texture, const float colour[4])
{
    if (m_discardPixels)
        return;
    // Two records are kept: `cleared` with clearColour is what the texture should show, while
    // texelsCleared with texelColour is what GL has stored. After a clear made at once both agree
    // and nothing is pending.
    texture->clearPending = false;
    texture->cleared = texture->texelsCleared = true;
    std::memcpy(texture->clearColour, colour, sizeof texture->clearColour);
    std::memcpy(texture->texelColour, colour, sizeof texture->texelColour);
}

void GpuContext::NoteTexelsWritten(GpuTexture2D* texture)
{
    texture->cleared = texture->texelsCleared = false;
}

// Takes the held clear off the texture and says whether GL still has to make it. If the stored
// texels already have that colour, as when an untouched texture is cleared to black twice, the
// answer is false. On true the texels count as cleared, so the caller must make the clear.
bool GpuContext::TakeHeldClear(GpuTexture2D* texture)
{
    if (!texture->clearPending)
        return false;
    texture->clearPending = false;
    if (texture->texelsCleared &&
        std::memcmp(texture->texelColour, texture->clearColour, sizeof texture->texelColour) == 0)
        return false;
    texture->texelsCleared = true;
    std::memcpy(texture->texelColour, texture->clearColour, sizeof texture->texelColour);
    return true;
}

void GpuContext::ClearColourBuffer(int drawBuffer, bool window, const float colour[4])
{
    // GL clears obey the scissor and colour mask, and this one has to reach every pixel and
    // channel.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The window takes only the plain clear (a draw buffer clear of it may
    // come before its buffers exist and be lost); it has one draw buffer.
    if (window) {
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    } else
        glClearBufferfv(GL_COLOR, drawBuffer, colour);
    RestoreMasks();
}

// A held clear was asked for while pixels still counted, so it has to land even if discard has
// been turned on since. The discard is lifted just for it.
void GpuContext::ClearHeldColour(int drawBuffer, bool window, const float colour[4])
{
    if (m_discardPixels)
        glDisable(GL_RASTERIZER_DISCARD);
    ClearColourBuffer(drawBuffer, window, colour);
    if (m_discardPixels)
        glEnable(GL_RASTERIZER_DISCARD);
}

// Makes no GL call. A second clear before the texture is used just replaces the colour, and the
// texel record stays as it was because GL's pixels have not changed.
void GpuContext::HoldClear(GpuTexture2D* texture, const float colour[4])
{
    texture->cleared = true;
    texture->clearPending = true;
    std::memcpy(texture->clearColour, colour, sizeof texture->clearColour);
}

// Call this before anything reads a texture's pixels or changes only part of them. It costs
// nothing without a held clear, but otherwise binds another draw framebuffer, so the targets' own
// has to be bound again afterwards.
void GpuContext::SettleClear(GpuTexture2D* texture)
{
    if (!TakeHeldClear(texture))
        return;
    if (texture->backBuffer)
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_drawFramebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture->target, texture->name, 0);
    }
    ClearHeldColour(0, texture->backBuffer, texture->clearColour);
    m_framebufferDirty = true;
}

void GpuContext::SettleDrawClears()
{
    // Sampled textures come first, then targets the bound framebuffer cannot clear in full. Both
    // may switch framebuffers, so they go before the bind below.
    for (const auto& view : m_views)
        if (view)
            SettleClear(view->texture);
    for (const auto& target : m_targets)
        if (target && BoundDrawBuffer(target.Get()) < 0)
            SettleClear(target->texture);
    if (m_framebufferDirty)
        BindFramebuffer();
    // The remaining held clears go through the framebuffer the draw uses, without another switch.
    // Targets settled above have nothing pending any more, so BoundDrawBuffer is not -1 here.
    for (const auto& target : m_targets)
        if (target && TakeHeldClear(target->texture)) {
            ClearHeldColour(BoundDrawBuffer(target.Get()), target->texture->backBuffer, target->texture->clearColour);
        }
}

void GpuContext::ClearDepthStencilView(GpuDepthStencilView* view, uint32_t flags, float depth, uint8_t stencil)
{
    if (!view || !(flags & (GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL)))
        return;
    // A depth texture's `cleared` keeps its clear's depth and stencil in the
    // first two colour slots: clearing it to what it holds already is left
    // out, which spares a software rasteriser a pass over every tile.
    GpuTexture2D* texture = view->texture;
    const float stencilValue = stencil;
    // Each half is compared only if its flag is set: on a texture cleared to depth 1 and stencil
    // 0, a depth-only clear to 1 is skipped, and one to 0.5 is made.
    if (texture->cleared && (!(flags & GPU_CLEAR_DEPTH) || texture->clearColour[0] == depth) &&
        (!(flags & GPU_CLEAR_STENCIL) || texture->clearColour[1] == stencilValue))
        return;
    // With the window bound, its own depth buffer is in use and not the view's texture, so the
    // view then needs a framebuffer of its own.
    BindForClear(view == m_depth.Get() && !WindowBound() && BoundSizesAre(*view->texture), nullptr, view);
    glDisable(GL_SCISSOR_TEST);
    // GL's depth and stencil clears obey the write masks, so a state with depth writes off would
    // otherwise turn the clear into nothing.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const GLint stencilInteger = stencil;
    if ((flags & GPU_CLEAR_DEPTH) && (flags & GPU_CLEAR_STENCIL))
        glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencilInteger);
    else if (flags & GPU_CLEAR_DEPTH)
        glClearBufferfv(GL_DEPTH, 0, &depth);
    else
        glClearBufferiv(GL_STENCIL, 0, &stencilInteger);
    RestoreMasks();
    // Counts as cleared only if both halves were set together. After one half alone the other's
    // value may be unknown, and a discarded clear leaves the old contents in place.
    texture->cleared = !m_discardPixels && (flags & GPU_CLEAR_DEPTH) && (flags & GPU_CLEAR_STENCIL);
    texture->clearColour[0] = depth;
    texture->clearColour[1] = stencilValue;
}

// Returns 0 for the window without binding anything, so callers bind the result themselves.
GLuint GpuContext::ReadFramebuffer(GpuTexture2D* texture)
{
    if (texture->backBuffer)
        return 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture->target, texture->name, 0);
    return m_readFramebuffer;
}

void GpuContext::ReadPixels(GpuTexture2D* source, const GpuBox& box, GpuTexture2D* dest, uint32_t x, uint32_t y)
{
    const GpuGLFormat& f = GpuFormat_GL(dest->desc.format);
    if (f.compressed || f.depthStencil || source->desc.sampleCount > 1)
        return;
    SettleClear(source);
    // Cut to what fits in the destination. The subtraction relies on x and y lying inside it,
    // which CopySubresourceRegion checks.
    const uint32_t w = std::min(box.right - box.left, dest->desc.width - x);
    const uint32_t h = std::min(box.bottom - box.top, dest->desc.height - y);
    const GLuint fb = ReadFramebuffer(source);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
    if (fb == 0)
        glReadBuffer(GL_BACK);
    // Makes GL step by the destination's full width from row to row, so a narrow box lands in its
    // own columns and leaves its neighbours alone.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(dest->desc.width));
    const uint32_t pitch = GpuFormat_RowBytes(dest->desc.format, dest->desc.width);
    uint8_t* out = dest->cpuData.data() + y * pitch + x * f.bytesPerTexel;
    if (fb != 0)
        glReadPixels(static_cast<GLint>(box.left), static_cast<GLint>(box.top), static_cast<GLsizei>(w),
                     static_cast<GLsizei>(h), f.format, f.type, out);
    else
    {
        // The window's rows run bottom up: read each row into place.
        for (uint32_t row = 0; row < h; ++row)
            glReadPixels(static_cast<GLint>(box.left), static_cast<GLint>(source->desc.height - 1 - (box.top + row)),
                         static_cast<GLsizei>(w), 1, f.format, f.type, out + row * pitch);
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    m_framebufferDirty = true;
}

void GpuContext::CopyResource(GpuTexture2D* dest, GpuTexture2D* source)
{
    if (dest && source)
        CopySubresourceRegion(dest, 0, 0, source, nullptr);
}

void GpuContext::CopySubresourceRegion(GpuTexture2D* dest, uint32_t x, uint32_t y, GpuTexture2D* source, const GpuBox* box)
{
    if (!dest || !source || dest == source)
        return;
    GpuBox b = box ? *box : WholeBox(*source);
    // The box is cut to the source first, so a caller's oversized box that covers it all still
    // counts as a whole copy.
    b.right = std::min(b.right, source->desc.width);
    b.bottom = std::min(b.bottom, source->desc.height);
    if (b.left >= b.right || b.top >= b.bottom || x >= dest->desc.width || y >= dest->desc.height)
        return;
    const bool whole = CopiesWhole(*dest, x, y, *source, b);
    if (m_standInFor && source == m_standInFor.Get() && dest == m_window->texture && whole) {
        if (!m_standing) {
            CopyTexels(dest, x, y, source, b, whole);
            if (!m_discardPixels)
                StandIn();
        } else
            SettleClear(dest); // the window holds the texture's pixels, once its clear is made
        return;
    }
    // An upload goes to textures only: the texture takes the window's pixels first.
    if (m_standing && (source == m_standInFor.Get() || dest == m_window->texture ||
                       (dest == m_standInFor.Get() && (source->IsStaging() || m_holdPicture))))
        LeaveStandIn();
    else if (m_standing && dest == m_standInFor.Get())
        dest = m_window->texture;
    CopyTexels(dest, x, y, source, b, whole);
}

void GpuContext::CopyTexels(GpuTexture2D* dest, uint32_t x, uint32_t y, GpuTexture2D* source, const GpuBox& b,
                            bool whole)
{
    // Three ways to copy: out of GL into a staging texture's memory, out of such memory through
    // UpdateSubresource, or between two GL textures. Staging to staging takes the second way and
    // ends as a plain memory copy.
    if (dest->IsStaging() && !source->IsStaging())
    {
        ReadPixels(source, b, dest, x, y);
        return;
    }
    if (source->IsStaging())
    {
        const uint32_t pitch = GpuFormat_RowBytes(source->desc.format, source->desc.width);
        const uint32_t bpp = GpuFormat_GL(source->desc.format).bytesPerTexel;
        const GpuBox target{x, y, 0, x + (b.right - b.left), y + (b.bottom - b.top), 1};
        UpdateSubresource(dest, 0, &target, source->cpuData.data() + b.top * pitch + b.left * bpp, pitch);
        return;
    }
    // Texture to texture: a blit, turning rows around where the window is
    // involved. The rasteriser's discard does not stop blits, and a
    // full-window one costs a software rasteriser a shaded pass: copies
    // change no pixel while draws change none either.
    if (m_discardPixels)
        return;
    // A cleared source's copy is the same clear, which costs a software
    // rasteriser no shaded pass (and its first one no shader compile).
    if (whole && source->cleared && SameTexels(dest->desc.format, source->desc.format)) {
        ClearWhole(dest, source->clearColour);
        return;
    }
    SettleClear(source);
    // A whole copy replaces the destination's held-back clear; a part of one
    // lands on it.
    if (whole)
        dest->clearPending = false;
    else
        SettleClear(dest);
    NoteTexelsWritten(dest);
    const uint32_t w = std::min(b.right - b.left, dest->desc.width - x);
    const uint32_t h = std::min(b.bottom - b.top, dest->desc.height - y);
    GLint sy0 = static_cast<GLint>(b.top), sy1 = static_cast<GLint>(b.top + h);
    // Swapped ends make the blit turn the rows around. For a full copy from a 720 high window, sy0
    // is 720 and sy1 is 0, while the texture's side runs from 0 to 720.
    if (source->backBuffer)
        sy0 = static_cast<GLint>(source->desc.height - b.top), sy1 = static_cast<GLint>(source->desc.height - b.top - h);
    GLint dy0 = static_cast<GLint>(y), dy1 = static_cast<GLint>(y + h);
    if (dest->backBuffer)
        dy0 = static_cast<GLint>(dest->desc.height - y), dy1 = static_cast<GLint>(dest->desc.height - y - h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadFramebuffer(source));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest->backBuffer ? 0 : m_drawFramebuffer);
    if (!dest->backBuffer)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, dest->target, dest->name, 0);
    // A scissor is given by its lower edge, hence the smaller of the two. Writing 50 rows at y 100
    // of a 720 high window gives dy0 620 and dy1 570, so the scissor starts at 570.
    ScissorFlippedBlit(source->backBuffer || dest->backBuffer, static_cast<GLint>(x), std::min(dy0, dy1),
                       static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glBlitFramebuffer(static_cast<GLint>(b.left), sy0, static_cast<GLint>(b.left + w), sy1, static_cast<GLint>(x), dy0,
                      static_cast<GLint>(x + w), dy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RestoreMasks();
    // Besides the framebuffer, this brings back the scissor rectangle: RestoreMasks only switches
    // the test, while the next BindFramebuffer sets the rectangle through ApplyViewport.
    m_framebufferDirty = true;
}

// A blit that turns rows around cannot be a plain copy. Unscissored, a
// software rasteriser fetches each texel by its integer position, which costs
// it about a third more on a full window than the sampled copy it takes
// under a scissor; a scissor around the destination keeps every pixel the same.
void GpuContext::ScissorFlippedBlit(bool flips, GLint x, GLint y, GLsizei w, GLsizei h)
{
    if (!flips) {
        // Blits obey the scissor test, so one left on by the drawing state would cut the copy.
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
}

void GpuContext::ClearWhole(GpuTexture2D* dest, const float colour[4])
{
    // The clear can be held on a texture or on a window standing in for one. A window that is only
    // itself gets it at once, as a present may show it next.
    if (!dest->backBuffer || m_standing) {
        HoldClear(dest, colour);
        return;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    ClearColourBuffer(0, true, colour);
    NoteClearMade(dest, colour);
    m_framebufferDirty = true;
}

// A resolve is a whole copy: the blit in CopyTexels merges the samples of a multisampled source.
// Staging textures are turned away because their pixels are in CPU memory.
void GpuContext::ResolveSubresource(GpuTexture2D* dest, GpuTexture2D* source)
{
    if (!dest || !source || dest->IsStaging() || source->IsStaging())
        return;
    CopySubresourceRegion(dest, 0, 0, source, nullptr);
}

void GpuContext::Flush()
{
    // The flush hands over everything queued so far, so counting towards the next part starts
    // anew.
    m_queuedVertices = 0;
    glFlush();
}

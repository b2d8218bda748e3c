// The immediate context: binds state and resources, maps and updates
// buffers, draws, clears, copies and reads back.
//
// Render targets keep top-down row order: row 0 of a texture is the top of
// the image, for uploads, sampling (v = 0) and read-backs alike. Drawing into
// a texture therefore negates clip y (and swaps the front face) in the vertex
// stage; drawing into the window's back buffer does not. The vertex stage
// also maps clip depth 0..1 onto OpenGL's -1..1.
#pragma once

#include "host/gpu/GpuObjects.h"
#include "host/gpu/GpuTypes.h"

class GpuDevice;
struct GpuProgram;

class GpuContext
{
public:
    explicit GpuContext(GpuDevice* device);
    ~GpuContext();
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

    // Buffers (write-discard, write-no-overwrite, write) and staging textures (read).
    GpuResult Map(GpuBuffer* buffer, GpuMap type, GpuMapped* out);
    void Unmap(GpuBuffer* buffer);
    GpuResult Map(GpuTexture2D* texture, GpuMap type, GpuMapped* out);
    void Unmap(GpuTexture2D* texture);
    // `box` null: the whole resource. Pitch in bytes per source row.
    void UpdateSubresource(GpuBuffer* buffer, const GpuBox* box, const void* data);
    void UpdateSubresource(GpuTexture2D* texture, uint32_t mip, const GpuBox* box, const void* data, uint32_t rowPitch);

    void IASetVertexBuffer(GpuBuffer* buffer, uint32_t stride, uint32_t offset);
    void IASetPrimitiveTopology(GpuTopology topology);
    void IASetInputLayout(GpuInputLayout* layout);
    void VSSetShader(GpuVertexShader* shader);
    void PSSetShader(GpuPixelShader* shader);
    void VSSetConstantBuffers(uint32_t first, uint32_t count, GpuBuffer* const* buffers);
    void PSSetConstantBuffers(uint32_t first, uint32_t count, GpuBuffer* const* buffers);
    void PSSetShaderResources(uint32_t first, uint32_t count, GpuShaderResourceView* const* views);
    void PSSetSamplers(uint32_t first, uint32_t count, GpuSamplerState* const* samplers);

    void OMSetRenderTargets(uint32_t count, GpuRenderTargetView* const* views, GpuDepthStencilView* depth);
    void OMSetBlendState(GpuBlendState* state, const float factor[4], uint32_t sampleMask);
    void OMSetDepthStencilState(GpuDepthStencilState* state, uint32_t stencilRef);
    void RSSetState(GpuRasterizerState* state);
    void RSSetViewport(const GpuViewport& viewport);
    void RSSetScissorRect(const GpuRect& rect);

    void Draw(uint32_t vertexCount, uint32_t startVertex);
    // Draws the first `indexCount` 16-bit indices of `indices` (a buffer
    // made with the index bind flag) into the bound vertex buffer.
    void DrawIndexed(GpuBuffer* indices, uint32_t indexCount);

    // Clears ignore scissor and write masks, as the back end expects. A
    // texture's colour clear is held until its pixels are used, so that a
    // clear replaced by the next clear or a whole copy costs nothing.
    void ClearRenderTargetView(GpuRenderTargetView* view, const float colour[4]);
    void ClearDepthStencilView(GpuDepthStencilView* view, uint32_t flags, float depth, uint8_t stencil);

    // Whole-resource copy; into a staging texture this is the read-back.
    void CopyResource(GpuTexture2D* dest, GpuTexture2D* source);
    // Copies `box` of the source (null: all of it) to (x, y) of the
    // destination; a whole copy of a texture whose last write was a whole
    // clear clears the destination instead, to the same pixels.
    void CopySubresourceRegion(GpuTexture2D* dest, uint32_t x, uint32_t y, GpuTexture2D* source, const GpuBox* box);
    void ResolveSubresource(GpuTexture2D* dest, GpuTexture2D* source);
    void Flush();
    // On: draws and clears still run through the pipeline but change no
    // pixel (the rasteriser drops them), and texture-to-texture copies are
    // skipped, which makes long drawn runs cheap where nobody looks at the
    // pictures.
    void SetDiscardPixels(bool on);

    // A rasteriser that draws on worker threads starts on the queued drawing
    // only when it is handed over, while the vertex work and binning of each
    // draw run here at the call: a large frame goes over in parts of about
    // `vertices` vertices (large draws split where primitives meet), so the
    // workers draw one part while the next is prepared, instead of starting
    // on the whole frame at its end; a part waits for the workers to finish
    // the one before. 0 hands nothing over early.
    void SetPartVertices(uint32_t vertices) { m_partVertices = vertices; }
    // The part for a threaded software rasteriser: a few thousand sprites'
    // worth, where the hand-over's own cost is small against the part.
    static constexpr uint32_t kWorkerPartVertices = 6144;

    // The window's back buffer (`window`, a view of it) may stand in for
    // `texture`, a texture of its size and texels, where the back buffer
    // keeps its pixels from one present to the next. A software rasteriser
    // that copies a texture drawn in the same frame to the window first
    // finishes the whole frame, so the next one cannot start on this thread
    // while the workers draw; a window that holds the texture's pixels needs
    // no such copy. The stand-in begins at a whole copy of the texture to the
    // window, after which both hold the same pixels: from then on the
    // texture's drawing, clears and copies go to the window, and a whole copy
    // of it to the window has nothing left to do. The first use the window
    // cannot take as the texture would (reading or sampling the texture, a
    // write by upload, drawing with other targets, with a depth or stencil
    // test, or with a shader that reads its pixel's position, upside down in
    // the window; drawing into the window itself) gives the texture the
    // window's pixels, and the texture takes its drawing again until the next
    // whole copy. Null ends the stand-in the same way.
    void SetWindowStandIn(GpuTexture2D* texture, GpuRenderTargetView* window);
    // True while the window holds the texture's pixels in its place.
    bool WindowStandsIn() const { return m_standing; }
    // While held, the window keeps the picture it shows (a frame that may
    // not be presented is under way): the first drawing, clear or copy meant
    // for the texture ends the stand-in, and the texture takes it.
    void HoldWindowPicture(bool hold) { m_holdPicture = hold; }

    // Statistics for tests and the overlay: draws issued since creation.
    uint64_t DrawCount() const { return m_drawCount; }

private:
    void SetConstantBuffers(GpuRef<GpuBuffer>* slots, GLenum stage, uint32_t first, uint32_t count,
                            GpuBuffer* const* buffers);
    void BindFramebuffer();
    void ApplyViewport();
    void ApplyRasterizer();
    void ApplyBlend();
    void ApplyDepthStencil();
    bool PrepareProgram();
    // Binds what a draw of `count` vertices or indices needs: its mode, or
    // GPU_GL_INVALID when it would draw nothing.
    GLenum PrepareDraw(uint32_t count);
    // Issues `count` vertices (or indices) from `first` in parts that end on
    // primitive boundaries, handing each full part to the rasteriser.
    void Submit(GLenum mode, uint32_t first, uint32_t count, bool indexed);
    void HandOverPart();
    void FinishDraw();
    void BindAttributes(GpuProgram* program);
    void RestoreMasks();
    const GpuRenderTargetView* FirstTarget() const;
    bool WindowBound() const;
    bool BoundSizesAre(const GpuTexture2D& texture) const;
    // The draw buffer that shows all of `view` in the bound framebuffer, else -1.
    int BoundDrawBuffer(const GpuRenderTargetView* view) const;
    void BindForClear(bool bound, const GpuRenderTargetView* colour, const GpuDepthStencilView* depth);
    GLuint ReadFramebuffer(GpuTexture2D* texture);
    // Clears all of level 0 of the texture (held back), the window's back buffer too.
    void ClearWhole(GpuTexture2D* dest, const float colour[4]);
    // The blit's scissor: none, or the destination rectangle where rows turn around.
    void ScissorFlippedBlit(bool flips, GLint x, GLint y, GLsizei w, GLsizei h);
    // A texture's whole colour clear waits in the texture for the first use
    // of its pixels (GpuTexture2D::clearPending).
    void HoldClear(GpuTexture2D* texture, const float colour[4]);
    void NoteClearMade(GpuTexture2D* texture, const float colour[4]);
    void NoteTexelsWritten(GpuTexture2D* texture);
    // The held-back clear is due and taken off the texture: true where it
    // must be made, false where the texels hold its colour already.
    bool TakeHeldClear(GpuTexture2D* texture);
    // The held-back clear made real, through the context's own framebuffer.
    void SettleClear(GpuTexture2D* texture);
    // Before a draw: the held-back clears of what it samples and draws into,
    // those of its targets through the bound framebuffer, in the draw's scene.
    void SettleDrawClears();
    // Clears all of colour buffer `drawBuffer` of the bound draw framebuffer,
    // whatever the scissor and masks say.
    void ClearColourBuffer(int drawBuffer, bool window, const float colour[4]);
    // A held-back clear was asked for while pixels were kept: it lands even
    // while they are discarded.
    void ClearHeldColour(int drawBuffer, bool window, const float colour[4]);
    void ReadPixels(GpuTexture2D* source, const GpuBox& box, GpuTexture2D* dest, uint32_t x, uint32_t y);
    // The copy of CopySubresourceRegion once its box is clipped to the source.
    void CopyTexels(GpuTexture2D* dest, uint32_t x, uint32_t y, GpuTexture2D* source, const GpuBox& b, bool whole);
    // The stand-in's turns: the window holds the texture's pixels from now
    // on; the texture takes them back (or, about to be replaced, does not).
    void StandIn();
    void LeaveStandIn(bool takePixels = true);
    // Targets `views` as bound while the window stands in: the texture's own
    // view alone in the first slot is the window's.
    void BindStandInTargets(uint32_t count, GpuRenderTargetView* const* views);
    // The drawing about to be made needs the texture itself.
    bool DrawNeedsStandInTexture() const;

    GpuDevice* m_device;
    GpuRef<GpuBuffer> m_vertexBuffer;
    uint32_t m_stride = 0;
    uint32_t m_offset = 0;
    GpuTopology m_topology = GpuTopology::Undefined;
    GpuRef<GpuInputLayout> m_layout;
    GpuRef<GpuVertexShader> m_vs;
    GpuRef<GpuPixelShader> m_ps;
    GpuRef<GpuBuffer> m_vsBuffers[GPU_MAX_CONSTANT_BUFFER_SLOTS];
    GpuRef<GpuBuffer> m_psBuffers[GPU_MAX_CONSTANT_BUFFER_SLOTS];
    GpuRef<GpuShaderResourceView> m_views[GPU_MAX_TEXTURE_SLOTS];
    GpuRef<GpuSamplerState> m_samplers[GPU_MAX_SAMPLER_SLOTS];
    GpuRef<GpuRenderTargetView> m_targets[GPU_MAX_RENDER_TARGETS];
    GpuRef<GpuDepthStencilView> m_depth;
    GpuRef<GpuBlendState> m_blend;
    float m_blendFactor[4] = {0, 0, 0, 0};
    GpuRef<GpuDepthStencilState> m_depthStencil;
    uint32_t m_stencilRef = 0;
    GpuRef<GpuRasterizerState> m_rasterizer;
    GpuViewport m_viewport{0, 0, 0, 0, 0, 1};
    GpuRect m_scissor{0, 0, 0, 0};

    // What OpenGL currently has, to skip redundant work between draws.
    bool m_framebufferDirty = true;
    uint32_t m_targetHeight = 0;
    bool m_flipped = false;
    GpuProgram* m_program = nullptr;
    bool m_programDirty = true;
    bool m_attributesDirty = true;
    uint32_t m_enabledAttributes = 0;
    GLuint m_readFramebuffer = 0;
    GLuint m_drawFramebuffer = 0;
    uint64_t m_drawCount = 0;
    bool m_discardPixels = false;
    uint32_t m_partVertices = 0;
    // Vertices issued since the rasteriser was last handed the queue, and
    // the end of the part it was handed then.
    uint32_t m_queuedVertices = 0;
    GLsync m_partFence = nullptr;
    // The window's stand-in (SetWindowStandIn): the texture, the window's
    // view, whether the window holds the texture's pixels now, and the
    // texture's view it took the place of in the first slot.
    GpuRef<GpuTexture2D> m_standInFor;
    GpuRef<GpuRenderTargetView> m_window;
    bool m_standing = false;
    bool m_holdPicture = false;
    GpuRef<GpuRenderTargetView> m_standInView;
};

/*
 * Gathers vertices in one CPU block so that many small requests reach the GPU as few draws.
 * AllocVerts extends the block while the key holds; a new key, a dirty render state or a full
 * block leads to Flush, where SubmitBatch copies the vertices into a ring buffer and draws them.
 * BindDraw prepares the pipeline for these draws and for those of separate vertex buffers. Batch,
 * ring and frame number are file-wide state without locking. Graphics_EndFrameBatchStats has to
 * run every frame, or filled ring buffers never become reusable.
 */
#include "graphics/backend/VertexBatch.h"

#include "graphics/backend/GraphicsFrame.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/BuiltinShaders.h"
#include "graphics/backend/DrawObserver.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexFormat.h"

#include <cstring>

namespace
{
constexpr const char* kSourcePath = "graphics/backend/VertexBatch.cpp";
constexpr int kCarryLimit = 0x4000;
// Quads one shared index buffer covers: its 16-bit indices reach 65,536
// vertices.
constexpr int kIndexedQuads = 0x4000;

// One dynamic vertex buffer of the ring. `used` and `size` are in bytes; `used` is both the fill
// level and the offset of the next draw.
struct RingBuffer
{
    RingBuffer* next;
    uint32_t flags;
    GpuBuffer* buffer;
    uint32_t formatId;
    uint32_t stride;
    uint32_t used;
    uint32_t size;
    uint64_t lastMappedFrame;
};

struct Batch
{
    int primitive = -1;
    TextureRecord* texture = nullptr;
    uint32_t formatId = 0;
    uint32_t stride = 0;
    // Set for strips and fans, whose vertices would link up with those of the next request if the
    // two were joined.
    uint8_t noBatch = 1;
    uint8_t* block = nullptr;
    uint32_t blockSize = 0;
    int capacity = 0;
    int count = 0;
};

struct Ring
{
    RingBuffer* head = nullptr;
    RingBuffer* current = nullptr;
    int count = 0;
};

Batch g_Batch;
Ring g_Ring;
// The indices (0, 1, 2, 2, 3, 0) of each four-vertex quad, made on first use.
GpuBuffer* g_QuadIndices = nullptr;
uint64_t g_FrameNumber = 0;
uint32_t g_DrawCount = 0;

void EmptyBatch()
{
    g_Batch.count = 0;
    g_Batch.primitive = -1;
    g_Batch.noBatch = 1;
}

// Smallest power of two not below n: 300 gives 512, and 0 gives 1. n may be at most 2^31, the
// largest power the return type holds.
uint32_t NextPowerOfTwo(uint64_t n)
{
    uint64_t p = 1;
    while (p < n)
        p <<= 1;
    return static_cast<uint32_t>(p);
}

// Appends a buffer at the ring's tail and makes it current. The size is cut to whole vertices: at
// stride 36 the minimum of 589,824 bytes holds 16,384. `bytes` is itself a multiple of the stride,
// so the cut never leaves too little room. On null the ring is unchanged.
RingBuffer* CreateRingBuffer(uint32_t bytes)
{
    const uint32_t vertices = std::max(bytes, kVertexRingMinBytes) / g_Batch.stride;
    GpuBuffer* buffer = nullptr;
    GpuBufferDesc desc{vertices * g_Batch.stride, GpuUsage::Dynamic, GPU_BIND_VERTEX_BUFFER, GPU_CPU_ACCESS_WRITE};
    const GpuResult hr = g_GraphicsDisplay.device->CreateBuffer(desc, nullptr, &buffer);
    Graphics_CheckHResult(hr, "GR_D3D_Device->CreateBuffer", kSourcePath, __LINE__);
    if (!buffer)
        return nullptr;
    auto* record = new RingBuffer{nullptr, 2, buffer, g_Batch.formatId, g_Batch.stride, 0, desc.byteWidth, 0};
    RingBuffer** tail = &g_Ring.head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = record;
    ++g_Ring.count;
    g_Ring.current = record;
    return record;
}

// The ring record that takes `bytes` more: the current one when it has room,
// else the next one free since an earlier frame, else a new one.
RingBuffer* FindRingSpace(uint32_t bytes)
{
    if (RingBuffer* current = g_Ring.current)
    {
        // Draws with another stride may have left `used` in the middle of a vertex of this one.
        // Rounding up starts on a whole vertex: 100 bytes at stride 24 become 120.
        current->used = (current->used + g_Batch.stride - 1) / g_Batch.stride * g_Batch.stride;
        if (current->used + bytes <= current->size)
            return current;
        for (RingBuffer* r = current->next ? current->next : g_Ring.head; r != current; r = r->next ? r->next : g_Ring.head)
        {
            // Only a buffer last mapped in an earlier frame is rewound. Setting `used` to 0 also
            // makes SubmitBatch map it with discard, so draws still reading the old contents are
            // not disturbed.
            if (r->size >= bytes && r->lastMappedFrame + 1 <= g_FrameNumber)
            {
                r->used = 0;
                g_Ring.current = r;
                return r;
            }
        }
    }
    return CreateRingBuffer(bytes);
}

// Copies the batch as it is, except that a fan is unrolled into a list: vertices 0, 1, 2, 3 become
// 0, 1, 2 and 0, 2, 3. A fan needs room for 3 * (count - 2) vertices at dest, the count
// SubmitBatch works out.
void CopyBatch(uint8_t* dest, int primitive)
{
    const uint32_t stride = g_Batch.stride;
    if (primitive != PRIM_TRIANGLEFAN)
    {
        std::memcpy(dest, g_Batch.block, static_cast<size_t>(g_Batch.count) * stride);
        return;
    }
    for (int i = 1; i < g_Batch.count - 1; ++i)
    {
        std::memcpy(dest, g_Batch.block, stride);
        std::memcpy(dest + stride, g_Batch.block + static_cast<size_t>(i) * stride, 2 * static_cast<size_t>(stride));
        dest += 3 * stride;
    }
}

// The quads of a triangle list written the way the quad emitters write
// them, six vertices (a, b, c, c, d, a) each, or 0 when any six differ. Each
// quad then goes to the driver as four vertices and six shared indices: the
// same triangles and vertex values, with a third less vertex work.
int BatchQuads()
{
    const int quads = g_Batch.count / 6;
    if (g_Batch.primitive != PRIM_TRIANGLELIST || g_Batch.count % 6 != 0 || quads > kIndexedQuads ||
        Shader_IsUserShaderCurrent())
        return 0;
    const size_t stride = g_Batch.stride;
    for (const uint8_t* v = g_Batch.block; v < g_Batch.block + quads * 6 * stride; v += 6 * stride)
        if (std::memcmp(v + 2 * stride, v + 3 * stride, stride) != 0 || std::memcmp(v, v + 5 * stride, stride) != 0)
            return 0;
    return quads;
}

void CopyQuads(uint8_t* dest, int quads)
{
    const size_t stride = g_Batch.stride;
    for (const uint8_t* v = g_Batch.block; quads-- > 0; v += 6 * stride, dest += 4 * stride) {
        std::memcpy(dest, v, 3 * stride);
        std::memcpy(dest + 3 * stride, v + 4 * stride, stride);
    }
}

GpuBuffer* QuadIndices()
{
    if (g_QuadIndices)
        return g_QuadIndices;
    auto* indices = static_cast<uint16_t*>(
        MemoryManager::Alloc(sizeof(uint16_t) * 6 * kIndexedQuads, kSourcePath, __LINE__, false));
    constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    // Quad 1 gets 4, 5, 6, 6, 7, 4. The last quad, number 16,383, reaches index 65,535, the
    // highest that 16 bits can hold.
    for (int i = 0; i < 6 * kIndexedQuads; ++i)
        indices[i] = static_cast<uint16_t>(4 * (i / 6) + kQuad[i % 6]);
    const GpuBufferDesc desc{sizeof(uint16_t) * 6 * kIndexedQuads, GpuUsage::Immutable, GPU_BIND_INDEX_BUFFER, 0};
    const GpuSubresourceData data{indices, 0, 0};
    const GpuResult hr = g_GraphicsDisplay.device->CreateBuffer(desc, &data, &g_QuadIndices);
    Graphics_CheckHResult(hr, "GR_D3D_Device->CreateBuffer", kSourcePath, __LINE__);
    MemoryManager::Free(indices);
    return g_QuadIndices;
}

// Copies the batch into the ring and draws it. The batch itself is left as it was for Flush to
// empty, so an early return here drops its vertices undrawn.
void SubmitBatch()
{
    int drawPrimitive = g_Batch.primitive;
    int drawCount = g_Batch.count;
    if (drawPrimitive == PRIM_TRIANGLEFAN)
    {
        drawPrimitive = PRIM_TRIANGLELIST;
        drawCount = (g_Batch.count - 2) * 3;
        if (g_Batch.count < 3)
            return;
    }
    if (!g_GraphicsDisplay.device || drawCount <= 0)
        return;
    HookTable<DrawObserver>::Current().batch(g_Batch.primitive, g_Batch.texture, g_Batch.formatId, g_Batch.block,
                                             g_Batch.count);
    int quads = BatchQuads();
    if (quads > 0 && !QuadIndices())
        quads = 0;
    const uint32_t bytes = static_cast<uint32_t>(quads > 0 ? 4 * quads : drawCount) * g_Batch.stride;
    RingBuffer* ring = FindRingSpace(bytes);
    if (!ring)
        return;
    GpuMapped mapped;
    // Earlier draws may still be reading this buffer. Appending therefore maps without overwrite,
    // a promise to write only past `used`; discard gives up the old contents and suits only a
    // buffer that starts again at 0.
    const GpuMap mode = ring->used == 0 ? GpuMap::WriteDiscard : GpuMap::WriteNoOverwrite;
    const GpuResult hr = g_GraphicsDisplay.context->Map(ring->buffer, mode, &mapped);
    if (Gpu_Failed(hr))
    {
        Graphics_CheckHResult(hr, "GR_D3D_Context->Map", kSourcePath, __LINE__);
        return;
    }
    ring->lastMappedFrame = g_FrameNumber;
    if (quads > 0)
        CopyQuads(static_cast<uint8_t*>(mapped.data) + ring->used, quads);
    else
        CopyBatch(static_cast<uint8_t*>(mapped.data) + ring->used, g_Batch.primitive);
    g_GraphicsDisplay.context->Unmap(ring->buffer);
    Graphics::SetTexture(Shader_GetBaseTextureStage(), g_Batch.texture);
    if (quads > 0)
        Graphics_DrawQuads(quads, ring->used, g_Batch.formatId, ring->buffer, g_QuadIndices);
    else
        Graphics_DrawBuffer(drawPrimitive, drawCount, ring->used, g_Batch.formatId, ring->buffer);
    ring->used += bytes;
    ++g_DrawCount;
}

// The built-in shader for a custom format by its element mask, or -1.
int CustomFormatShader(const VertexFormat& format)
{
    switch (format.usageMask)
    {
    case VF_USAGE_POSITION | VF_USAGE_COLOUR: return BUILTIN_SHADER_16;
    case VF_USAGE_POSITION | VF_USAGE_COLOUR | VF_USAGE_TEXCOORD: return BUILTIN_SHADER_24;
    case VF_USAGE_POSITION | VF_USAGE_COLOUR | VF_USAGE_NORMAL | VF_USAGE_TEXCOORD:
        return StateManager::LightingEnabled() ? BUILTIN_SHADER_36_LIT : BUILTIN_SHADER_36_UNLIT;
    default: return -1;
    }
}
} // namespace

uint32_t VertexFormat_Stride(uint32_t formatId)
{
    if (!(formatId & kVertexFormatCustomBit))
        return formatId;
    if (const VertexFormat* format = VertexFormat_Find(formatId))
        return format->stride;
    g_pDebugConsole->Output("Invalid vertex format: 0x%x\n", formatId);
    // A stride of 1 rather than 0 keeps the divisions by stride in AllocVerts and in the ring
    // defined.
    return 1;
}

// Returns room for `count` vertices, which the caller must fill before the next AllocVerts or
// Flush: either may submit the block as it stands, and AllocVerts may also move it or reuse it
// from the front.
void* Graphics::AllocVerts(int primitive, TextureRecord* texture, uint32_t formatId, int count)
{
    Batch& b = g_Batch;
    if (texture == b.texture && primitive == b.primitive && formatId == b.formatId && !RenderStateManager::AnyDirty() &&
        !b.noBatch && b.count + count <= b.capacity)
    {
        void* p = b.block + static_cast<size_t>(b.count) * b.stride;
        b.count += count;
        return p;
    }
    const int old = b.count;
    Graphics::Flush();
    b.primitive = primitive;
    b.texture = texture;
    b.formatId = formatId;
    b.stride = VertexFormat_Stride(formatId);
    b.noBatch = primitive == PRIM_LINESTRIP || primitive == PRIM_TRIANGLESTRIP || primitive == PRIM_TRIANGLEFAN;
    // The old vertices are already submitted; the carry only enlarges the block so that a run this
    // long fits next time. With no block yet, 6 vertices at stride 24 get 256 bytes, room for 10.
    // Another 6 cause a flush, ask for 12 * 24 = 288 bytes and get 512, room for 21.
    int carry = old + count > b.capacity ? old : 0;
    if (carry + count > kCarryLimit)
        carry = 0;
    const uint64_t needed = static_cast<uint64_t>(carry + count) * b.stride;
    if (needed > b.blockSize)
    {
        b.blockSize = NextPowerOfTwo(needed);
        b.block = static_cast<uint8_t*>(MemoryManager::ReAlloc(b.block, b.blockSize, kSourcePath, __LINE__));
    }
    b.capacity = static_cast<int>(b.blockSize / b.stride);
    void* p = b.block + static_cast<size_t>(b.count) * b.stride;
    b.count += count;
    return p;
}

// Gives back the tail of the latest reservation when fewer vertices were written. Nothing is
// checked, so call it before the next AllocVerts and with no more than was reserved.
void Graphics::UnallocVerts(int count)
{
    g_Batch.count -= count;
}

// Submits before applying dirty render states, so queued vertices are drawn under the states they
// were queued with. vertexBatches also rises for a batch that SubmitBatch dropped, unlike
// g_DrawCount.
void Graphics::Flush()
{
    if (g_Batch.primitive != -1)
    {
        SubmitBatch();
        EmptyBatch();
        ++g_GraphicsFrameCounters.vertexBatches;
    }
    RenderStateManager::ApplyDirty();
}

namespace
{
// Binds the buffer, its layout, the shaders and the states for a draw; false
// when the format has no layout to draw with.
bool BindDraw(int primitive, uint32_t offset, uint32_t formatId, GpuBuffer* buffer)
{
    GpuContext* context = g_GraphicsDisplay.context;
    const uint32_t stride = VertexFormat_Stride(formatId);
    GpuInputLayout* layout = Builtin_InputLayout(36);
    int shader = BUILTIN_SHADER_16;
    bool builtin = true;
    if (Shader_IsUserShaderCurrent())
    {
        layout = Shader_BindCurrentForDraw(formatId);
        StateManager::MarkDirty(SM_DIRTY_MATRICES | SM_DIRTY_VERTEX_MATERIAL | SM_DIRTY_LIGHTING | SM_DIRTY_PIXEL_MATERIAL);
        builtin = false;
    }
    else if (formatId & kVertexFormatCustomBit)
    {
        // A format that no longer exists draws nothing rather than reading a
        // record that is gone.
        const VertexFormat* format = VertexFormat_Find(formatId);
        const int chosen = format ? CustomFormatShader(*format) : -1;
        if (!format)
            layout = nullptr;
        else if (chosen >= 0)
        {
            shader = chosen;
            layout = InputLayout_GetOrCreate(shader, *format);
        }
    }
    else if (formatId == 24)
        shader = BUILTIN_SHADER_24, layout = Builtin_InputLayout(24);
    else if (formatId == 36)
        shader = StateManager::LightingEnabled() ? BUILTIN_SHADER_36_LIT : BUILTIN_SHADER_36_UNLIT;
    else if (formatId == 16)
        layout = Builtin_InputLayout(16);
    if (!layout)
    {
        g_pDebugConsole->Output("Draw failed due to invalid input layout\n");
        return false;
    }
    static const GpuTopology kTopology[] = {GpuTopology::PointList,    GpuTopology::PointList,    GpuTopology::LineList,
                                            GpuTopology::LineStrip,    GpuTopology::TriangleList, GpuTopology::TriangleStrip};
    // Entry 0 is a filler, since the types start at 1. A fan (6) has no entry and would come out
    // as points, which is why SubmitBatch turns fans into lists first.
    const GpuTopology topology = primitive >= 1 && primitive <= 5 ? kTopology[primitive] : GpuTopology::PointList;
    // The byte offset is bound with the buffer, so both kinds of draw count from vertex 0 and the
    // shared quad indices work anywhere in the ring.
    context->IASetVertexBuffer(buffer, stride, offset);
    context->IASetPrimitiveTopology(topology);
    context->IASetInputLayout(layout);
    if (builtin)
    {
        const int terms = StateManager::PixelTerms();
        context->VSSetShader(Builtin_VertexShader(shader, terms));
        context->PSSetShader(Builtin_PixelShader(shader, terms));
    }
    StateManager::Apply(builtin);
    return true;
}
} // namespace

void Graphics_DrawBuffer(int primitive, int count, uint32_t offset, uint32_t formatId, GpuBuffer* buffer)
{
    if (BindDraw(primitive, offset, formatId, buffer))
        g_GraphicsDisplay.context->Draw(static_cast<uint32_t>(count), 0);
}

void Graphics_DrawQuads(int quads, uint32_t offset, uint32_t formatId, GpuBuffer* buffer, GpuBuffer* indices)
{
    if (BindDraw(PRIM_TRIANGLELIST, offset, formatId, buffer))
        g_GraphicsDisplay.context->DrawIndexed(indices, static_cast<uint32_t>(6 * quads));
}

// Lets the ring reuse buffers mapped in the finished frame. Vertices still queued are thrown away
// undrawn, so Flush has to come first if they are wanted.
void Graphics_EndFrameBatchStats()
{
    ++g_FrameNumber;
    g_Batch.primitive = -1;
    g_Batch.count = 0;
}

void Graphics_ReleaseVertexResources()
{
    while (RingBuffer* r = g_Ring.head)
    {
        g_Ring.head = r->next;
        if (r->buffer)
            r->buffer->Release();
        delete r;
    }
    g_Ring.current = nullptr;
    g_Ring.count = 0;
    // The batch goes with the device: its texture belonged to it, and the
    // next device starts from an empty block.
    MemoryManager::Free(g_Batch.block);
    // Clearing blockSize together with the pointer matters: AllocVerts reallocates only when the
    // size is too small, and would otherwise hand out freed memory.
    g_Batch = Batch{};
    if (g_QuadIndices)
        g_QuadIndices->Release();
    g_QuadIndices = nullptr;
    Builtin_ReleaseShaders();
}

uint32_t Graphics_GetDrawCount()
{
    return g_DrawCount;
}

void Graphics_ResetDrawCount()
{
    g_DrawCount = 0;
}

void Graphics_CountDraw()
{
    ++g_DrawCount;
}

int Graphics_BatchPrimitive()
{
    return g_Batch.primitive;
}

int Graphics_BatchCount()
{
    return g_Batch.count;
}

int Graphics_BatchCapacity()
{
    return g_Batch.capacity;
}

TextureRecord* Graphics_BatchTexture()
{
    return g_Batch.texture;
}

// Clears the key so that no draw binds the released record and no later record at the same address
// matches it. Vertices still queued remain and would be drawn with a null texture.
void Graphics_ForgetBatchTexture(const TextureRecord* texture)
{
    if (g_Batch.texture == texture)
        g_Batch.texture = nullptr;
}

uint32_t VertexRing_MinBufferSize()
{
    return kVertexRingMinBytes;
}

bool VertexFormat_HasPositionAndColour(uint32_t usageMask)
{
    return (usageMask & 6) == 6;
}

bool Primitive_IsNotFan(int primitive)
{
    return primitive != PRIM_TRIANGLEFAN;
}

uint32_t Colour_CombineAlpha(uint32_t colour, uint32_t alphaByte)
{
    return (alphaByte << 24) | (colour & 0xFFFFFF);
}

// Clamps first, because converting a double outside the range of uint32_t is undefined, then
// truncates: 0.5 gives 127, not 128.
uint32_t Colour_AlphaToByte(double alpha)
{
    alpha = alpha < 0.0 ? 0.0 : alpha > 1.0 ? 1.0 : alpha;
    return static_cast<uint32_t>(alpha * 255.0);
}

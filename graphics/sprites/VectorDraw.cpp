// Drawing one frame of a vector sprite: the frame's display entries in
// order, clip layers counted in the stencil buffer (a pixel is drawn when
// its count equals the number of active clips), each shape's triangles
// transformed on the CPU into the vertex batch, with the colour transform
// and, when switched on, the anti-aliasing fringe.
#include "graphics/sprites/Sprite.h"

#include "base/console/Console.h"
#include "graphics/backend/BatchVertices.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/Viewport.h"
#include "graphics/sprites/VectorData.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// The index lists are 16 bits wide and reach at most 65535, so buffers of this many vertices have
// a place for every index.
constexpr int32_t kMaxSubshapeVerts = 65536;
// Upper limit for one allocation from the batch. TriangleWriter splits longer lists at whole
// triangles or whole fringe edges.
constexpr int kMaxBatchVerts = 16384;
// Stencil comparisons and operations, and the sampler address modes.
constexpr uint32_t kCompareAlways = 8, kCompareEqual = 3;
constexpr uint32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;
constexpr uint32_t kAddressWrap = 0, kAddressClamp = 1;
// Gradient space runs from -16384 to 16384. Divided by this span and moved by 0.5 it becomes 0 to
// 1.
constexpr float kGradientSpan = 32768.0f;

using V16 = BatchVertex16;
using V24 = BatchVertex24;

// Scratch space for one subshape at a time: transformed vertices, outer
// fringe vertices and (for textured fills) texture coordinates of both.
struct Scratch
{
    std::vector<float> inner = std::vector<float>(kMaxSubshapeVerts * 2);
    std::vector<float> outer = std::vector<float>(kMaxSubshapeVerts * 2);
    std::vector<float> innerUV = std::vector<float>(kMaxSubshapeVerts * 2);
    std::vector<float> outerUV = std::vector<float>(kMaxSubshapeVerts * 2);
};

// Made on first use and kept, about 2 MB in all. Every caller gets the same buffers, so the
// vertices of one subshape must be written out before the next is transformed.
Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

// The states a frame draw changes, put back when it ends.
struct SavedStates
{
    // Take() fills these by position, so the order here and the order of its list must change
    // together.
    uint32_t addressU, addressV, stencilEnable, stencilFunc, stencilPass, stencilRef, colourWrite, depthWrite;

    static SavedStates Take()
    {
        return {RenderStateManager::GetSamplerState(0, SS_ADDRESSU), RenderStateManager::GetSamplerState(0, SS_ADDRESSV),
                RenderStateManager::GetRenderState(RS_STENCILENABLE),   RenderStateManager::GetRenderState(RS_STENCILFUNC),
                RenderStateManager::GetRenderState(RS_STENCILPASS),     RenderStateManager::GetRenderState(RS_STENCILREF),
                RenderStateManager::GetRenderState(RS_COLORWRITEENABLE), RenderStateManager::GetRenderState(RS_ZWRITEENABLE)};
    }
    // Puts back the sampler modes too, which Fill changes without restoring them itself.
    void Restore() const
    {
        RenderStateManager::SetSamplerState(0, SS_ADDRESSU, addressU);
        RenderStateManager::SetSamplerState(0, SS_ADDRESSV, addressV);
        RenderStateManager::SetRenderState(RS_STENCILENABLE, stencilEnable);
        RenderStateManager::SetRenderState(RS_STENCILFUNC, stencilFunc);
        RenderStateManager::SetRenderState(RS_STENCILPASS, stencilPass);
        RenderStateManager::SetRenderState(RS_STENCILREF, stencilRef);
        WritesOn();
    }
    // Uses the saved values and not plain "on", so colour or depth writes that the caller had
    // switched off stay off.
    void WritesOn() const
    {
        RenderStateManager::SetRenderState(RS_COLORWRITEENABLE, colourWrite);
        RenderStateManager::SetRenderState(RS_ZWRITEENABLE, depthWrite);
    }
    // With colour and depth writes off, a drawn clip shape leaves its trace in the stencil only.
    static void WritesOff()
    {
        RenderStateManager::SetRenderState(RS_COLORWRITEENABLE, 0);
        RenderStateManager::SetRenderState(RS_ZWRITEENABLE, 0);
    }
};

// The draw colour and alpha as (red, green, blue, alpha) with that alpha
// (inner) and with alpha 0 (outer fringe edge).
struct DrawColours
{
    int32_t a[4];
    int32_t b[4];
};

int32_t Channel(uint32_t colour, int c)
{
    // Channel 0 is the lowest byte: 0xFF8040C0 gives C0, 40, 80, FF for channels 0 to 3.
    return static_cast<int32_t>((colour >> (8 * c)) & 0xFF);
}

uint32_t Pack(const int32_t c[4])
{
    uint32_t packed = 0;
    // Clamping comes before shifting: a sum of 300 or -20 from the colour transform would
    // otherwise spill into the neighbouring channels.
    for (int i = 0; i < 4; ++i)
        packed |= static_cast<uint32_t>(std::clamp(c[i], 0, 255)) << (8 * i);
    return packed;
}

// The colour transform of the entry over the style colour (null for
// textured fills, whose texels carry the colour) and the draw colour.
uint32_t Transformed(const uint32_t* style, const int32_t draw[4], const int32_t multiply[4], const int32_t add[4])
{
    int32_t c[4];
    for (int i = 0; i < 4; ++i)
    {
        // Product of two bytes over 256: style 200 with draw 255 gives 51000 >> 8 = 199.
        const int32_t base = style != nullptr ? (Channel(*style, i) * draw[i]) >> 8 : draw[i];
        // A multiplier of 256 leaves the value alone. Base 199 with multiply 128 and add 10 gives
        // 99 + 10 = 109. The sum may leave 0..255 until Pack clamps it.
        c[i] = ((base * multiply[i]) >> 8) + add[i];
    }
    return Pack(c);
}

struct Placement
{
    const VectorDisplayEntry* entry;
    float m[16];     // entry matrix followed by the sprite's transform
    bool antiAlias;
    float fringe;    // fringe width in shape units
    uint32_t inner;  // colours of the current fill or line
    uint32_t outer;
};

// Applies the 2D part of a row-vector matrix: m[12] and m[13] move, m[0], m[1], m[4] and m[5]
// scale and turn. With m[0] = 0.1, m[4] = 0 and m[12] = 5, x = 100 becomes 15.
void Transform(const float m[16], const float* in, float* out, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
    {
        const float x = in[2 * k], y = in[2 * k + 1];
        out[2 * k] = x * m[0] + y * m[4] + m[12];
        out[2 * k + 1] = x * m[1] + y * m[5] + m[13];
    }
}

// Outer vertex k: inner vertex k moved by offset k times the fringe width
// through the linear part of the matrix.
void Outward(const float m[16], const float* inner, const float* offsets, float w, float* out, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
    {
        const float dx = offsets[2 * k] * w, dy = offsets[2 * k + 1] * w;
        // m[12] is left out because the inner vertex already contains the translation; adding it
        // again would move the fringe away from the shape.
        out[2 * k] = inner[2 * k] + dx * m[0] + dy * m[4];
        out[2 * k + 1] = inner[2 * k + 1] + dx * m[1] + dy * m[5];
    }
}

// Writes triangles given as index triples over inner or outer vertices:
// an index below `count` is inner, else outer (minus count).
class TriangleWriter
{
public:
    // Keeps the pointers without copying, so the arrays must stay unchanged until the triangles
    // are written.
    TriangleWriter(TextureRecord* texture, bool textured, const float* inner, const float* outer,
                   const float* innerUV, const float* outerUV, uint32_t innerColour, uint32_t outerColour)
        : m_texture(texture), m_textured(textured), m_inner(inner), m_outer(outer), m_innerUV(innerUV),
          m_outerUV(outerUV), m_innerColour(innerColour), m_outerColour(outerColour)
    {
    }

    // The fringe: two triangles per edge (inner i, inner j, outer i) and
    // (outer i, inner j, outer j).
    void Fringe(const std::vector<uint16_t>& edges)
    {
        const size_t count = edges.size() / 2;
        // 16384 / 6 is 2730 edges for each allocation, or 16380 vertices. A list of 5000 edges is
        // written as 2730 and then 2270.
        for (size_t first = 0; first < count; first += kMaxBatchVerts / 6)
        {
            const size_t n = std::min<size_t>(count - first, kMaxBatchVerts / 6);
            Begin(static_cast<int>(n * 6));
            for (size_t e = first; e < first + n; ++e)
            {
                const uint16_t i = edges[2 * e], j = edges[2 * e + 1];
                // The two triangles share the diagonal from outer i to inner j and fill the strip
                // between the shape's edge and its moved copy. The colour fades across it from the
                // inner to the outer colour.
                Put(i, false), Put(j, false), Put(i, true);
                Put(i, true), Put(j, false), Put(j, true);
            }
        }
    }

    void Triangles(const std::vector<uint16_t>& indices)
    {
        const size_t count = indices.size() / 3;
        // 16384 / 3 is 5461 triangles for each allocation, 16383 vertices, so no triangle is split
        // between two.
        for (size_t first = 0; first < count; first += kMaxBatchVerts / 3)
        {
            const size_t n = std::min<size_t>(count - first, kMaxBatchVerts / 3);
            Begin(static_cast<int>(n * 3));
            for (size_t k = first * 3; k < (first + n) * 3; ++k)
                Put(indices[k], false);
        }
    }

private:
    void Begin(int count)
    {
        // The 24 and 16 are the vertex sizes in bytes and must match the structs Put writes. Put
        // moves m_at on by one vertex, so exactly count calls have to follow.
        m_at = Graphics::AllocVerts(PRIM_TRIANGLELIST, m_texture, m_textured ? 24 : 16, count);
    }
    void Put(uint16_t k, bool outer)
    {
        const float* p = (outer ? m_outer : m_inner) + 2 * k;
        const uint32_t colour = outer ? m_outerColour : m_innerColour;
        // Every vertex gets the current drawing depth; the shape itself is flat.
        const float z = GR_GetDepth();
        if (m_textured)
        {
            const float* uv = (outer ? m_outerUV : m_innerUV) + 2 * k;
            auto* v = static_cast<V24*>(m_at);
            *v = {uv[0], uv[1], colour, p[0], p[1], z};
            m_at = v + 1;
        }
        else
        {
            auto* v = static_cast<V16*>(m_at);
            *v = {p[0], p[1], z, colour};
            m_at = v + 1;
        }
    }

    TextureRecord* m_texture;
    bool m_textured;
    const float* m_inner;
    const float* m_outer;
    const float* m_innerUV;
    const float* m_outerUV;
    uint32_t m_innerColour;
    uint32_t m_outerColour;
    void* m_at = nullptr;
};

// Where a textured fill samples from, and how shape-space points map to
// its texture coordinates.
struct FillTexture
{
    TextureRecord* texture = nullptr;
    float uv[16]; // shape space to texture coordinates (row vectors)
    uint32_t address = kAddressClamp;
};

// uv = (p through the style matrix) then scale and offset.
void StyleUV(const VectorMatrix& style, float sx, float sy, float ox, float oy, float out[16])
{
    Matrix_Identity(out);
    // Each output axis is scaled as a whole: sx goes to elements 0, 4 and 12, sy to 1, 5 and 13.
    // The offset is added after scaling, so it is already in texture units.
    out[0] = style[0] * sx, out[1] = style[1] * sy;
    out[4] = style[4] * sx, out[5] = style[5] * sy;
    out[12] = style[12] * sx + ox, out[13] = style[13] * sy + oy;
}

// Maps coordinates 0..1 of a texture onto an entry's place on its page.
void OntoEntry(const TexturePageEntry& e, const TexturePage& page, float scaleU, float scaleV, float uv[16])
{
    const float pw = float(page.width), ph = float(page.height);
    float place[16];
    Matrix_Identity(place);
    place[0] = scaleU / pw;
    place[5] = scaleV / ph;
    place[12] = float(e.x) / pw;
    place[13] = float(e.y) / ph;
    float combined[16];
    // The entry's place is applied after uv, as the row-vector order demands. With a 1024 wide
    // page, e.x = 256 and scaleU = 256, u = 0.5 becomes 0.125 + 0.25 = 0.375, which is texel 384.
    Matrix_Multiply(combined, uv, place);
    std::copy(combined, combined + 16, uv);
}

const TexturePageEntry* SpriteEntry(const CSprite& sprite, int32_t index)
{
    // An index out of range gives null just like an empty entry, so callers check the pointer
    // alone.
    if (sprite.pageEntries == nullptr || index < 0 || index >= sprite.registeredEntries)
        return nullptr;
    return sprite.pageEntries[index];
}

bool GradientTexture(const CSprite& sprite, const VectorFillStyle& style, FillTexture& out)
{
    // A gradient coordinate of -16384 lands on 0, 0 on 0.5 and 16384 on 1.
    StyleUV(style.matrix, 1.0f / kGradientSpan, 1.0f / kGradientSpan, 0.5f, 0.5f, out.uv);
    out.address = kAddressClamp;
    if (style.entryIndex < 0)
    {
        // Entry index -1 means the gradient was baked into a texture of its own, which may have
        // failed and then holds no page.
        out.texture = style.texturePage >= 0 ? Texture_GetGPUTexture(style.texturePage) : nullptr;
        return out.texture != nullptr;
    }
    const TexturePageEntry* e = SpriteEntry(sprite, style.entryIndex);
    const TexturePage* page = e != nullptr ? Texture_Get(e->tp, false, false, false, true) : nullptr;
    // The sizes are checked before OntoEntry divides by them.
    if (page == nullptr || page->width <= 0 || page->height <= 0)
        return false;
    // The scale is one less than the entry's size, so u = 1 on a 256 wide entry lands 255 texels
    // from its left edge and still inside it.
    OntoEntry(*e, *page, float(e->w - 1), float(e->h - 1), out.uv);
    out.texture = Texture_GetGPUTexture(e->tp);
    return out.texture != nullptr;
}

bool BitmapTexture(const CSprite& sprite, const VectorData& data, const VectorFillStyle& style, FillTexture& out)
{
    if (style.bitmapItem < 0)
        return false;
    const VectorItem& bitmap = data.items[size_t(style.bitmapItem)];
    // Masking out bit 1 leaves bit 0 to decide for the kinds 0 to 3: 0 and 2 wrap, 1 and 3 clamp.
    out.address = (style.bitmapFillKind & ~2) != 0 ? kAddressClamp : kAddressWrap;
    if (bitmap.entryIndex < 0)
    {
        if (bitmap.texturePage < 0 || bitmap.width <= 0 || bitmap.height <= 0)
            return false;
        // The style matrix gives bitmap pixels; dividing by the size turns them into 0..1 for the
        // bitmap's own texture.
        StyleUV(style.matrix, 1.0f / float(bitmap.width), 1.0f / float(bitmap.height), 0.0f, 0.0f, out.uv);
        out.texture = Texture_GetGPUTexture(bitmap.texturePage);
        return out.texture != nullptr;
    }
    const TexturePageEntry* e = SpriteEntry(sprite, bitmap.entryIndex);
    const TexturePage* page = e != nullptr ? Texture_Get(e->tp, false, false, false, true) : nullptr;
    if (page == nullptr || page->width <= 0 || page->height <= 0 || e->ow <= 0 || e->oh <= 0)
        return false;
    StyleUV(style.matrix, 1.0f, 1.0f, 0.0f, 0.0f, out.uv);
    // Here uv still counts pixels of the original bitmap, so the scale is the ratio of stored to
    // original size. With ow = 128 and w = 64, pixel 100 lands 50 texels into the entry.
    OntoEntry(*e, *page, float(e->w) / float(e->ow), float(e->h) / float(e->oh), out.uv);
    out.texture = Texture_GetGPUTexture(e->tp);
    return out.texture != nullptr;
}

class FrameDrawer
{
public:
    // The sprite, data and colours are held by reference and must outlive the drawer; the
    // transform is copied.
    FrameDrawer(const CSprite& sprite, const VectorData& data, const float transform[16], const DrawColours& colours)
        : m_sprite(sprite), m_data(data), m_colours(colours)
    {
        std::copy(transform, transform + 16, m_transform);
    }

    // Draws the shape an entry places, for content and for clips alike. Entries that place nothing
    // or refer to an item other than a shape draw nothing.
    void Entry(const VectorDisplayEntry& e, bool antiAlias)
    {
        if (e.placesShape == 0)
            return;
        const VectorItem& item = m_data.items[size_t(e.item)];
        if (item.kind != VECTOR_ITEM_SHAPE)
            return;
        Placement p{&e, {}, antiAlias, 0.0f, 0, 0};
        // With row vectors the left matrix acts first: shape to sprite, then sprite to the room
        // position.
        Matrix_Multiply(p.m, e.matrix.data(), m_transform);
        p.fringe = antiAlias ? FringeWidth(p.m) : 0.0f;
        for (const VectorStyleGroup& group : item.groups)
            for (const VectorSubshape& s : group.subshapes)
            {
                // Fill comes before the outline, so the outline lies on top. Only a subshape with
                // too many vertices makes Fill return false, and it then loses its outline as
                // well.
                if (s.fillStyle >= 0 && !s.triangles.empty() && !Fill(p, group, s))
                    continue;
                if (s.lineStyle >= 0 && !s.lineTriangles.empty())
                    Line(p, group, s);
            }
    }

private:
    // About one anti-aliasing level of pixels in shape units, from how the
    // full transform stretches the unit vectors on the screen.
    static float FringeWidth(const float m[16])
    {
        float wvp[16], full[16], world[16], view[16], projection[16];
        Graphics::GetMatrix(MATRIX_WORLD, world);
        Graphics::GetMatrix(MATRIX_VIEW, view);
        Graphics::GetMatrix(MATRIX_PROJECTION, projection);
        // World, view and projection are joined in that order, then the shape's matrix is put in
        // front, so full takes shape units straight to clip space.
        Matrix_Multiply(wvp, world, view);
        Matrix_MultiplyTo(wvp, wvp, projection);
        Matrix_Multiply(full, m, wvp);
        int viewport[4];
        Graphics_GetViewport(viewport);
        const float z = GR_GetDepth();
        float screen[3][2];
        // The origin and one unit step along each axis. Subtracting the projected origin later
        // removes the translation and leaves only the stretch.
        const float points[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (int i = 0; i < 3; ++i)
        {
            const float x = points[i][0], y = points[i][1];
            const float w = x * full[3] + y * full[7] + z * full[11] + full[15];
            // The perspective divide; a w of zero is replaced by 1 to avoid dividing by it.
            const float inv = w != 0.0f ? 1.0f / w : 1.0f;
            screen[i][0] = (x * full[0] + y * full[4] + z * full[8] + full[12]) * inv;
            screen[i][1] = (x * full[1] + y * full[5] + z * full[9] + full[13]) * inv;
        }
        float longest = 0.0f;
        for (int i = 1; i < 3; ++i)
            longest = std::max(longest, std::hypot((screen[i][0] - screen[0][0]) * float(viewport[2]),
                                                   (screen[i][1] - screen[0][1]) * float(viewport[3])));
        // Clip space is 2 units wide across the viewport, so half of the product is the length in
        // pixels. A unit that covers 0.05 pixel gives 0.05 here and a fringe of 20 shape units at
        // level 1.
        const float half = longest * 0.5f;
        // A shape squeezed to nothing has no length to divide by; its fringe is the plain level.
        return (half > 0.0f ? 1.0f / half : 1.0f) * g_DrawSwitches.vectorAntiAliasLevel;
    }

    // False when the subshape is skipped whole (outline included).
    bool Fill(Placement& p, const VectorStyleGroup& group, const VectorSubshape& s)
    {
        const int32_t count = s.VertexCount();
        // Tested before anything is written, since the scratch buffers hold no more vertices than
        // this.
        if (count > kMaxSubshapeVerts)
        {
            g_pDebugConsole->Output("SWF subshape has too many verts!!\n");
            return false;
        }
        if (p.antiAlias && s.fillFringeOffsets.size() / 2 > size_t(kMaxSubshapeVerts)) {
            g_pDebugConsole->Output("SWF subshape has too many aa verts!!\n");
            return false;
        }
        const bool fringe = p.antiAlias && !s.fillFringeEdges.empty();
        const VectorFillStyle* style = group.fills[size_t(s.fillStyle)].get();
        // A fill without a style draws nothing, but true lets the outline still be drawn.
        if (style == nullptr)
            return true;
        Scratch& scratch = TheScratch();
        Transform(p.m, s.vertices.data(), scratch.inner.data(), count);
        // An outer vertex needs both its inner vertex and an offset, so the shorter list sets the
        // count. Without a fringe it is 0 and Outward does nothing.
        const int32_t outerCount = fringe ? std::min<int32_t>(count, int32_t(s.fillFringeOffsets.size() / 2)) : 0;
        Outward(p.m, scratch.inner.data(), s.fillFringeOffsets.data(), p.fringe, scratch.outer.data(), outerCount);
        const VectorDisplayEntry& e = *p.entry;
        if (style->kind == VECTOR_FILL_SOLID)
        {
            Solid(e, style->colour, count, fringe ? &s.fillFringeEdges : nullptr, s.triangles);
            return true;
        }
        FillTexture texture;
        const bool found = style->kind == VECTOR_FILL_GRADIENT ? GradientTexture(m_sprite, *style, texture)
                                                               : BitmapTexture(m_sprite, m_data, *style, texture);
        // A texture that cannot be had drops the fill only; the outline is still drawn.
        if (!found)
            return true;
        // Stays set after this fill. SavedStates puts the caller's modes back at the end of the
        // frame.
        RenderStateManager::SetSamplerState(0, SS_ADDRESSU, texture.address);
        RenderStateManager::SetSamplerState(0, SS_ADDRESSV, texture.address);
        Transform(texture.uv, s.vertices.data(), scratch.innerUV.data(), count);
        OutwardUV(texture.uv, s, p.fringe, scratch.outerUV.data(), outerCount);
        TriangleWriter writer(texture.texture, true, scratch.inner.data(), scratch.outer.data(), scratch.innerUV.data(),
                              scratch.outerUV.data(), Transformed(nullptr, m_colours.a, e.multiply, e.add),
                              Transformed(nullptr, m_colours.b, e.multiply, e.fringeAdd));
        if (fringe)
            writer.Fringe(s.fillFringeEdges);
        writer.Triangles(s.triangles);
        return true;
    }

    // Texture coordinates of the outer vertices: from the shape-space
    // vertex moved by its offset.
    static void OutwardUV(const float uv[16], const VectorSubshape& s, float w, float* out, int32_t count)
    {
        for (int32_t k = 0; k < count; ++k)
        {
            // The offset is added in shape space before mapping, so the texture runs on across the
            // fringe without a jump at the edge.
            const float p[2] = {s.vertices[2 * k] + s.fillFringeOffsets[2 * k] * w,
                                s.vertices[2 * k + 1] + s.fillFringeOffsets[2 * k + 1] * w};
            Transform(uv, p, out + 2 * k, 1);
        }
    }

    void Line(const Placement& p, const VectorStyleGroup& group, const VectorSubshape& s)
    {
        // Outlines beyond the scratch space are cut, without a message; the
        // 16-bit indices cannot reach past it.
        const int32_t count = std::min(s.LineVertexCount(), kMaxSubshapeVerts);
        // The same buffers as the fill used. This works because the fill's vertices have been
        // written to the batch by now.
        Scratch& scratch = TheScratch();
        Transform(p.m, s.lineVertices.data(), scratch.inner.data(), count);
        const bool fringe = p.antiAlias && !s.lineFringeEdges.empty();
        // Kept no larger than count, which also covers the texture coordinates Solid writes for
        // the outer vertices.
        const int32_t outerCount =
            fringe ? std::min({count, int32_t(s.lineFringeOffsets.size() / 2), kMaxSubshapeVerts}) : 0;
        Outward(p.m, scratch.inner.data(), s.lineFringeOffsets.data(), p.fringe, scratch.outer.data(), outerCount);
        Solid(*p.entry, group.lineColours[size_t(s.lineStyle)], count, fringe ? &s.lineFringeEdges : nullptr,
              s.lineTriangles);
    }

    // A solid fill or outline of the vertices in the scratch space. Under a
    // shader of the game's they carry the texture coordinate of the
    // sprite's first page entry, on its page, as shaders expect one.
    void Solid(const VectorDisplayEntry& e, uint32_t colour, int32_t count, const std::vector<uint16_t>* fringeEdges,
               const std::vector<uint16_t>& triangles)
    {
        // Expects the caller to have put the transformed inner and outer positions here already.
        Scratch& scratch = TheScratch();
        TextureRecord* texture = g_GraphicsDisplay.whiteTexture;
        const TexturePageEntry* first = SpriteEntry(m_sprite, 0);
        const TexturePage* page = first != nullptr ? Texture_Get(first->tp, false, false, false, true) : nullptr;
        // All conditions are needed: a game shader must be current, and the first entry's page
        // must exist with a size that can be divided by.
        const bool textured = Shader_IsUserShaderCurrent() && page != nullptr && page->width > 0 && page->height > 0;
        if (textured)
        {
            texture = Texture_GetGPUTexture(first->tp);
            for (int32_t k = 0; k < count; ++k)
            {
                // Every vertex gets the same point, the entry's top left corner. For e.x = 256 on
                // a 1024 wide page, u is 0.25 throughout.
                scratch.innerUV[2 * k] = scratch.outerUV[2 * k] = float(first->x) / float(page->width);
                scratch.innerUV[2 * k + 1] = scratch.outerUV[2 * k + 1] = float(first->y) / float(page->height);
            }
        }
        TriangleWriter writer(texture, textured, scratch.inner.data(), scratch.outer.data(), scratch.innerUV.data(),
                              scratch.outerUV.data(), Transformed(&colour, m_colours.a, e.multiply, e.add),
                              Transformed(&colour, m_colours.b, e.multiply, e.fringeAdd));
        if (fringeEdges != nullptr)
            writer.Fringe(*fringeEdges);
        writer.Triangles(triangles);
    }

    const CSprite& m_sprite;
    const VectorData& m_data;
    const DrawColours& m_colours;
    float m_transform[16];
};

// Clip layers: entering one counts it into the stencil, leaving one counts
// it out again; between, content passes where the count equals the number
// of active clips.
class ClipStack
{
public:
    ClipStack(FrameDrawer& drawer, const SavedStates& saved) : m_drawer(drawer), m_saved(saved) {}

    // Clips whose depth ends below the entry's are removed, in list order.
    void Before(const VectorDisplayEntry& e)
    {
        // Closes the gaps in place: clips that stay are moved down to the front and resize cuts
        // off the rest.
        size_t kept = 0;
        for (size_t i = 0; i < m_active.size(); ++i)
        {
            const VectorDisplayEntry* clip = m_active[i];
            // A clip reaches up to and including its clipDepth: one with clipDepth 5 still holds
            // for an entry at depth 5 and is left before one at depth 6.
            if (clip->clipDepth < e.depth)
                Leave(*clip);
            else
                m_active[kept++] = clip;
        }
        m_active.resize(kept);
    }

    void Enter(const VectorDisplayEntry& e)
    {
        // Points into the frame's entry list, which must not change while the frame is drawn.
        m_active.push_back(&e);
        RenderStateManager::SetRenderState(RS_STENCILENABLE, 1);
        // The clip shape counts wherever it covers, regardless of other clips. Inside two nested
        // clips the count is 2, inside just one of them it is 1 and fails the test for 2. This
        // needs a stencil of zero to begin with.
        RenderStateManager::SetRenderState(RS_STENCILFUNC, kCompareAlways);
        RenderStateManager::SetRenderState(RS_STENCILPASS, kStencilIncrement);
        SavedStates::WritesOff();
        // Drawn without the fringe, whose triangles would be counted as well and widen the clip.
        m_drawer.Entry(e, false);
        // Content from here on has to match the new number of clips. A clip that draws no pixels
        // therefore hides everything until it is left.
        Test(static_cast<uint32_t>(m_active.size()));
    }

    void Content(const VectorDisplayEntry& e)
    {
        // Without clips the stencil test is switched off altogether; the next Enter switches it on
        // again.
        if (m_active.empty())
            RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
        m_drawer.Entry(e, g_DrawSwitches.vectorAntiAlias);
    }

    void LeaveAll()
    {
        // Counts the remaining clips out, so the stencil is back to its earlier values for
        // whatever is drawn next.
        for (const VectorDisplayEntry* clip : m_active)
            Leave(*clip);
        m_active.clear();
    }

private:
    // Draws the clip again counting it out of the stencil.
    void Leave(const VectorDisplayEntry& clip)
    {
        // Draws the same triangles as Enter did, but decrementing, so the count falls exactly
        // where it had risen. The order in which clips are left does not matter for the sum.
        RenderStateManager::SetRenderState(RS_STENCILFUNC, kCompareAlways);
        RenderStateManager::SetRenderState(RS_STENCILPASS, kStencilDecrement);
        SavedStates::WritesOff();
        m_drawer.Entry(clip, false);
        // Uses m_count and not the list's size, because the callers shorten the list only after
        // their loop.
        Test(m_count - 1);
    }

    void Test(uint32_t reference)
    {
        m_count = reference;
        // Sets up the state for content: pass where the count equals reference, leave the stencil
        // alone, and write colour and depth as the caller had them.
        RenderStateManager::SetRenderState(RS_STENCILREF, reference);
        RenderStateManager::SetRenderState(RS_STENCILFUNC, kCompareEqual);
        RenderStateManager::SetRenderState(RS_STENCILPASS, kStencilKeep);
        m_saved.WritesOn();
    }

    FrameDrawer& m_drawer;
    const SavedStates& m_saved;
    std::vector<const VectorDisplayEntry*> m_active;
    // The number of clips now counted into the stencil. It differs from m_active.size() while
    // clips are being left.
    uint32_t m_count = 0;
};

} // namespace

void CSprite::DrawVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha) const
{
    if (vectorData == nullptr || vectorData->frames.empty())
        return;
    const VectorData& data = *vectorData;
    // Taken before the first state change, because ClipStack also restores the write masks from it
    // after each clip.
    const SavedStates saved = SavedStates::Take();
    const int32_t alphaByte = static_cast<int32_t>(Colour_AlphaToByte(alpha));
    const DrawColours colours{{Channel(colour, 0), Channel(colour, 1), Channel(colour, 2), alphaByte},
                              {Channel(colour, 0), Channel(colour, 1), Channel(colour, 2), 0}};
    float transform[16], step[16];
    Matrix_Identity(transform);
    // The origin is given in pixels and the shapes in twentieths of one, so an origin of 16
    // becomes -320.
    transform[12] = -xOrigin / kVectorScale;
    transform[13] = -yOrigin / kVectorScale;
    Matrix_Identity(step);
    step[0] = xscale * kVectorScale;
    step[5] = yscale * kVectorScale;
    // The order is origin, scale, rotation, position; the sprite turns about its origin only
    // because that was moved to zero first. For x = 640 units (32 pixels), origin 16, xscale 2,
    // angle 0 and position 100: 640 - 320 = 320, times 0.1 is 32, plus 100 is 132.
    Matrix_MultiplyTo(transform, transform, step);
    Matrix_BuildRotationZ(step, angle);
    Matrix_MultiplyTo(transform, transform, step);
    Matrix_Identity(step);
    step[12] = x;
    step[13] = y;
    Matrix_MultiplyTo(transform, transform, step);

    const int32_t count = static_cast<int32_t>(data.frames.size());
    // Adding count before the second remainder also wraps negative frames: with 4 frames, -1 shows
    // frame 3 and 5 shows frame 1.
    const VectorFrame& shown = data.frames[size_t(((frame % count) + count) % count)];
    FrameDrawer drawer(*this, data, transform, colours);
    ClipStack clips(drawer, saved);
    for (const VectorDisplayEntry& e : shown.entries)
    {
        // Clips that have ended are left before the entry is drawn, also when the entry is itself
        // a clip; otherwise it would still be counted along with them.
        clips.Before(e);
        if (e.clipDepth > 0)
            clips.Enter(e);
        else
            clips.Content(e);
    }
    // Has to come before Restore, since leaving clips draws and changes the stencil states again.
    clips.LeaveAll();
    saved.Restore();
}

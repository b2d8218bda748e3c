/*
 * Collects script vertices in a fixed array and submits them as one batch. Begin resets the single
 * shared builder and resolves the texture, the vertex calls append, and end copies everything
 * staged into the batcher's memory. Only begin clears the count, so a second end submits the same
 * vertices again, together with any added in between.
 */
#include "graphics/backend/PrimitiveBuilder.h"

#include "base/console/ReportError.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"

#include <cstring>

namespace
{
constexpr int32_t kStagingSize = 1001;

struct StagedVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// End copies the staged array byte for byte with a vertex size of 24, so padding or a new field
// here would break the batch layout.
static_assert(sizeof(StagedVertex) == 24);

struct PrimitiveBuilder
{
    int32_t kind = 0;
    int32_t texture = -1;
    int32_t count = 0;
    // Texture coordinates u, v map to (uBase + u x uSpan, vBase + v x vSpan):
    // with a page entry they run over the entry's place on its page. Kept as
    // numbers, so the entry need not outlive the call that names it.
    float uBase = 0.0f, uSpan = 1.0f, vBase = 0.0f, vSpan = 1.0f;
    StagedVertex staging[kStagingSize];
};
PrimitiveBuilder g_Builder;

// Turns the entry's pixel rectangle into fractions of its page. An entry at x 64 with a crop width
// of 32 on a page 256 wide gives uBase 0.25 and uSpan 0.125, so u = 1 becomes 0.375. An unknown
// page size counts as 1 to avoid dividing by zero.
void MapToEntry(const TexturePageEntry& e)
{
    const TexturePage* page = Texture_Get(e.tp, false, false, false, true);
    const float w = page != nullptr && page->textureWidth > 0 ? page->textureWidth : 1.0f;
    const float h = page != nullptr && page->textureHeight > 0 ? page->textureHeight : 1.0f;
    g_Builder.texture = e.tp;
    g_Builder.uBase = e.x / w;
    g_Builder.uSpan = e.cropWidth / w;
    g_Builder.vBase = e.y / h;
    g_Builder.vSpan = e.cropHeight / h;
}

void Stage(float x, float y, float u, float v, uint32_t colour)
{
    // Vertices past the limit are dropped without an error, which also bounds the copy made at the
    // end.
    if (g_Builder.count >= kStagingSize)
        return;
    // Depth is read for each vertex, so a change of depth between two calls takes effect within
    // one primitive.
    g_Builder.staging[g_Builder.count++] = {u, v, colour, x, y, GR_GetDepth()};
}

void StageTextured(float x, float y, float u, float v, uint32_t colour)
{
    Stage(x, y, g_Builder.uBase + u * g_Builder.uSpan, g_Builder.vBase + v * g_Builder.vSpan, colour);
}

// Incomplete primitives are not counted: 7 vertices make 2 triangles of a list. Strips and fans
// need two vertices before the first triangle, so 5 make 3. Too few vertices give 0 or less.
int32_t PrimitiveCount(int32_t kind, int32_t count)
{
    switch (kind)
    {
    case PRIM_POINTLIST: return count;
    case PRIM_LINELIST: return count / 2;
    case PRIM_LINESTRIP: return count - 1;
    case PRIM_TRIANGLELIST: return count / 3;
    default: return count - 2;
    }
}
} // namespace

bool GR_Draw_Primitive_Begin(int32_t kind, int64_t texture)
{
    // Reset before the texture is checked, so a rejected texture leaves an empty, untextured
    // builder and no old vertices.
    g_Builder.kind = kind;
    g_Builder.texture = -1;
    g_Builder.count = 0;
    g_Builder.uBase = g_Builder.vBase = 0.0f;
    g_Builder.uSpan = g_Builder.vSpan = 1.0f;
    if (texture == -1)
        return true;
    // The range is tested on the 64-bit value before the casts, so a large number cannot be cut
    // down to a valid page index. A page that fails to load falls through to the entry lookup.
    if (texture >= 0 && texture < g_NumTexturePages && Texture_GetSlot(static_cast<int>(texture)) &&
        Texture_EnsureLoaded(static_cast<int>(texture), false, false, false, true))
    {
        g_Builder.texture = static_cast<int32_t>(texture);
        return true;
    }
    // Any other value must be a live page entry: a script number is never
    // followed as an address.
    if (const TexturePageEntry* entry = TexturePageEntry_FromValue(texture))
    {
        MapToEntry(*entry);
        return true;
    }
    ReportError("Illegal texture supplied.");
    return false;
}

void GR_Draw_Vertex(float x, float y)
{
    // The coordinates 0, 0 are stored unmapped, even when the primitive uses a page entry.
    Stage(x, y, 0.0f, 0.0f, GR_Draw_Get_Colour());
}

void GR_Draw_Vertex_Colour(float x, float y, int32_t colour, float alpha)
{
    Stage(x, y, 0.0f, 0.0f, Colour_CombineAlpha(static_cast<uint32_t>(colour), Colour_AlphaToByte(alpha)));
}

void GR_Draw_Vertex_Texture(float x, float y, float u, float v)
{
    StageTextured(x, y, u, v, GR_Draw_Get_Colour());
}

void GR_Draw_Vertex_Texture_Colour(float x, float y, float u, float v, int32_t colour, float alpha)
{
    StageTextured(x, y, u, v, Colour_CombineAlpha(static_cast<uint32_t>(colour), Colour_AlphaToByte(alpha)));
}

void GR_Draw_Primitive_End()
{
    const int32_t kind = g_Builder.kind;
    // An unknown kind is accepted by begin and ignored here. Nothing is allocated unless at least
    // one whole primitive is staged.
    if (kind < PRIM_POINTLIST || kind > PRIM_TRIANGLEFAN || PrimitiveCount(kind, g_Builder.count) < 1)
        return;
    // The page is looked up again at submission; if it cannot be had, the primitive is submitted
    // with a null texture.
    TextureRecord* texture = nullptr;
    if (g_Builder.texture >= 0)
        if (TexturePage* page = Texture_Get(g_Builder.texture, false, false, false, true))
            texture = page->texture;
    void* out = Graphics::AllocVerts(kind, texture, 24, g_Builder.count);
    std::memcpy(out, g_Builder.staging, sizeof(StagedVertex) * static_cast<size_t>(g_Builder.count));
}

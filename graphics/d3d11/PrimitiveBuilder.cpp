/*
 * Collects the vertices of one primitive and hands them to the vertex batch as a single block.
 * Begin resets the builder and checks the texture, the vertex calls append to a fixed staging
 * array, and End copies that array out. There is one shared builder, so primitives cannot nest: a
 * second Begin discards what was staged.
 */
#include "graphics/d3d11/PrimitiveBuilder.h"

#include "graphics/d3d11/DrawState.h"
#include "graphics/d3d11/VertexBatch.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/Code/ReportError.h"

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
// End asks the batch for 24 bytes per vertex and fills them with one memcpy, so the field order
// and size here must match the batch's vertex layout.
static_assert(sizeof(StagedVertex) == 24);

struct PrimitiveBuilder
{
    int32_t kind = 0;
    int32_t texture = -1;
    int32_t count = 0;
    StagedVertex staging[kStagingSize];
};
PrimitiveBuilder g_Builder;

void Stage(float x, float y, float u, float v, uint32_t colour)
{
    // Vertices beyond the 1001st are dropped without an error, and End still submits the ones
    // before them.
    if (g_Builder.count >= kStagingSize)
        return;
    // The depth is taken at the moment of the call, so a change of depth between two vertices
    // affects the later one.
    g_Builder.staging[g_Builder.count++] = {u, v, colour, x, y, GR_GetDepth()};
}

// Seven vertices make 7 points, 3 separate lines, 6 strip lines, 2 separate triangles, or 5
// triangles in a strip or fan. Too few vertices give 0 or less, which End rejects.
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
    g_Builder.kind = kind;
    // Stays -1 until the page has been accepted, so after a refused texture the builder holds
    // none.
    g_Builder.texture = -1;
    g_Builder.count = 0;
    if (texture == -1)
        return true;
    // Only pages of the table are taken: a script number is never followed
    // as an address.
    if (texture < 0 || texture >= g_NumTexturePages || !Texture_GetSlot(static_cast<int>(texture)) ||
        !Texture_EnsureLoaded(static_cast<int>(texture), false, false, false, true))
    {
        ReportError("Illegal texture supplied.");
        return false;
    }
    g_Builder.texture = static_cast<int32_t>(texture);
    return true;
}

void GR_Draw_Vertex(float x, float y)
{
    Stage(x, y, 0.0f, 0.0f, GR_Draw_Get_Colour());
}

void GR_Draw_Vertex_Colour(float x, float y, int32_t colour, float alpha)
{
    Stage(x, y, 0.0f, 0.0f, Colour_CombineAlpha(static_cast<uint32_t>(colour), Colour_AlphaToByte(alpha)));
}

void GR_Draw_Vertex_Texture(float x, float y, float u, float v)
{
    Stage(x, y, u, v, GR_Draw_Get_Colour());
}

void GR_Draw_Vertex_Texture_Colour(float x, float y, float u, float v, int32_t colour, float alpha)
{
    Stage(x, y, u, v, Colour_CombineAlpha(static_cast<uint32_t>(colour), Colour_AlphaToByte(alpha)));
}

void GR_Draw_Primitive_End()
{
    const int32_t kind = g_Builder.kind;
    if (kind < PRIM_POINTLIST || kind > PRIM_TRIANGLEFAN || PrimitiveCount(kind, g_Builder.count) < 1)
        return;
    TextureRecord* texture = nullptr;
    // When the page cannot be had, the pointer stays null and the vertices are submitted without a
    // texture.
    if (g_Builder.texture >= 0)
        if (TexturePage* page = Texture_Get(g_Builder.texture, false, false, false, true))
            texture = page->texture;
    void* out = Graphics::AllocVerts(kind, texture, 24, g_Builder.count);
    std::memcpy(out, g_Builder.staging, sizeof(StagedVertex) * static_cast<size_t>(g_Builder.count));
}

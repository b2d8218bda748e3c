/*
 * Draws room backgrounds, whole tilemaps and single tiles. A background element becomes a tiled
 * sprite draw or, without a sprite, a fill of the viewport. Both tile entry points take the same
 * path: ResolveTexture finds how tileset pixels map to a texture, the masked tile word gives an
 * index, and TileNumber turns index and frame into a tile number, where 0 draws nothing. The tile
 * is then written as six vertices or, for a cropped entry, sent through the entry's general draw.
 * Depth, sprite origin and matrices changed on the way are put back afterwards.
 */
#include "world/backgrounds/Background_Draw.h"

#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Reader.h"
#include "graphics/backend/BatchVertices.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/QuadEmitters.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cstring>

// ANDed with every tile word before its index and flags are read, so clearing a bit here affects
// tilemaps and single tiles alike.
uint32_t g_TileGlobalMask = TILE_DEFAULT_MASK;

namespace
{
// Quads reserved at once: what one 16384-vertex block holds.
constexpr int32_t kTilesPerBlock = 16384 / 6;

using V16 = BatchVertex16;
using V24 = BatchVertex24;

// Where a tileset's pixels lie: a texture and the mapping from tileset
// pixels to texture coordinates, or an entry to draw tile by tile.
struct TilesetTexture
{
    // After a successful resolve either this or cropped is set, never both; callers test cropped
    // to choose the way of drawing.
    TextureRecord* texture = nullptr;
    float u0 = 0, v0 = 0, du = 0, dv = 0; // u = u0 + x * du
    TexturePageEntry* cropped = nullptr;
    // Stored pixels per tileset pixel: an entry 512 wide for an original width of 1024 gives rx =
    // 0.5.
    float rx = 1, ry = 1;
};

bool ResolveTexture(const CBackground& tileset, TilesetTexture& out)
{
    auto* entry = reinterpret_cast<TexturePageEntry*>(const_cast<void*>(tileset.GetTexturePageEntry()));
    if (entry == nullptr) {
        // Without an entry the tileset is the whole texture, so pixel x maps to x / width. The
        // size is checked first because it becomes a divisor.
        if (tileset.GetTextureId() < 0 || tileset.GetWidth() <= 0 || tileset.GetHeight() <= 0 ||
            !Texture_EnsureLoaded(tileset.GetTextureId(), false, false, false, true))
            return false;
        TexturePage* page = Texture_Get(tileset.GetTextureId(), false, false, false, true);
        if (page == nullptr || page->texture == nullptr)
            return false;
        out.texture = page->texture;
        out.du = 1.0f / static_cast<float>(tileset.GetWidth());
        out.dv = 1.0f / static_cast<float>(tileset.GetHeight());
        return true;
    }
    TexturePageEntry e;
    std::memcpy(&e, entry, sizeof e); // entries may sit at any byte offset
    // The original size divides the stored size just below.
    if (e.ow == 0 || e.oh == 0)
        return false;
    out.rx = static_cast<float>(e.w) / static_cast<float>(e.ow);
    out.ry = static_cast<float>(e.h) / static_cast<float>(e.oh);
    // A trimmed entry lacks part of the original area, so a single linear mapping would hit wrong
    // pixels. Its tiles go through the general draw instead, and u0 to dv stay unset.
    if (e.xOffset != 0 || e.yOffset != 0 || e.cropWidth != e.ow || e.cropHeight != e.oh) {
        out.cropped = entry;
        return true;
    }
    Texture_EnsureLoaded(e.tp, false, false, false, true);
    TexturePage* page = Texture_Get(e.tp, false, false, false, true);
    if (page == nullptr || page->texture == nullptr)
        return false;
    out.texture = page->texture;
    // Example: an entry at x = 100 on a page 1024 wide with rx = 0.5 maps tileset pixel 64 to (100
    // + 64 * 0.5) / 1024 = 132 / 1024.
    out.u0 = static_cast<float>(e.x) * page->texelWidth;
    out.v0 = static_cast<float>(e.y) * page->texelHeight;
    out.du = out.rx * page->texelWidth;
    out.dv = out.ry * page->texelHeight;
    return true;
}

// The frames-table entry (tile number) for an index at a frame; 0: nothing.
uint32_t TileNumber(const CBackground& tileset, uint32_t index, int32_t frame)
{
    if (tileset.m_pFrames == nullptr || tileset.frame_count <= 0)
        return 0;
    // The frames of one index lie side by side: with 4 frames, index 5 at frame 2 is entry 22, at
    // byte 88. The product is taken in 64 bits so that it cannot wrap before the range check. That
    // check covers the whole table, not one index's frames, so the caller has to keep frame within
    // 0 to frame_count - 1.
    const int64_t at = static_cast<int64_t>(index) * tileset.frame_count + frame;
    if (at < 0 || at >= static_cast<int64_t>(tileset.tile_count) * tileset.frame_count)
        return 0;
    return GameData_ReadU32(tileset.m_pFrames + at * 4);
}

void TileSource(const CBackground& tileset, uint32_t k, float& left, float& top)
{
    // At least one column, as the count is used for both remainder and division.
    const uint32_t columns = static_cast<uint32_t>(std::max(tileset.tile_columns, 1));
    const auto sx = static_cast<uint32_t>(tileset.tile_horizontal_separator);
    const auto sy = static_cast<uint32_t>(tileset.tile_vertical_separator);
    // Each tile has the separation on both sides, so neighbours are width + 2 * sx apart. With
    // width 16, separation 2 and 8 columns, tile 10 is in column 2, row 1, at left = 2 + 2 * 20 =
    // 42.
    left = static_cast<float>(sx + (k % columns) * (2 * sx + static_cast<uint32_t>(tileset.tile_width)));
    top = static_cast<float>(sy + (k / columns) * (2 * sy + static_cast<uint32_t>(tileset.tile_height)));
}

// Six vertices of one tile cell with the corner table's coordinates.
void WriteTile(V24* v, const TilesetTexture& t, const CBackground& tileset, uint32_t k, uint32_t word, float x,
               float y, float z, uint32_t colour)
{
    float left, top;
    TileSource(tileset, k, left, top);
    // Mirror and flip only swap the edges of the source rectangle; the cell on screen stays where
    // it is.
    float l = t.u0 + left * t.du, r = t.u0 + (left + static_cast<float>(tileset.tile_width)) * t.du;
    float tp = t.v0 + top * t.dv, b = t.v0 + (top + static_cast<float>(tileset.tile_height)) * t.dv;
    if (word & TILE_MIRROR)
        std::swap(l, r);
    if (word & TILE_FLIP)
        std::swap(tp, b);
    struct UV
    {
        float u, v;
    } tl{l, tp}, tr{r, tp}, bl{l, b}, br{r, b};
    // A quarter turn clockwise: the source's bottom-left corner shows at the top left and its
    // top-left at the top right. It uses the edges already swapped above, so mirror and flip come
    // before the rotation.
    if (word & TILE_ROTATE) {
        tl = {l, b};
        tr = {l, tp};
        bl = {r, b};
        br = {r, tp};
    }
    const float x2 = x + static_cast<float>(tileset.tile_width), y2 = y + static_cast<float>(tileset.tile_height);
    // Two triangles, top-left, top-right, bottom-left and bottom-left, top-right, bottom-right,
    // share the diagonal.
    v[0] = {tl.u, tl.v, colour, x, y, z};
    v[1] = {tr.u, tr.v, colour, x2, y, z};
    v[2] = {bl.u, bl.v, colour, x, y2, z};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {br.u, br.v, colour, x2, y2, z};
}

// One tile of a cropped entry, through the entry's general draw.
void DrawTileGeneral(const TilesetTexture& t, const CBackground& tileset, uint32_t k, uint32_t word, float x, float y,
                     uint32_t colour, float alpha)
{
    float left, top;
    TileSource(tileset, k, left, top);
    const float tw = static_cast<float>(tileset.tile_width), th = static_cast<float>(tileset.tile_height);
    const float m = (word & TILE_MIRROR) ? 1.0f : 0.0f;
    const float f = (word & TILE_FLIP) ? 1.0f : 0.0f;
    const bool rotate = (word & TILE_ROTATE) != 0;
    // Negative scales and the turn make the image extend back from its start point, so the start
    // moves to the opposite edge. A mirrored tile 16 wide starts at x + 16 and runs back to x; one
    // that is only rotated starts at the cell's right edge, x + th.
    const float dx = rotate ? th * (1.0f - f) : m * tw;
    const float dy = rotate ? m * tw : f * th;
    const uint32_t colours[4] = {colour, colour, colour, colour};
    // The source rectangle is in stored pixels and the scale divides the ratio out again: with rx
    // = 0.5 a 16-pixel tile reads 8 stored pixels at scale 2. The order of mirror, flip and turn
    // has to give the same picture as WriteTile.
    TexturePageEntry_DrawGeneral(t.cropped, left * t.rx, top * t.ry, tw * t.rx, th * t.ry, x + dx, y + dy,
                                 (1.0f - 2.0f * m) / t.rx, (1.0f - 2.0f * f) / t.ry, rotate ? -90.0f : 0.0f, colours,
                                 alpha);
}

// Whether blending by these factors leaves the source where its alpha is one.
bool KeepsOpaqueSource(uint32_t source, uint32_t dest)
{
    // At source alpha 1, both accepted source factors weigh the source by 1 and both accepted
    // destination factors weigh the old pixel by 0.
    constexpr uint32_t kZero = 1, kOne = 2, kSourceAlpha = 5, kInverseSourceAlpha = 6;
    return (source == kOne || source == kSourceAlpha) && (dest == kZero || dest == kInverseSourceAlpha);
}

// Whether an opaque fill of the viewport leaves exactly its colour in every
// pixel through the current states, as a clear does: no shader of the
// game's, every channel written, no depth, stencil or alpha test, and
// blending (if on) that keeps an opaque source.
bool OpaqueFillIsClear()
{
    using RSM = RenderStateManager;
    // An alpha of 255 is taken to pass the alpha test only while the reference is lower. Fog and
    // culling are not asked about because the strip pass in FillViewport turns both off itself.
    constexpr uint32_t kOpaqueRef = 255;
    return !Shader_IsUserShaderCurrent() && (RSM::GetRenderState(RS_COLORWRITEENABLE) & 15u) == 15u &&
           RSM::GetRenderState(RS_ZTESTENABLE) == 0 && RSM::GetRenderState(RS_STENCILENABLE) == 0 &&
           (RSM::GetRenderState(RS_ALPHATESTENABLE) == 0 || RSM::GetRenderState(RS_ALPHAREF) < kOpaqueRef) &&
           (RSM::GetRenderState(RS_ALPHABLENDENABLE) == 0 ||
            (KeepsOpaqueSource(RSM::GetRenderState(RS_SRCBLEND), RSM::GetRenderState(RS_DESTBLEND)) &&
             KeepsOpaqueSource(RSM::GetRenderState(RS_SRCBLENDALPHA), RSM::GetRenderState(RS_DESTBLENDALPHA))));
}

// The viewport as a strip in clip space. A game shader may read texture
// coordinates, so it gets them, over the white texture.
void EmitViewportStrip(uint32_t colour)
{
    // Without a white texture even a game shader gets the plain strip below.
    TextureRecord* white = g_GraphicsDisplay.whiteTexture;
    if (white != nullptr && Shader_IsUserShaderCurrent()) {
        // The stride of 24 and the count of 4 must match the vertex type and the writes that
        // follow. The corners are clip coordinates only under the identity matrices that
        // FillViewport sets.
        auto* v = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLESTRIP, white, 24, 4));
        v[0] = {0.0f, 0.0f, colour, -1.0f, -1.0f, 1.0f};
        v[1] = {0.0f, 1.0f, colour, -1.0f, 1.0f, 1.0f};
        v[2] = {1.0f, 0.0f, colour, 1.0f, -1.0f, 1.0f};
        v[3] = {1.0f, 1.0f, colour, 1.0f, 1.0f, 1.0f};
        return;
    }
    auto* v = static_cast<V16*>(Graphics::AllocVerts(PRIM_TRIANGLESTRIP, nullptr, 16, 4));
    v[0] = {-1.0f, -1.0f, 1.0f, colour};
    v[1] = {-1.0f, 1.0f, 1.0f, colour};
    v[2] = {1.0f, -1.0f, 1.0f, colour};
    v[3] = {1.0f, 1.0f, 1.0f, colour};
}

void FillViewport(const LayerBackgroundSettings& s)
{
    const float a = s.alpha * 255.0f;
    // Clamped before the cast, since converting an out-of-range float to an unsigned integer is
    // undefined. An alpha of 0.5 gives 127.5, cut to 127.
    const uint32_t alpha = a >= 255.0f ? 255u : (a <= 0.0f ? 0u : static_cast<uint32_t>(a));
    // The top byte of blend is dropped; opacity comes from the alpha setting alone.
    const uint32_t colour = (alpha << 24) | (static_cast<uint32_t>(s.blend) & 0xFFFFFFu);
    // The same pixels as the shaded full-viewport pass, which costs a
    // software rasteriser several times a clear.
    if (alpha == 255u && OpaqueFillIsClear()) {
        // Geometry still in the batch has to be drawn before the clear, or it would land on top of
        // the fill.
        Graphics::Flush();
        Graphics::Clear(colour, 1.0f, 0, CLEAR_COLOUR);
        return;
    }
    const SavedMatrices saved = Graphics_SetIdentityMatrices();
    RenderStateManager::PushStates();
    RenderStateManager::SetRenderState(RS_CULLMODE, 0);
    RenderStateManager::SetRenderState(RS_FOGENABLE, 0);
    EmitViewportStrip(colour);
    // The strip is only queued until this flush, so it must happen while the identity matrices and
    // the changed states still apply.
    Graphics::Flush();
    Graphics_RestoreMatrices(saved);
    RenderStateManager::PopStates(false);
}
} // namespace

void Layer_DrawBackgroundElement(const CullingRect& rect, const CLayer* layer, const CLayerBackgroundElement* element)
{
    const LayerBackgroundSettings* s = element->settings;
    if (s == nullptr || s->visible == 0)
        return;
    CSprite* sprite = Sprite_Data(s->spriteIndex);
    // No sprite means a plain colour background.
    if (sprite == nullptr) {
        FillViewport(*s);
        return;
    }
    if (sprite->EnabledNineSlice() != nullptr) {
        ReportError("Background can't draw sprites that have nine-slice drawing enabled\n");
        return; // the sprite's tiled draw refuses nine-slice sprites as well
    }
    float xscale = s->xscale, yscale = s->yscale;
    // Stretching replaces the element's own scale: a room 1280 wide and a sprite 320 wide give 4.
    // Without a current room or with an empty sprite the own scale stays, which also avoids
    // dividing by zero.
    if (s->stretch != 0 && Run_CurrentRoom != nullptr && sprite->width > 0 && sprite->height > 0) {
        xscale = static_cast<float>(Run_CurrentRoom->m_width) / static_cast<float>(sprite->width);
        yscale = static_cast<float>(Run_CurrentRoom->m_height) / static_cast<float>(sprite->height);
    }
    // The background is placed by its corner, whatever the sprite's origin.
    const int32_t ox = sprite->originX, oy = sprite->originY;
    // The sprite is shared, so its origin is cleared only for this one draw. Keep any early return
    // out of the lines up to the restore.
    sprite->originX = sprite->originY = 0;
    sprite->DrawTiled(static_cast<int32_t>(s->imageIndex), layer->x, layer->y, xscale, yscale, s->htiled != 0,
                      s->vtiled != 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      static_cast<uint32_t>(s->blend), s->alpha);
    sprite->originX = ox;
    sprite->originY = oy;
}

void Tilemap_Draw(const CullingRect& rect, const CLayer* layer, const CLayerTilemapElement* element, float x, float y,
                  float depth)
{
    const CBackground* tileset = Background_Data(element->tilesetIndex);
    if (tileset == nullptr || element->tiles == nullptr || tileset->tile_width <= 0 || tileset->tile_height <= 0)
        return;
    TilesetTexture t;
    if (!ResolveTexture(*tileset, t))
        return;
    // With a layer, the element's offset on it and the current depth replace the position and
    // depth passed in; those count only when layer is null.
    if (layer != nullptr) {
        x = element->x + layer->x;
        y = element->y + layer->y;
        depth = GR_GetDepth();
    }
    // A tile bit survives only if both the element's mask and the global one keep it.
    const uint32_t mask = element->tileMask & g_TileGlobalMask;
    const int32_t frame = static_cast<int32_t>(element->frame);
    const float tw = static_cast<float>(tileset->tile_width), th = static_cast<float>(tileset->tile_height);
    const int32_t width = element->width;

    // The general draw takes no depth argument, so the depth goes through the global state and is
    // restored after the loop. This path visits every cell and does not cull against rect.
    if (t.cropped != nullptr) {
        const float saved = GR_GetDepth();
        GR_SetDepth(depth);
        for (int32_t j = 0; j < element->height; ++j)
            for (int32_t i = 0; i < width; ++i) {
                const uint32_t word = element->tiles[j * width + i] & mask;
                const uint32_t k = (word & TILE_INDEX_MASK) != 0 ? TileNumber(*tileset, word & TILE_INDEX_MASK, frame) : 0;
                if (k != 0)
                    DrawTileGeneral(t, *tileset, k, word, x + static_cast<float>(i) * tw,
                                    y + static_cast<float>(j) * th, 0xFFFFFFFFu, 1.0f);
            }
        GR_SetDepth(saved);
        return;
    }

    // Culling takes the map's whole-pixel position; drawing the exact one.
    const auto X = static_cast<float>(static_cast<int32_t>(x)), Y = static_cast<float>(static_cast<int32_t>(y));
    // The range is half open. With 16-pixel tiles at X = 0, a rect from 40 to 100 gives i0 = 2 and
    // i1 = 116 / 16 = 7, so columns 2 to 6 cover 32 to 112. Adding one tile size on the far side
    // keeps the partly visible last column.
    const int32_t i0 = std::max(0, static_cast<int32_t>((rect.left - X) / tw));
    const int32_t i1 = std::min(width, static_cast<int32_t>((rect.right - X + tw) / tw));
    const int32_t j0 = std::max(0, static_cast<int32_t>((rect.top - Y) / th));
    const int32_t j1 = std::min(element->height, static_cast<int32_t>((rect.bottom - Y + th) / th));
    if (j1 <= j0 || i1 <= i0)
        return;
    // Cells still to visit, the current one included; the loop header lowers it for skipped cells
    // too.
    int32_t remaining = (j1 - j0) * (i1 - i0);
    V24* block = nullptr;
    int32_t free = 0;
    for (int32_t j = j0; j < j1; ++j)
        for (int32_t i = i0; i < i1; ++i, --remaining) {
            const uint32_t word = element->tiles[j * width + i] & mask;
            const uint32_t index = word & TILE_INDEX_MASK;
            const uint32_t k = index != 0 ? TileNumber(*tileset, index, frame) : 0;
            if (k == 0)
                continue;
            // Vertices are reserved only when a visible tile needs them, so an empty area reserves
            // none. A block holds at most 16384 / 6 = 2730 tiles: 5000 filled cells take one block
            // of 2730 and one of 2270.
            if (free == 0) {
                free = std::min(remaining, kTilesPerBlock);
                block = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, t.texture, 24, free * 6));
            }
            WriteTile(block, t, *tileset, k, word, x + static_cast<float>(i) * tw, y + static_cast<float>(j) * th,
                      depth, 0xFFFFFFFFu);
            block += 6;
            --free;
        }
    // Empty cells leave the end of the last block unwritten. Those vertices are given back, or
    // they would be drawn with undefined contents.
    if (free > 0)
        Graphics::UnallocVerts(free * 6);
}

void Tile_Draw(int32_t tilesetIndex, uint32_t data, int32_t frame, float x, float y, float depth)
{
    const CBackground* tileset = Background_Data(tilesetIndex);
    // The frame count is the divisor of the remainder taken below.
    if (tileset == nullptr || tileset->frame_count <= 0)
        return;
    TilesetTexture t;
    if (!ResolveTexture(*tileset, t))
        return;
    const uint32_t word = data & g_TileGlobalMask;
    const uint32_t index = word & TILE_INDEX_MASK;
    // The frame wraps round: frame 7 of 4 becomes frame 3.
    const uint32_t k = index != 0 ? TileNumber(*tileset, index, frame % tileset->frame_count) : 0;
    if (k == 0)
        return;
    const uint32_t colour = GR_Draw_Get_Colour();
    const float alpha = GR_Draw_Get_Alpha();
    if (t.cropped != nullptr) {
        const float saved = GR_GetDepth();
        GR_SetDepth(depth);
        // The general draw takes alpha as its own argument, so the colour's top byte is cleared
        // here.
        DrawTileGeneral(t, *tileset, k, word, x, y, colour & 0xFFFFFFu, alpha);
        GR_SetDepth(saved);
        return;
    }
    // The direct path carries alpha in the colour's top byte instead, so it is clamped to stay
    // within 0 to 255.
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    auto* v = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, t.texture, 24, 6));
    WriteTile(v, t, *tileset, k, word, x, y, depth, (colour & 0xFFFFFFu) | (a << 24));
}

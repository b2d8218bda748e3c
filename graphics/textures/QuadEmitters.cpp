/*
 * Turns draw requests for whole pages and page entries into batched vertices. A page index goes
 * through WholePage and an entry through EntryPage; without a page the draw returns false. The
 * draws then settle four corners, four colours and a uv rectangle, clockwise from top-left, and
 * pass them to Texture_EmitQuad, while the tiled forms write their vertices straight into the
 * batch. Depth is read from GR_GetDepth when the vertices are written, so it must be set before
 * the draw. Zero sizes found on the way are replaced in the shared page or entry itself, not in a
 * copy.
 */
#include "graphics/textures/QuadEmitters.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/QuadColours.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cmath>

namespace
{
// One batched vertex: six 4-byte fields, matching the 24 passed to AllocVerts. A changed field
// means changing that number at each AllocVerts call too.
struct V24
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// Places the box (left, top)-(right, bottom), given relative to (x, y), on
// screen, turned by angle unless it is below the threshold.
void PlaceBox(QuadPoint (&out)[4], float x, float y, float left, float top, float right, float bottom, float angle,
              float threshold)
{
    // This order must stay in step with Texture_EmitQuad, which pairs corner, colour and uv by
    // index.
    const QuadPoint offsets[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Skips the trigonometry, so an unrotated box keeps exactly axis-aligned edges.
    if (std::fabs(angle) < threshold)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = {x + offsets[i].x, y + offsets[i].y};
        return;
    }
    // With y growing downwards this turns counter-clockwise: at a quarter turn s is 1 and c is 0,
    // so the offset (10, 0) lands at (x, y - 10), above the placement point.
    const float s = std::sin(angle), c = std::cos(angle);
    for (int i = 0; i < 4; ++i)
        out[i] = {x + c * offsets[i].x + s * offsets[i].y, y - s * offsets[i].x + c * offsets[i].y};
}

// Returns alpha in the top byte with the colour bits zero, ready to be combined with a 24-bit
// colour.
uint32_t AlphaTruncated(float alpha)
{
    return Colour_AlphaToByte(alpha) << 24;
}

// Unlike AlphaTruncated this rounds to nearest: 0.5 gives 127.5 and so 128. The clamp keeps an
// alpha outside 0 to 1 from spilling past the byte.
uint32_t AlphaRounded(float alpha)
{
    return static_cast<uint32_t>(std::clamp(std::lround(alpha * 255.0f), 0L, 255L)) << 24;
}

void Fill(uint32_t (&colours)[4], uint32_t c)
{
    colours[0] = colours[1] = colours[2] = colours[3] = c;
}

void CopyQuad(uint32_t (&colours)[4], const uint32_t* quad)
{
    std::copy(quad, quad + 4, colours);
}

// The page of an entry, ready to draw, with a zero target size made 1.
TexturePage* EntryPage(TexturePageEntry* entry)
{
    if (!entry)
        return nullptr;
    // The 1 is stored in the entry and stays there. TexturePageEntry_DrawPart divides by these
    // sizes, so they must not be zero.
    if (entry->cropWidth == 0)
        entry->cropWidth = 1;
    if (entry->cropHeight == 0)
        entry->cropHeight = 1;
    return Texture_Get(entry->tp, false, false, false, true);
}

// Takes a page index and, unlike EntryPage, has the page loaded first. Null from here makes the
// calling draw return false.
TexturePage* WholePage(int page)
{
    if (!Texture_EnsureLoaded(page, false, false, false, true))
        return nullptr;
    return Texture_Get(page, false, false, false, true);
}

// Maps the entry's rectangle on the page to uv by multiplying with the texel size: x 64 and w 32
// with a texelWidth of 1/256 give u from 0.25 to 0.375. The rectangle's w and h may differ from
// cropWidth and cropHeight, which set the size on screen.
void EmitSourceRect(TexturePage* page, const TexturePageEntry* entry, const QuadPoint (&corners)[4],
                    const uint32_t (&colours)[4])
{
    const float uLeft = static_cast<float>(entry->x) * page->texelWidth;
    const float vTop = static_cast<float>(entry->y) * page->texelHeight;
    Texture_EmitQuad(page->texture, corners, uLeft, vTop, uLeft + static_cast<float>(entry->w) * page->texelWidth,
                     vTop + static_cast<float>(entry->h) * page->texelHeight, colours);
}

// Shared by the whole-page part draws. The part's top-left corner lands on (x, y), which is also
// the point it turns about; left and top only select the texels.
bool PagePart(int pageIndex, float left, float top, float width, float height, float x, float y, float xScale,
              float yScale, float angle, float threshold, const uint32_t (&colours)[4])
{
    TexturePage* page = WholePage(pageIndex);
    if (!page)
        return false;
    QuadPoint corners[4];
    PlaceBox(corners, x, y, 0, 0, width * xScale, height * yScale, angle, threshold);
    Texture_EmitQuad(page->texture, corners, left * page->texelWidth, top * page->texelHeight,
                     (left + width) * page->texelWidth, (top + height) * page->texelHeight, colours);
    return true;
}

// Cuts a part given in full-frame coordinates to the packed image: moves the
// placement by the cropped margin (rotated) and returns the part relative to
// the packed image.
void ClipToPacked(const TexturePageEntry* entry, float& left, float& top, float& width, float& height, float& x,
                  float& y, float xScale, float yScale, float angle)
{
    // Taken from the angle directly, without the threshold PlaceBox applies.
    const float s = std::sin(angle), c = std::cos(angle);
    const float targetX = entry->xOffset, targetY = entry->yOffset;
    // The part starts inside the cropped margin, which holds no texels. With xOffset 10, left 4
    // and width 20, d is 6: left becomes 0, width 14, and x moves by 6 * xScale at angle 0. A part
    // starting at 15 takes the other branch and only has left changed to 5. The width can end up
    // zero or negative when the part lies wholly in the margin.
    if (targetX > left)
    {
        const float d = targetX - left;
        left = 0;
        width -= d;
        x += d * c * xScale;
        y -= d * s * yScale;
    }
    else
        left -= targetX;
    // The same cut for the vertical axis, using the top margin.
    if (targetY > top)
    {
        const float d = targetY - top;
        top = 0;
        height -= d;
        x += d * s * xScale;
        y += d * c * yScale;
    }
    else
        top -= targetY;
}
} // namespace

void Texture_EmitQuad(TextureRecord* texture, const QuadPoint (&p)[4], float uLeft, float vTop, float uRight,
                      float vBottom, const uint32_t (&c)[4])
{
    // Two triangles, p1-p2-p3 and p3-p4-p1, sharing the diagonal from top-left to bottom-right.
    // Corner colours are interpolated across that split.
    auto* v = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, texture, 24, 6));
    const float z = GR_GetDepth();
    v[0] = {uLeft, vTop, c[0], p[0].x, p[0].y, z};
    v[1] = {uRight, vTop, c[1], p[1].x, p[1].y, z};
    v[2] = {uRight, vBottom, c[2], p[2].x, p[2].y, z};
    v[3] = v[2];
    v[4] = {uLeft, vBottom, c[3], p[3].x, p[3].y, z};
    v[5] = v[0];
}

bool Texture_Draw(int pageIndex, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                  float angle, uint32_t colour, float alpha)
{
    TexturePage* page = WholePage(pageIndex);
    if (!page)
        return false;
    // An empty page is given a size of 8 with texels of 1/8, so that the quad has an area and its
    // uv runs from 0 to 8 * 0.125 = 1. The values stay in the page record.
    if (page->width == 0 || page->height == 0)
    {
        page->width = page->height = page->textureWidth = page->textureHeight = 8;
        page->texelWidth = page->texelHeight = 0.125f;
    }
    // The origin is scaled with the picture before the rotation, so it ends up exactly on (x, y):
    // an xOrigin of 16 at xScale 2 puts the left edge at -32.
    const float left = -xOrigin * xScale, top = -yOrigin * yScale;
    QuadPoint corners[4];
    PlaceBox(corners, x, y, left, top, left + page->width * xScale, top + page->height * yScale, angle, 0.001f);
    uint32_t colours[4];
    // The top byte of colour is dropped; opacity comes from alpha alone.
    Fill(colours, (colour & 0xFFFFFF) | AlphaTruncated(alpha));
    Texture_EmitQuad(page->texture, corners, 0, 0, page->width * page->texelWidth, page->height * page->texelHeight,
                     colours);
    return true;
}

bool TexturePageEntry_Draw(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                           float yScale, float angle, uint32_t colour, float alpha)
{
    TexturePage* page = EntryPage(entry);
    if (!page)
        return false;
    uint32_t colours[4];
    // These colours already include alpha, one per corner, so no alpha byte is merged in here.
    CopyQuad(colours, GR_Get_QuadColours(static_cast<int32_t>(colour), alpha));
    // A frame cropped when packed lands where it lay in the full frame.
    const float left = (entry->xOffset - xOrigin) * xScale, top = (entry->yOffset - yOrigin) * yScale;
    QuadPoint corners[4];
    PlaceBox(corners, x, y, left, top, left + entry->cropWidth * xScale, top + entry->cropHeight * yScale, angle,
             0.001f);
    EmitSourceRect(page, entry, corners, colours);
    return true;
}

// A single colour for all four corners; placement and uv are left to PagePart.
bool Texture_DrawPart(int page, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, float angle, uint32_t colour, float alpha)
{
    uint32_t colours[4];
    Fill(colours, (colour & 0xFFFFFF) | AlphaTruncated(alpha));
    return PagePart(page, left, top, width, height, x, y, xScale, yScale, angle, 0.001f, colours);
}

bool TexturePageEntry_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                               float y, float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    TexturePage* page = EntryPage(entry);
    if (!page)
        return false;
    // Must come before the limits below, which expect left and top relative to the packed image.
    ClipToPacked(entry, left, top, width, height, x, y, xScale, yScale, angle);
    // Trims the far edges: with cropWidth 50, left 40 and width 20, only 10 remain.
    width = std::min(width, static_cast<float>(entry->cropWidth) - left);
    height = std::min(height, static_cast<float>(entry->cropHeight) - top);
    // Nothing of the part is visible. This still counts as success, since false is kept for a page
    // that cannot be drawn.
    if (width <= 0 || height <= 0)
        return true;
    uint32_t colours[4];
    CopyQuad(colours, GR_Get_QuadColours(static_cast<int32_t>(colour), alpha));
    QuadPoint corners[4];
    PlaceBox(corners, x, y, 0, 0, width * xScale, height * yScale, angle, 0.001f);
    // Scale from crop pixels to page pixels, for entries stored at another size. With w 32 and
    // cropWidth 64, rx is 0.5, so a left of 16 starts 8 pixels into the entry's rectangle.
    const float rx = static_cast<float>(entry->w) / entry->cropWidth;
    const float ry = static_cast<float>(entry->h) / entry->cropHeight;
    const float uLeft = (entry->x + left * rx) * page->texelWidth;
    const float vTop = (entry->y + top * ry) * page->texelHeight;
    Texture_EmitQuad(page->texture, corners, uLeft, vTop, uLeft + width * rx * page->texelWidth,
                     vTop + height * ry * page->texelHeight, colours);
    return true;
}

bool Texture_DrawGeneral(int page, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, float angle, const uint32_t (&colours)[4], float alpha)
{
    uint32_t c[4];
    // Each corner keeps its own colour, but its top byte is replaced by the one common alpha.
    for (int i = 0; i < 4; ++i)
        c[i] = (colours[i] & 0xFFFFFF) | AlphaTruncated(alpha);
    // The threshold is a tenth of that in Texture_DrawPart, so smaller angles are still rotated.
    return PagePart(page, left, top, width, height, x, y, xScale, yScale, angle, 0.0001f, c);
}

bool TexturePageEntry_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                                  float y, float xScale, float yScale, float angle, const uint32_t (&colours)[4],
                                  float alpha)
{
    TexturePage* page = EntryPage(entry);
    if (!page)
        return false;
    ClipToPacked(entry, left, top, width, height, x, y, xScale, yScale, angle);
    width = std::min(static_cast<float>(entry->cropWidth), width);
    height = std::min(static_cast<float>(entry->cropHeight), height);
    uint32_t c[4];
    // Rounded here, while the page form Texture_DrawGeneral uses AlphaTruncated; the two can
    // differ by one step for the same alpha.
    const uint32_t a = AlphaRounded(alpha);
    static constexpr uint32_t kCornerMarks[4] = {0, 1, 0x10000, 0x10001};
    for (int i = 0; i < 4; ++i)
    {
        c[i] = (colours[i] & 0xFFFFFF) | a;
        // Hides the corner's number in the colour: bit 0 takes its low bit and bit 16 its high
        // bit, both cleared first by the mask. Corner 2, bottom-right, gets 0x10000 and corner 3
        // gets 0x10001. The cost is the lowest bit of two colour channels.
        if (g_DrawSwitches.cornerId)
            c[i] = (c[i] & 0xFFFEFFFE) | kCornerMarks[i];
    }
    QuadPoint corners[4];
    PlaceBox(corners, x, y, 0, 0, width * xScale, height * yScale, angle, 0.0001f);
    Texture_EmitQuad(page->texture, corners, (entry->x + left) * page->texelWidth, (entry->y + top) * page->texelHeight,
                     (entry->x + left + width) * page->texelWidth, (entry->y + top + height) * page->texelHeight, c);
    return true;
}

// The corners are used as given: no offset, scale or rotation of the entry is applied, so the
// whole stored rectangle is stretched over them.
bool TexturePageEntry_DrawPos(TexturePageEntry* entry, const QuadPoint (&corners)[4], uint32_t colour, float alpha)
{
    TexturePage* page = EntryPage(entry);
    if (!page)
        return false;
    uint32_t colours[4];
    CopyQuad(colours, GR_Get_QuadColours(static_cast<int32_t>(colour), alpha));
    EmitSourceRect(page, entry, corners, colours);
    return true;
}

// Draws at natural size in white with the current drawing alpha, its top-left corner on (x, y).
bool Texture_DrawSimple(int pageIndex, float x, float y)
{
    TexturePage* page = WholePage(pageIndex);
    if (!page)
        return false;
    uint32_t colours[4];
    CopyQuad(colours, GR_Get_QuadColours(0xFFFFFF, GR_Draw_Get_Alpha()));
    QuadPoint corners[4];
    // Angle 0 is below the threshold of 1, so PlaceBox takes its unrotated path.
    PlaceBox(corners, x, y, 0, 0, page->width, page->height, 0, 1.0f);
    Texture_EmitQuad(page->texture, corners, 0, 0, page->width * page->texelWidth, page->height * page->texelHeight,
                     colours);
    return true;
}

bool TexturePageEntry_DrawSimple(TexturePageEntry* entry, float x, float y)
{
    TexturePage* page = EntryPage(entry);
    if (!page)
        return false;
    uint32_t colours[4];
    CopyQuad(colours, GR_Get_QuadColours(0xFFFFFF, GR_Draw_Get_Alpha()));
    QuadPoint corners[4];
    // The entry's offset restores the margin cut off in packing, so (x, y) is the corner of the
    // full frame.
    PlaceBox(corners, x + entry->xOffset, y + entry->yOffset, 0, 0, entry->cropWidth, entry->cropHeight, 0, 1.0f);
    EmitSourceRect(page, entry, corners, colours);
    return true;
}

bool Texture_DrawTiled(int pageIndex, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileX, bool tileY, float viewLeft, float viewTop, float viewWidth, float viewHeight,
                       uint32_t colour, float alpha)
{
    TexturePage* page = WholePage(pageIndex);
    if (!page)
        return false;
    // Whole-pixel steps, truncated, although each tile is drawn at its full scaled size: a
    // 10-pixel page at scale 1.25 steps by 12 and draws 12.5, so neighbours overlap by half a
    // pixel.
    const int w = static_cast<int>(page->width * xScale), h = static_cast<int>(page->height * yScale);
    // The steps serve as modulus and loop increment below, so a step of zero would divide by zero
    // or never end.
    if (w <= 0 || h <= 0)
        return false;
    auto start = [](float position, int step, bool tiled, float viewStart) {
        int first = static_cast<int>(std::lround(position));
        if (!tiled)
            return first;
        // The remainder takes the sign of the position, so a positive one is moved back a step,
        // leaving first above -step and at most 0. With step 32, position 70 gives 6 and then -26.
        first %= step;
        if (first > 0)
            first -= step;
        // Skips tiles that end before the view starts. Continuing from -26 with viewStart 100,
        // first goes through 6 and 38 to 70, whose tile ends at 102.
        while (viewStart > static_cast<float>(first + step))
            first += step;
        return first;
    };
    const int startX = start(x, w, tileX, viewLeft), startY = start(y, h, tileY, viewTop);
    // Red and blue exchanged, as the tiled form has always stored them.
    const uint32_t c = AlphaRounded(alpha) | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    const float z = GR_GetDepth();
    const float uRight = page->width * page->texelWidth, vBottom = page->height * page->texelHeight;
    // An axis without tiling leaves its loop after one pass, but the loop condition still holds
    // for it: a start at or beyond the far view edge draws nothing.
    for (int column = startX; column < viewLeft + viewWidth; column += w)
    {
        for (int row = startY; row < viewTop + viewHeight; row += h)
        {
            const float left = column - xOrigin * xScale, top = row - yOrigin * yScale;
            const float right = left + page->width * xScale, bottom = top + page->height * yScale;
            // Each tile is its own four-vertex fan, which needs no repeated corners.
            auto* v = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLEFAN, page->texture, 24, 4));
            v[0] = {0, 0, c, left, top, z};
            v[1] = {uRight, 0, c, right, top, z};
            v[2] = {uRight, vBottom, c, right, bottom, z};
            v[3] = {0, vBottom, c, left, bottom, z};
            if (!tileY)
                break;
        }
        if (!tileX)
            break;
    }
    return true;
}

namespace
{
// First tile position and tile count along one axis of the culling rectangle.
void TileSpan(bool tiled, float position, float step, float low, float high, float& first, int& count)
{
    if (!tiled)
    {
        first = position;
        count = 1;
        return;
    }
    // The step must be above zero; TexturePageEntry_DrawTiled makes sure of that. The extra steps
    // make up for first lying up to two steps before low. For 0 to 640 with step 64, 703 / 64 + 2
    // is 12.98, so 12 tiles.
    count = static_cast<int>((high - low + step - 1) / step + 2);
    // Keeps the pattern in phase with position while starting before low: position 100 with step
    // 64 and low 0 gives 36 - 64 = -28, and 12 tiles from there reach 740, past 640.
    first = std::fmod(position - low, step) + low - step;
}

// Having no active camera counts as not perspective.
bool PerspectiveCameraActive()
{
    const CCamera* camera = CameraManager().Active();
    return camera && camera->IsPerspective();
}
} // namespace

bool TexturePageEntry_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                                float yScale, bool tileX, bool tileY, float, float, float, float, uint32_t colour,
                                float alpha)
{
    // Rejects scales near zero before they become steps that TileSpan divides by; tiny steps would
    // also ask for an enormous number of tiles.
    if (std::fabs(xScale) < 0.0001f || std::fabs(yScale) < 0.0001f)
        return false;
    // Falls back to one ordinary unrotated draw, when neither axis tiles or when g_fFormat2 is set
    // under a perspective camera.
    if ((g_fFormat2 && PerspectiveCameraActive()) || (!tileX && !tileY))
        return TexturePageEntry_Draw(entry, xOrigin, yOrigin, x, y, xScale, yScale, 0, colour, alpha);
    TexturePage* page = EntryPage(entry);
    if (!page)
        return false;
    // Tiles are spaced by ow and oh, not by the cropped size, so the cropped margin survives as a
    // gap: with ow 64 and cropWidth 50 at scale 1, quads 50 wide stand 64 apart. Absolute scales
    // keep the steps positive.
    const float stepX = entry->ow * std::fabs(xScale), stepY = entry->oh * std::fabs(yScale);
    if (stepX <= 0 || stepY <= 0)
        return true;
    const CullingRect& cull = Graphics_GetCullingRect();
    float firstX, firstY;
    int columns, rows;
    TileSpan(tileX, x, stepX, cull.left, cull.right, firstX, columns);
    TileSpan(tileY, y, stepY, cull.top, cull.bottom, firstY, rows);
    uint32_t c[4];
    CopyQuad(c, GR_Get_QuadColours(static_cast<int32_t>(colour), alpha));
    const float uLeft = entry->x * page->texelWidth, vTop = entry->y * page->texelHeight;
    const float uRight = uLeft + entry->w * page->texelWidth, vBottom = vTop + entry->h * page->texelHeight;
    // These keep the sign of the scale, so a negative scale flips each quad while the grid still
    // advances to the right and down.
    const float width = entry->cropWidth * xScale, height = entry->cropHeight * yScale;
    const float z = GR_GetDepth();
    // Vertices still to be written, six per tile. It sizes each allocation, so it must go down
    // with every quad.
    int remaining = columns * rows * 6;
    int written = 0, available = 0;
    V24* v = nullptr;
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
        {
            if (written == available)
            {
                // Vertices are requested in batches of at most 16384, cut to a multiple of 6 so
                // that no quad straddles two of them. For 3000 tiles, 18000 vertices, the batches
                // are 16380 and 1620. The loops write exactly as many as were requested.
                int chunk = std::min(remaining, 16384);
                if (chunk > 6)
                    chunk -= chunk % 6;
                v = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, page->texture, 24, chunk));
                available = chunk, written = 0;
            }
            const float left = firstX + column * stepX + entry->xOffset * std::fabs(xScale);
            const float top = firstY + row * stepY + entry->yOffset * std::fabs(yScale);
            // Written from the bottom-left corner, the colours taken by position.
            const V24 bottomLeft{uLeft, vBottom, c[0], left, top + height, z};
            const V24 topLeft{uLeft, vTop, c[1], left, top, z};
            const V24 topRight{uRight, vTop, c[2], left + width, top, z};
            const V24 bottomRight{uRight, vBottom, c[3], left + width, top + height, z};
            V24* quad = v + written;
            // The two triangles share the diagonal from bottom-left to top-right, the opposite of
            // the one in Texture_EmitQuad, which changes how differing corner colours blend.
            quad[0] = bottomLeft, quad[1] = topLeft, quad[2] = topRight;
            quad[3] = topRight, quad[4] = bottomRight, quad[5] = bottomLeft;
            written += 6;
            remaining -= 6;
        }
    return true;
}

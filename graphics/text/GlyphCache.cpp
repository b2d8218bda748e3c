/*
 * Rasterises glyphs with FreeType into equal cells of one texture page and reuses those cells in
 * least-recently-used order. AddGlyph drives it: it renders the glyph, grows the grid through
 * Reset if the image is too large, takes the cell at the tail of the list, clears it, copies the
 * alpha in and uploads the box. A cell points at its glyph and the glyph's x and y point back at
 * the cell, so both must change together. Eviction and Reset set the old glyph's position to -1,
 * while Teardown alone leaves glyphs untouched.
 */
#include "graphics/text/GlyphCache.h"

#include "base/memory/MemoryManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/text/FontGlyph.h"
#include "graphics/text/FontModule.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSourcePath = "graphics/text/GlyphCache.cpp";
// Glyph pixels are white as well, so filtering across an edge changes only the alpha and adds no
// dark fringe.
constexpr uint32_t kClearPixel = 0x00FFFFFF; // white, fully transparent

uint8_t AlphaOf(const FT_Bitmap& bitmap, const uint8_t* row, uint32_t x)
{
    switch (bitmap.pixel_mode)
    {
    case FT_PIXEL_MODE_MONO:
        // Pixels are packed from the high bit down: x = 10 tests row[1] with mask 0x20.
        return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_LCD:
    case FT_PIXEL_MODE_LCD_V:
        return row[x];
    case FT_PIXEL_MODE_GRAY2:
        // Two bits per pixel, scaled to 0..255: x = 5 reads row[1] shifted right by 4, and a value
        // of 2 becomes 170.
        return static_cast<uint8_t>(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 255 / 3);
    case FT_PIXEL_MODE_GRAY4:
        return static_cast<uint8_t>(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 255 / 15);
    default:
        return 0;
    }
}

// Accepts just the modes AlphaOf can read; with another mode the cell stays cleared.
bool Writable(FT_Pixel_Mode mode)
{
    return mode == FT_PIXEL_MODE_MONO || mode == FT_PIXEL_MODE_GRAY || mode == FT_PIXEL_MODE_LCD ||
           mode == FT_PIXEL_MODE_LCD_V || mode == FT_PIXEL_MODE_GRAY2 || mode == FT_PIXEL_MODE_GRAY4;
}
} // namespace

void GlyphCache::ClearRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!pageRecord || !pageRecord->pixels)
        return;
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int32_t x1 = std::min(x + width, pageWidth), y1 = std::min(y + height, pageHeight);
    for (int32_t row = y0; row < y1; ++row)
    {
        auto* p = reinterpret_cast<uint32_t*>(pageRecord->pixels) + static_cast<size_t>(row) * pageWidth;
        // The inner max stops the range from running backwards: x = -10 with width 5 gives x0 = 0
        // and x1 = -5, which fills nothing.
        std::fill(p + x0, p + std::max(x0, x1), kClearPixel);
    }
}

// The cell must be in the list. A missing neighbour means the cell is at that end, so mostRecent
// or leastRecent moves instead.
void GlyphCache::Unlink(GlyphCacheCell* cell)
{
    (cell->previous ? cell->previous->next : mostRecent) = cell->next;
    (cell->next ? cell->next->previous : leastRecent) = cell->previous;
    cell->next = cell->previous = nullptr;
}

// Expects a cell that is not linked; in an empty list it becomes both ends.
void GlyphCache::PushFront(GlyphCacheCell* cell)
{
    cell->previous = nullptr;
    cell->next = mostRecent;
    if (mostRecent)
        mostRecent->previous = cell;
    mostRecent = cell;
    if (!leastRecent)
        leastRecent = cell;
}

void GlyphCache::Teardown()
{
    for (GlyphCacheCell* cell = mostRecent; cell;)
    {
        // Read before the free, which takes the link with it.
        GlyphCacheCell* next = cell->next;
        MemoryManager::Free(cell);
        cell = next;
    }
    mostRecent = leastRecent = nullptr;
    cellCount = 0;
}

void GlyphCache::Reset()
{
    // Queued quads may still refer to the present cells, so they are drawn before the cells are
    // given away.
    Graphics::Flush();
    for (GlyphCacheCell* cell = mostRecent; cell; cell = cell->next)
        if (cell->glyph)
            cell->glyph->x = cell->glyph->y = -1;
    Teardown();
    if (cellWidth <= 0 || cellHeight <= 0)
        return;
    const int32_t stepX = cellWidth + 2 * marginX, stepY = cellHeight + 2 * marginY;
    // A 256 x 256 page with 20 x 20 cells and margins of 2 has steps of 24, so 10 x 10 cells. A
    // page too small for one cell still gets one.
    cellCount = std::max(1, (pageHeight / stepY) * (pageWidth / stepX));
    int32_t x = marginX, y = marginY;
    for (int32_t i = 0; i < cellCount; ++i)
    {
        // next, glyph and lastFrame are not set here, so the block has to arrive zeroed: a null
        // next ends the list and a null glyph marks a free cell.
        auto* cell = static_cast<GlyphCacheCell*>(MemoryManager::Alloc(sizeof(GlyphCacheCell), kSourcePath, __LINE__, true));
        cell->x = static_cast<uint32_t>(x);
        cell->y = static_cast<uint32_t>(y);
        // Appended at the least recently used end: the first cell stays the
        // most recently used.
        cell->previous = leastRecent;
        (leastRecent ? leastRecent->next : mostRecent) = cell;
        leastRecent = cell;
        x += stepX;
        // In the same example x runs from 2 to 218; the next value, 242, is past 236, so a new row
        // starts.
        if (pageWidth - cellWidth < x)
        {
            x = marginX;
            y += stepY;
        }
    }
}

GlyphCacheCell* GlyphCache::AddGlyph(FontGlyph* glyph, uint32_t frame, int32_t antialias)
{
    if (!face)
        return nullptr;
    // Distance fields are made with the spread this cache was set to.
    if (sdfMode && spread != Font_LibrarySpread())
    {
        // The spread is a setting of the library, not of the face. It is recorded only on success,
        // so a failed change is tried again for the next glyph.
        FT_Int value = spread;
        if (FT_Property_Set(Font_FreeTypeLibrary(), "bsdf", "spread", &value) == 0)
            Font_SetLibrarySpread(spread);
    }
    // Without directSDF the glyph is first rendered as plain coverage, which the second pass turns
    // into a distance field.
    const FT_Render_Mode mode = directSDF ? FT_RENDER_MODE_SDF : antialias != 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    bool rendered = FT_Load_Glyph(face, FT_Get_Char_Index(face, glyph->character), 0) == 0 &&
                    FT_Render_Glyph(face->glyph, mode) == 0;
    if (rendered && sdfMode && !directSDF)
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF);

    const FT_GlyphSlot slot = face->glyph;
    int32_t top = 0;
    if (rendered)
    {
        // Blank rows between the ascender and the glyph's top, rounded up from 1/64 pixels: 1280 -
        // 900 = 380 gives 6. A glyph rising above the ascender gets 0.
        top = std::max<int32_t>(0, static_cast<int32_t>((face->size->metrics.ascender - slot->metrics.horiBearingY + 63) >> 6));
        const auto width = static_cast<int32_t>(slot->bitmap.width);
        const int32_t needed = static_cast<int32_t>(slot->bitmap.rows) + top;
        if (cellWidth < width || cellHeight < needed)
        {
            // Must come before leastRecent is read, because Reset frees every cell.
            cellWidth = std::max(cellWidth, width);
            cellHeight = std::max(cellHeight, needed);
            Reset();
        }
    }
    GlyphCacheCell* cell = leastRecent;
    if (!cell)
        return nullptr;
    Unlink(cell);
    PushFront(cell);
    if (cell->glyph)
    {
        // This frame's quads may still read the old image.
        if (cell->lastFrame == frame)
            Graphics::Flush();
        cell->glyph->x = cell->glyph->y = -1;
    }
    cell->glyph = glyph;
    glyph->x = static_cast<int16_t>(cell->x);
    glyph->y = static_cast<int16_t>(cell->y);
    // The margins belong to the cell's own box and the boxes do not overlap, so the clear removes
    // old edge pixels without touching a neighbour.
    const int32_t left = static_cast<int32_t>(cell->x) - marginX, upper = static_cast<int32_t>(cell->y) - marginY;
    const int32_t boxWidth = cellWidth + 2 * marginX, boxHeight = cellHeight + 2 * marginY;
    ClearRect(left, upper, boxWidth, boxHeight);
    // A glyph that could not be rendered still takes a blank cell, and its measurements stay as
    // they were.
    if (rendered)
    {
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph->width = static_cast<int16_t>(bitmap.width);
        glyph->shift = static_cast<int16_t>((slot->metrics.horiAdvance + 63) >> 6);
        glyph->offset = static_cast<int16_t>((slot->metrics.horiBearingX + 63) >> 6);
        glyph->height = static_cast<int16_t>(top + static_cast<int32_t>(bitmap.rows));
        const int32_t rows = std::min(static_cast<int32_t>(bitmap.rows), cellHeight - top);
        if (pageRecord && pageRecord->pixels && Writable(static_cast<FT_Pixel_Mode>(bitmap.pixel_mode)))
            for (int32_t r = 0; r < rows; ++r)
            {
                const int32_t py = static_cast<int32_t>(cell->y) + top + r;
                // Reached when the page is smaller than its single cell; rows outside it are
                // dropped.
                if (py < 0 || py >= pageHeight)
                    continue;
                // Rows are pitch bytes apart, which can be more than the pixels need.
                const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
                auto* out = reinterpret_cast<uint32_t*>(pageRecord->pixels) + static_cast<size_t>(py) * pageWidth;
                for (uint32_t bx = 0; bx < bitmap.width; ++bx)
                {
                    const int32_t px = static_cast<int32_t>(cell->x + bx);
                    if (px < pageWidth)
                        out[px] = 0x00FFFFFFu | static_cast<uint32_t>(AlphaOf(bitmap, row, bx)) << 24;
                }
            }
    }
    Graphics_UpdateTextureRegion(pageRecord, left, upper, boxWidth, boxHeight);
    return cell;
}

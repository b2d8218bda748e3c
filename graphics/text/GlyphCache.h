// The glyph cache of a font made from a font file: one texture page divided
// into equal cells, each holding one rasterised glyph, reused in
// least-recently-used order. Glyph images are rasterised only when text
// first needs them.
#pragma once

#include <cstdint>

struct FontGlyph;
struct FT_FaceRec_;
struct TextureRecord;

struct GlyphCacheCell
{
    GlyphCacheCell* next;     // towards least recently used
    GlyphCacheCell* previous; // towards most recently used
    FontGlyph* glyph;         // null when free
    uint32_t x, y;            // top-left pixel of the cell on the page
    uint32_t lastFrame;       // frame of last use
};

class GlyphCache
{
public:
    // Rasterises the glyph into the least recently used cell (growing every
    // cell, and so emptying the cache, when the glyph does not fit) and
    // uploads the cell; null when there are no cells.
    GlyphCacheCell* AddGlyph(FontGlyph* glyph, uint32_t frame, int32_t antialias);
    // Rebuilds the cell grid for the current cell size; every cached glyph is
    // forgotten.
    void Reset();
    // Frees the cells; the page is the font's to release.
    void Teardown();

    GlyphCacheCell* mostRecent = nullptr;
    GlyphCacheCell* leastRecent = nullptr;
    TextureRecord* pageRecord = nullptr; // the page's texture with its CPU pixel copy
    FT_FaceRec_* face = nullptr;         // owned by the font
    int32_t pageTexture = -1;
    int32_t cellCount = 0;
    int32_t cellWidth = -1, cellHeight = -1;
    int32_t pageWidth = 0, pageHeight = 0;
    int32_t marginX = 2, marginY = 2;
    bool sdfMode = false;
    bool directSDF = false;
    int32_t spread = 0;

private:
    void ClearRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void Unlink(GlyphCacheCell* cell);
    void PushFront(GlyphCacheCell* cell);
};

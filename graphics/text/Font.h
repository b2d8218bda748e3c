// A font: the glyph table that text drawing turns into textured quads (or
// sprite frames for fonts made from sprites). Fonts come from the game data
// file, from sprites, from font files through FreeType (with a glyph cache
// page) or are the built-in default font.
#pragma once

#include "graphics/text/FontGlyph.h"
#include "graphics/text/GlyphCache.h"

#include <cstdint>

class ChunkReader;
struct TexturePageEntry;

// The built-in default font as the runner carries it: an image and its glyph
// records, shaped like a FONT record with pointers.
struct FontDescription
{
    const char* assetName;
    const char* faceName;
    int32_t size;
    int32_t bold, italic;
    uint32_t firstWord; // first character, charset and antialias + 1 as in a FONT record
    int32_t last;
    float xScale, yScale;
    int32_t glyphCount;
    const int16_t (*glyphs)[8]; // eight glyph fields each, no kerning
    const uint8_t* image;       // PNG
    uint32_t imageSize;
};

class CFontVr
{
public:
    CFontVr();
    // A font whose glyphs are the frames of a sprite, one per character of
    // the UTF-8 string.
    CFontVr(int32_t sprite, const char* characters, bool proportional, int32_t separation);
    explicit CFontVr(const FontDescription& description);
    // The legacy built-in font: glyph boxes (x, y, width, height; the width
    // is also the advance) of the codes first to last on a whole 256 x 128
    // page.
    CFontVr(const uint8_t (*table)[4], int32_t first, int32_t last, int page);
    // A font made from a font file through FreeType.
    CFontVr(const char* faceName, float size, bool bold, bool italic, int32_t first, int32_t last);
    virtual ~CFontVr();
    CFontVr(const CFontVr&) = delete;
    CFontVr& operator=(const CFontVr&) = delete;

    void Clear();
    // Fills the font from a FONT record at an image offset; false when the
    // record or something it points at lies outside the image.
    bool LoadFromChunk(const ChunkReader& chunk, uint32_t record);

    // The glyph of a code, else the U+25AF glyph, else null. FreeType glyphs
    // are rasterised into the cache on first use.
    FontGlyph* GetGlyph(uint32_t code);
    int32_t GetGlyphShift(uint32_t code);
    int32_t GetLineHeight() const;
    int32_t GetLineWidth(const uint32_t* codes, float spacing);
    float GetRunWidth(const uint32_t* codes, int32_t n, float spacing);
    // The page entry address when there is one, else the texture page index.
    int64_t GetTexture() const;
    void FreeTexture();

    bool IsBold() const { return bold != 0; }
    bool IsItalic() const { return italic != 0; }
    float GetSize() const { return size; }
    int32_t GetLastChar() const { return last; }
    bool IsSDFEnabled() const { return sdfEnabled != 0; }
    bool IsFreeType() const { return cacheSlots != nullptr; }

    // FreeType fonts only (others ignore these).
    void EnableSDF(bool on);
    void SetSDFSpread(int32_t spread);

    // Glyph runs: one line of zero-terminated code points, pen at the top of
    // the line. Colours are 0xBBGGRR, alphas 0..1.
    void DrawText(float x, float y, const uint32_t* codes, uint32_t colour, float alpha);
    void DrawTextColour(float x, float y, const uint32_t* codes, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        float alpha);
    void DrawTextTransformed(float x, float y, const uint32_t* codes, float xScale, float yScale, float angle,
                             uint32_t colour, float alpha);
    void DrawTextTransformedColour(float x, float y, const uint32_t* codes, float xScale, float yScale, float angle,
                                   uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    // DrawText with letter spacing after every character and a word gap
    // after every space; y is the top of the line box.
    void DrawTextSpaced(float x, float y, const uint32_t* codes, uint32_t colour, float alpha, float letterSpacing,
                        float wordGap);

    char* faceName = nullptr;
    TexturePageEntry* pageEntry = nullptr;
    FontGlyph** glyphs = nullptr;
    uint8_t* fileData = nullptr;
    GlyphCache cache;
    GlyphCacheCell** cacheSlots = nullptr;
    uint32_t fileSize = 0;
    float size = 12.0f;
    int32_t ascenderOffset = 0;
    int32_t ascender = 0;
    int32_t sdfSpread = 8;
    int32_t charset = 0;
    int32_t antialias = 0;
    int32_t first = 32;
    int32_t last = 128;
    int32_t sprite = -1;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t lineHeight = 0;
    int32_t texture = -1;
    int32_t glyphCount = 0;
    float xScale = 1.0f, yScale = 1.0f;
    float edgeInflation = 0.0f;
    uint8_t bold = 0, italic = 0;
    uint8_t valid = 1;
    uint8_t sdfEnabled = 0;

    static constexpr int16_t kLegacyPageWidth = 256;
    static constexpr int16_t kLegacyPageHeight = 128;

private:
    // An owned page entry over the whole page.
    void CoverWholePage(int page, int16_t width, int16_t height);
    bool LoadFreeTypeFace();
    int32_t FindGlyphIndex(uint32_t code) const;
    void SortGlyphs();
    bool ownsEntry = false;
    // Glyph indices of the codes below 256 (-1: none), so that Latin text
    // skips the binary search.
    int32_t lowIndex[256];
    // The glyph block of sprite and built-in fonts (pointers, records, pairs).
    void* glyphBlock = nullptr;
};

/*
 * Covers a font's life apart from drawing: loading from a data file record, glyph lookup,
 * measuring and release. LoadFromChunk clears the font, points the glyph table at records inside
 * the image and sorts it; lookups depend on that order and on the lowIndex table built with it.
 * Measuring goes through GetGlyph, so it uses the same fallback glyph as drawing and can also fill
 * the glyph cache. Glyph records may be borrowed from the image, part of one block or allocated
 * singly, and Clear tells these cases apart.
 */
#include "graphics/text/Font.h"

#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"
#include "graphics/text/FontModule.h"
#include "base/gamedata/GameData_Header.h"
#include "base/gamedata/GameData_Reader.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kSourcePath = "graphics/text/Font.cpp";
constexpr uint32_t kMissingGlyph = 0x25AF;


int32_t S32At(const GameDataImage& image, uint32_t at)
{
    return static_cast<int32_t>(image.ReadU32(at));
}

float F32At(const GameDataImage& image, uint32_t at)
{
    float v;
    // Copied bytewise because the offset need not be aligned for a float.
    std::memcpy(&v, image.base + at, 4);
    return v;
}
} // namespace

const FontKerning* FontGlyph_FindKerning(const FontGlyph* glyph, uint32_t preceding)
{
    // Binary search, so the pairs must ascend by preceding code. With no pairs hi starts at -1 and
    // the result is null.
    int32_t lo = 0, hi = glyph->kerningCount - 1;
    const FontKerning* pairs = glyph->Kerning();
    const auto code = static_cast<uint16_t>(preceding);
    while (lo <= hi)
    {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint16_t c = pairs[mid].preceding;
        if (c == code)
            return &pairs[mid];
        if (c < code)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

// The sorted elements are pointers, so qsort passes pointers to pointers. The 16-bit codes are
// widened to int, so the difference cannot overflow.
int FontGlyph_Compare(const void* a, const void* b)
{
    const uint16_t ca = (*static_cast<const FontGlyph* const*>(a))->character;
    const uint16_t cb = (*static_cast<const FontGlyph* const*>(b))->character;
    return static_cast<int>(ca) - static_cast<int>(cb);
}

CFontVr::CFontVr()
{
    // Clear does not touch sdfSpread, so this default lasts until something such as a newer font
    // record replaces it. Clear also gives lowIndex its first contents, as the array has no
    // initialiser.
    sdfSpread = Font_DefaultSDFSpread();
    Clear();
    lineHeight = 0;
}

CFontVr::~CFontVr()
{
    Clear();
    cache.Teardown();
    cache.pageTexture = -1;
}

void CFontVr::Clear()
{
    MemoryManager::Free(faceName);
    faceName = nullptr;
    xScale = yScale = 1.0f;
    edgeInflation = 0.0f;
    size = 12.0f;
    ascenderOffset = ascender = 0;
    bold = italic = 0;
    first = 32;
    last = 128;
    valid = 1;
    sprite = -1;
    MemoryManager::Free(fileData);
    fileData = nullptr;
    fileSize = 0;
    // An open face marks a font whose glyph records were allocated one by one. They must go before
    // the pointer table is freed and glyphCount is reset below.
    if (cache.face)
    {
        FT_Done_Face(cache.face);
        cache.face = nullptr;
        for (int32_t i = 0; i < glyphCount; ++i)
            MemoryManager::Free(glyphs[i]);
    }
    cache.Teardown();
    // Sprite and built-in fonts keep pointers and records in one block;
    // data-file fonts own only the pointers.
    if (glyphBlock)
        MemoryManager::Free(glyphBlock);
    else
        MemoryManager::Free(glyphs);
    glyphBlock = nullptr;
    glyphs = nullptr;
    glyphCount = 0;
    MemoryManager::Free(cacheSlots);
    cacheSlots = nullptr;
    std::fill(std::begin(lowIndex), std::end(lowIndex), -1);
    // Every entry is unregistered, but only an owned one is freed; an entry from the data file
    // lies inside the image.
    TexturePageEntry_Unregister(pageEntry);
    if (ownsEntry)
        MemoryManager::Free(pageEntry);
    pageEntry = nullptr;
    ownsEntry = false;
    textureWidth = textureHeight = 0;
    if (texture != -1)
    {
        Texture_Free(texture);
        texture = -1;
    }
    cache.pageTexture = -1;
    cache.pageRecord = nullptr;
    lineHeight = 0;
}

// Glyphs and page entry are used in place, so the image must outlive the font's use of them. A
// false return can leave the font partly filled and its glyphs unsorted; Clear can still release
// it.
bool CFontVr::LoadFromChunk(const ChunkReader& chunk, uint32_t r)
{
    Clear();
    const bool current = g_GameHeader.version >= 17;
    // Size up to and including the glyph count: the count sits at offset 40 in older records (40 +
    // 4 = 44) and at 52 in newer ones, after three extra words (52 + 4 = 56).
    const uint32_t fixed = current ? 56 : 44;
    if (!chunk.ImageRecord(r, fixed, "font record"))
        return false;
    const GameDataImage& image = chunk.Image();
    const char* face = nullptr;
    if (!chunk.StringAtImageOffset(image.ReadU32(r + 4), face, "font face name", true))
        return false;
    if (current)
        size = std::fabs(F32At(image, r + 8));
    else
        size = static_cast<float>(S32At(image, r + 8));
    bold = image.ReadU32(r + 12) != 0;
    italic = image.ReadU32(r + 16) != 0;
    // Packs three values: 0x02010020 gives first 32, charset 1 and antialias 1. A zero charset or
    // antialias byte leaves that field as it was.
    const uint32_t firstWord = image.ReadU32(r + 20);
    first = static_cast<int32_t>(firstWord & 0xFFFF);
    if ((firstWord >> 16 & 0xFF) != 0)
        charset = static_cast<int32_t>(firstWord >> 16 & 0xFF);
    if ((firstWord >> 24) != 0)
        antialias = static_cast<int32_t>(firstWord >> 24) - 1;
    last = S32At(image, r + 24);
    const uint32_t entryAt = image.ReadU32(r + 28);
    if (entryAt != 0)
    {
        if (!chunk.ImageRecord(entryAt, sizeof(TexturePageEntry), "font page entry"))
            return false;
        pageEntry = reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(image.base) + entryAt);
        TexturePageEntry_Register(pageEntry);
        textureWidth = pageEntry->w;
        textureHeight = pageEntry->h;
    }
    xScale = F32At(image, r + 32);
    yScale = F32At(image, r + 36);
    uint32_t countAt = r + 40;
    if (current)
    {
        ascenderOffset = S32At(image, r + 40);
        ascender = S32At(image, r + 44);
        sdfSpread = S32At(image, r + 48);
        sdfEnabled = sdfSpread > 0;
        countAt = r + 52;
    }
    const uint32_t count = image.ReadU32(countAt);
    // The count limit is tested first so that count * 4 cannot overflow 32 bits in the range
    // check.
    if (count > 0xFFFF || !chunk.ImageRecord(countAt + 4, count * 4, "font glyph table"))
        return false;
    glyphs = static_cast<FontGlyph**>(MemoryManager::Alloc(sizeof(FontGlyph*) * (count + 1), kSourcePath, __LINE__, true));
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t at = image.ReadU32(countAt + 4 + 4 * i);
        if (!chunk.ImageRecord(at, sizeof(FontGlyph), "font glyph"))
            return false;
        auto* glyph = reinterpret_cast<FontGlyph*>(const_cast<uint8_t*>(image.base) + at);
        // Pairs follow directly after their glyph record. A negative count is refused before the
        // cast, which would turn it into a huge size.
        if (glyph->kerningCount < 0 ||
            !chunk.ImageRecord(at + sizeof(FontGlyph), static_cast<uint32_t>(glyph->kerningCount) * 4, "font kerning"))
            return false;
        // Counted only once its checks have passed, so glyphCount never covers an unfilled slot.
        glyphs[glyphCount++] = glyph;
        if (glyph->height > lineHeight)
            lineHeight = glyph->height;
    }
    SortGlyphs();
    faceName = MemoryManager_StrDup(face ? face : "");
    return true;
}

void CFontVr::SortGlyphs()
{
    if (glyphCount > 1)
        std::qsort(glyphs, static_cast<size_t>(glyphCount), sizeof(FontGlyph*), FontGlyph_Compare);
    std::fill(std::begin(lowIndex), std::end(lowIndex), -1);
    // Walks backwards so that, if a code occurs twice, the lowest index is the one kept.
    for (int32_t i = glyphCount - 1; i >= 0; --i)
        if (glyphs[i]->character < 256)
            lowIndex[glyphs[i]->character] = i;
}

int32_t CFontVr::FindGlyphIndex(uint32_t code) const
{
    if (code < 256)
        return lowIndex[code];
    const auto key = static_cast<uint16_t>(code);
    // Without this test the 16-bit key would match the wrong glyph: 0x10041 would find the one for
    // 0x41.
    if (code > 0xFFFF)
        return -1;
    int32_t lo = 0, hi = glyphCount - 1;
    while (lo <= hi)
    {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint16_t c = glyphs[mid]->character;
        if (c == key)
            return mid;
        if (c < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

FontGlyph* CFontVr::GetGlyph(uint32_t code)
{
    const int32_t index = FindGlyphIndex(code);
    // The fallback recurses at most once, since a missing fallback glyph itself returns null.
    if (index < 0)
        return code == kMissingGlyph ? nullptr : GetGlyph(kMissingGlyph);
    FontGlyph* glyph = glyphs[index];
    // Only fonts with cache slots get here, and glyphs without area need no image.
    if (cacheSlots != nullptr && glyph->width > 0 && glyph->height > 0)
    {
        const uint32_t frame = Font_CurrentFrame();
        // A position of -1, -1 marks a glyph that has no place on the cache page yet. The slot can
        // still be null afterwards, hence the test before its frame is stamped.
        if (glyph->x == -1 && glyph->y == -1)
            cacheSlots[index] = cache.AddGlyph(glyph, frame, antialias);
        if (cacheSlots[index] != nullptr)
            cacheSlots[index]->lastFrame = frame;
    }
    return glyph;
}

int32_t CFontVr::GetGlyphShift(uint32_t code)
{
    const FontGlyph* glyph = GetGlyph(code);
    return glyph ? glyph->shift : 0;
}

int32_t CFontVr::GetLineHeight() const
{
    // Truncates: a height of 17 at scale 1.5 is 25.5 and returns 25.
    return static_cast<int32_t>(static_cast<float>(lineHeight) * yScale);
}

// Spacing goes between codes, not after the last. The general path truncates after each step, so
// the result can fall short of GetRunWidth: two shifts of 5 at scale 1.5 without spacing go 7.5 to
// 7, then 14.5 to 14, against 15 there.
int32_t CFontVr::GetLineWidth(const uint32_t* codes, float spacing)
{
    int32_t w = 0;
    if (!codes)
        return 0;
    // At scale 1 with whole-pixel spacing the truncations change nothing
    // (sums stay far below 2^24), so whole numbers add directly.
    if (xScale == 1.0f && spacing == std::trunc(spacing) && std::fabs(spacing) < 65536.0f)
    {
        const auto step = static_cast<int32_t>(spacing);
        for (const uint32_t* p = codes; *p != 0; ++p)
            w += GetGlyphShift(*p) + (p != codes ? step : 0);
        return w;
    }
    for (const uint32_t* p = codes; *p != 0; ++p)
    {
        if (p != codes)
            w = static_cast<int32_t>(static_cast<float>(w) + spacing);
        w = static_cast<int32_t>(static_cast<float>(GetGlyphShift(*p)) * xScale + static_cast<float>(w));
    }
    return w;
}

// Measures at most n codes without truncating. Spacing is left out only before the terminator, so
// a run cut short by n includes the gap after its last code. That test reads codes[i + 1], so the
// element after the nth must be readable.
float CFontVr::GetRunWidth(const uint32_t* codes, int32_t n, float spacing)
{
    float w = 0.0f;
    if (!codes)
        return 0.0f;
    for (int32_t i = 0; i < n && codes[i] != 0; ++i)
    {
        w += static_cast<float>(GetGlyphShift(codes[i])) * xScale;
        if (codes[i + 1] != 0)
            w += spacing;
    }
    return w;
}

int64_t CFontVr::GetTexture() const
{
    // The page entry wins over the texture index. With neither, the result is -1.
    if (pageEntry)
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(pageEntry));
    return texture;
}

void CFontVr::FreeTexture()
{
    if (texture != -1)
        Texture_Free(texture);
    // Resetting the index keeps a later Clear from freeing the same texture again.
    texture = -1;
}

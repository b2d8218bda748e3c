// Fonts made from font files: the face is opened with FreeType and a glyph
// record is built for every character of its Unicode map in the Basic
// Multilingual Plane; images are rasterised into the glyph cache on demand.
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontModule.h"
#include "graphics/text/SystemFonts.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/registry/GameState.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Turns a font file into a usable CFontVr. The constructor stores the style and calls
// LoadFreeTypeFace, which reads the bytes, opens and sizes the face, builds the glyph array with
// its kerning, then makes the texture page and the cell table. Glyphs are measured here but not
// drawn. A failure up to the choice of character map clears valid, which makes the font table
// delete the font; a missing cache page is reported but does not fail the load.
constexpr const char* kSourcePath = "graphics/text/FontFreeType.cpp";

// Rounds FreeType's 26.6 fixed-point lengths up to whole pixels: 64 gives 1, 65 gives 2, and -65
// gives -1.
int16_t Pixels(FT_Pos value)
{
    return static_cast<int16_t>((value + 63) >> 6);
}

// Header and kerning pairs share one allocation, so a glyph with 3 pairs takes 16 + 3 * 4 = 28
// bytes. The caller fills in width, height, shift and offset.
FontGlyph* NewGlyph(uint16_t character, const std::vector<FontKerning>& pairs)
{
    auto* glyph = static_cast<FontGlyph*>(
        MemoryManager::Alloc(sizeof(FontGlyph) + sizeof(FontKerning) * pairs.size(), kSourcePath, __LINE__, true));
    glyph->character = character;
    glyph->x = glyph->y = -1;
    glyph->kerningCount = static_cast<int16_t>(pairs.size());
    if (!pairs.empty())
        std::memcpy(glyph->Kerning(), pairs.data(), sizeof(FontKerning) * pairs.size());
    return glyph;
}

// The first place that has the file wins: save area, then bundle, then system fonts. If that read
// fails, the later places are not tried.
uint8_t* ReadFontFile(const char* name, int32_t* size)
{
    if (LoadSave_SaveFileExists(name))
        return LoadSave_ReadSaveFile(name, size);
    if (LoadSave_FileExists(name))
        return LoadSave_ReadBundleFile(name, size);
    if (Font_SystemFontExists(name))
        return Font_ReadSystemFont(name, size);
    return nullptr;
}

// Without its font file a game's text is drawn in the fallback font, which
// looks like a broken game rather than a missing file: the main console says
// which file is missing, where it was looked for and what writes it.
void ReportMissingFontFile(const char* name)
{
    char beside[2048];
    LoadSave_ResolveBundlePath(beside, sizeof beside, name);
    g_pMainConsole->Output("The font file %s is missing: it is not at %s, in the save area or among the system fonts, "
                           "so its text is drawn in the fallback font. scripts/run (or \"cmake --build build --target "
                           "play\") writes the font files of the games this project builds.\n",
                           name, *beside != '\0' ? beside : name);
}

} // namespace

int32_t Font_GlyphCachePageSide(int32_t lineHeight, int32_t maxAdvance, int32_t mapEntries)
{
    // Worked in 64 bits so that side * side cannot overflow. With a line height and widest advance
    // of 20 a cell is 24 * 24 = 576; for 100 entries the limit is 400 cells, so 2048 (7281 cells)
    // is halved to 1024 (1820), 512 (455) and then 256 (113), where it stops.
    int64_t side = g_GameState.fontTexturePageSize;
    const int64_t cell = static_cast<int64_t>(lineHeight + 4) * (maxAdvance + 4);
    // Keeps a zero cell area out of the division below.
    if (cell <= 0)
        return static_cast<int32_t>(side);
    while (side > 1 && side * side / cell > 4 * static_cast<int64_t>(mapEntries))
        side /= 2;
    return static_cast<int32_t>(side);
}

CFontVr::CFontVr(const char* name, float pointSize, bool isBold, bool isItalic, int32_t firstChar, int32_t lastChar)
{
    sdfSpread = Font_DefaultSDFSpread();
    Clear();
    faceName = MemoryManager_StrDup(name ? name : "");
    size = pointSize;
    bold = isBold;
    italic = isItalic;
    // The range is clamped to 0..255. In this loader it limits which characters get kerning pairs,
    // not which get glyphs.
    first = std::max(firstChar, 0);
    last = std::min(lastChar, 255);
    charset = 0;
    antialias = Font_GetAddAntialias() ? 3 : 0;
    if (!LoadFreeTypeFace())
        valid = 0;
}

bool CFontVr::LoadFreeTypeFace()
{
    int32_t length = 0;
    // FT_New_Memory_Face does not copy the bytes, so fileData has to stay allocated for as long as
    // the face is in use.
    fileData = ReadFontFile(faceName, &length);
    if (!fileData)
    {
        g_pDebugConsole->Output("FreeType :: unable to find font file %s\n", faceName);
        ReportMissingFontFile(faceName);
        return false;
    }
    fileSize = static_cast<uint32_t>(length);
    FT_Library library = Font_FreeTypeLibrary();
    FT_Face face = nullptr;
    // A library that never initialised is turned into an ordinary FreeType error, so both failures
    // leave through the same branch.
    FT_Error error = library ? FT_New_Memory_Face(library, fileData, length, 0, &face) : FT_Err_Invalid_Library_Handle;
    if (error != 0)
    {
        g_pDebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error, faceName);
        return false;
    }
    // Stored before the remaining steps, so the font still holds the face if one of them fails.
    cache.face = face;
    // The size is given in 1/64 points at 96 dpi: 12 points become 768, which is 16 pixels. The
    // zero width means "same as the height".
    if ((error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64.0), 96, 96)) != 0)
    {
        g_pDebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        return false;
    }
    if ((error = FT_Select_Charmap(face, FT_ENCODING_UNICODE)) != 0)
    {
        g_pDebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", error,
                                error);
        return false;
    }
    // Kept in 26.6 units for the glyph heights below, so that rounding happens once, after the
    // sum.
    const FT_Pos faceAscender = face->size->metrics.ascender;
    ascender = Pixels(faceAscender);

    // The map in ascending code order; only BMP codes get glyphs.
    std::vector<std::pair<uint32_t, FT_UInt>> map;
    int32_t mapEntries = 0;
    FT_UInt index = 0;
    // FreeType signals the end of the map with glyph index 0, not with a code. Codes above the BMP
    // still count in mapEntries and so affect the page size.
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index))
    {
        ++mapEntries;
        if (code < 0x10000)
            map.emplace_back(static_cast<uint32_t>(code), index);
    }
    // One more pointer than the map needs, for the space record added first.
    glyphs = static_cast<FontGlyph**>(MemoryManager::Alloc(sizeof(FontGlyph*) * (map.size() + 1), kSourcePath, __LINE__, true));

    // The runner's own space, never cached (its width is 0).
    FT_Load_Glyph(face, FT_Get_Char_Index(face, ' '), 0);
    FontGlyph* space = NewGlyph(' ', {});
    space->x = space->y = space->width = space->height = 0;
    space->shift = Pixels(face->glyph->advance.x);
    glyphs[glyphCount++] = space;

    const bool kerning = FT_HAS_KERNING(face);
    std::vector<FontKerning> pairs;
    pairs.reserve(128);
    for (const auto& [code, glyphIndex] : map)
    {
        FT_Load_Glyph(face, glyphIndex, 0);
        // A face has a single glyph slot that each FT_Load_Glyph overwrites, so the metrics are
        // copied out.
        const FT_Glyph_Metrics metrics = face->glyph->metrics;
        pairs.clear();
        // Both characters of a pair must lie in first..last, which caps the kerning queries at 256
        // * 256 however large the map is. The inner loop follows the map's ascending order, which
        // leaves the pairs sorted as the binary search in FontGlyph_FindKerning requires.
        if (kerning && static_cast<int32_t>(code) >= first && static_cast<int32_t>(code) <= last)
            for (const auto& [before, beforeIndex] : map)
            {
                if (static_cast<int32_t>(before) < first || static_cast<int32_t>(before) > last)
                    continue;
                FT_Vector delta{};
                if (FT_Get_Kerning(face, beforeIndex, glyphIndex, FT_KERNING_DEFAULT, &delta) == 0 && delta.x != 0)
                    pairs.push_back({static_cast<uint16_t>(before), Pixels(delta.x)});
            }
        FontGlyph* glyph = NewGlyph(static_cast<uint16_t>(code), pairs);
        glyph->width = Pixels(metrics.width);
        // Measured from the ascender line down to the bottom of the glyph, not just the ink. With
        // an ascender of 960, a height of 640 and a bearing of 512 the sum is 1088, or 17 pixels:
        // 15 above the baseline and 2 below.
        glyph->height = Pixels(faceAscender + metrics.height - metrics.horiBearingY);
        glyph->shift = Pixels(metrics.horiAdvance);
        glyph->offset = Pixels(metrics.horiBearingX);
        glyphs[glyphCount++] = glyph;
    }
    // The space went in ahead of the map's characters, so the array may not be in code order until
    // now.
    SortGlyphs();
    lineHeight = Pixels(face->size->metrics.height);

    // The extra entry accounts for the added space record.
    const int32_t side = Font_GlyphCachePageSide(lineHeight, Pixels(face->size->metrics.max_advance), mapEntries + 1);
    cache.spread = sdfSpread;
    cache.marginX = cache.marginY = 2;
    cache.cellWidth = cache.cellHeight = -1;
    const int32_t page = Texture_CreateEmpty(side, side, false, 0, kTextureFormatRGBA8);
    TexturePage* slot = page >= 0 ? Texture_GetSlot(page) : nullptr;
    if (!slot || !slot->texture || !slot->texture->pixels)
    {
        // The page may have been created without usable pixels, in which case its slot is given
        // back. The font keeps its metrics and the load carries on.
        if (page >= 0)
            Texture_Free(page);
        ReportError("Couldn't initialise glyph cache due to missing texture");
    }
    else
    {
        cache.pageTexture = texture = page;
        cache.pageRecord = slot->texture;
        cache.pageWidth = slot->texture->width;
        cache.pageHeight = slot->texture->height;
        // White with zero alpha, so filtering at a glyph's edge blends towards transparent white
        // and not towards black.
        std::fill_n(reinterpret_cast<uint32_t*>(cache.pageRecord->pixels),
                    static_cast<size_t>(cache.pageWidth) * cache.pageHeight, 0x00FFFFFFu);
    }
    // Sized from glyphCount, so it has to come after every record has been added.
    cacheSlots = static_cast<GlyphCacheCell**>(
        MemoryManager::Alloc(sizeof(GlyphCacheCell*) * (static_cast<size_t>(glyphCount) + 1), kSourcePath, __LINE__, true));
    edgeInflation = 0.0f;
    return true;
}

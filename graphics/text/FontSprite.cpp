// Fonts whose glyphs are the frames of a sprite, the built-in default font
// made from the description the runner carries, and the legacy built-in font
// of old data files.
#include "base/encoding/Utf8.h"
#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontModule.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Builds fonts that need no font file, from three sources: sprite frames, an embedded description
// with its image, and a table of boxes on an existing page. Each constructor allocates its glyphs
// as one block, fills the records, takes the line height from the tallest, and sorts the pointers
// by character. The last two also make a page entry that covers their whole texture page.
constexpr const char* kSourcePath = "graphics/text/FontSprite.cpp";


// One block: count glyph pointers, then count 16-byte records.
FontGlyph** AllocGlyphBlock(int32_t count, void*& block)
{
    // With 8-byte pointers, 10 glyphs take 24 * 10 + 8 = 248 bytes and the records start at byte
    // 80. The records are part of the block and cannot be freed one by one. There is no room for
    // kerning pairs.
    block = MemoryManager::Alloc((sizeof(FontGlyph*) + sizeof(FontGlyph)) * static_cast<size_t>(count) + sizeof(FontGlyph*),
                                 kSourcePath, __LINE__, true);
    auto** pointers = static_cast<FontGlyph**>(block);
    auto* records = reinterpret_cast<FontGlyph*>(pointers + count);
    for (int32_t i = 0; i < count; ++i)
        pointers[i] = &records[i];
    return pointers;
}

// The left and right edges of a frame's content: a vector frame's box, else
// the target rectangle of the frame's page entry.
void ContentSpan(const CSprite& s, int32_t frame, float& left, float& right)
{
    // A frame without a page entry leaves left and right as the caller set them.
    if (s.kind == SPRITE_KIND_VECTOR) {
        float bounds[4];
        s.GetFrameBounds(frame, bounds);
        left = bounds[0];
        right = bounds[2];
    } else if (const TexturePageEntry* e = s.pageEntries[frame]) {
        left = e->xOffset;
        right = left + e->cropWidth;
    }
}
} // namespace

void CFontVr::CoverWholePage(int page, int16_t width, int16_t height)
{
    pageEntry =
        static_cast<TexturePageEntry*>(MemoryManager::Alloc(sizeof(TexturePageEntry), kSourcePath, __LINE__, true));
    *pageEntry = TexturePageEntry{0, 0, width, height, 0, 0, width, height, width, height, static_cast<int16_t>(page)};
    TexturePageEntry_Register(pageEntry);
    // Marks the entry as allocated by this font.
    ownsEntry = true;
    textureWidth = width;
    textureHeight = height;
}

CFontVr::CFontVr(int32_t spriteIndex, const char* characters, bool proportional, int32_t separation)
{
    sdfSpread = Font_DefaultSDFSpread();
    Clear();
    CSprite* s = Sprite_Exists(spriteIndex) ? Sprite_Data(spriteIndex) : nullptr;
    if (!s)
    {
        valid = 0;
        return;
    }
    faceName = MemoryManager_StrDup(s->name ? s->name : "");
    // Vector sprites have no need of page entries, but other kinds are indexed through them below.
    if (s->frameCount <= 0 || (s->kind != SPRITE_KIND_VECTOR && s->pageEntries == nullptr))
    {
        valid = 0;
        return;
    }
    sprite = spriteIndex;

    std::vector<uint16_t> codes;
    for (const char* p = characters ? characters : ""; *p != '\0';)
        codes.push_back(static_cast<uint16_t>(Utf8_GetChar(p)));
    // Surplus frames or surplus characters are ignored. Five frames with "ABC" give 3 glyphs, and
    // the added space makes 4. n is at least 1 here: there is at least one frame, and either the
    // text holds a space or one is added.
    int32_t n = std::min(s->frameCount, static_cast<int32_t>(codes.size()));
    const bool addSpace = std::find(codes.begin(), codes.end(), uint16_t{' '}) == codes.end();
    if (addSpace)
    {
        codes.resize(static_cast<size_t>(n));
        codes.push_back(' ');
        ++n;
    }
    glyphs = AllocGlyphBlock(n, glyphBlock);
    glyphCount = n;
    int32_t widest = -999;
    for (int32_t j = 0; j < n; ++j)
    {
        float left = 0.0f, right = static_cast<float>(s->width);
        // The added space can lie one past the last frame, so the index is checked before its
        // content is looked up.
        if (j < s->frameCount && proportional)
            ContentSpan(*s, j, left, right);
        FontGlyph& g = *glyphs[j];
        g.character = codes[static_cast<size_t>(j)];
        g.x = g.y = 0;
        // For sprite fonts the width field carries the frame number, which keeps the link to the
        // image when sorting moves the glyph.
        g.width = static_cast<int16_t>(j);
        g.height = static_cast<int16_t>(s->height);
        // Content from 3 to 11 with a separation of 2 gives a shift of 10 and an offset of -3,
        // which puts the content's left edge at the pen. Without proportional spacing the whole
        // sprite width counts and the offset is 0.
        g.shift = static_cast<int16_t>(right - left + static_cast<float>(separation));
        g.offset = static_cast<int16_t>(-left);
        g.kerningCount = 0;
        lineHeight = std::max(lineHeight, s->height);
        if (g.character != ' ')
            widest = std::max<int32_t>(widest, g.shift);
    }
    // An added space advances as far as the widest other character; one listed in the text keeps
    // its own shift. This must precede the sort, after which the space is no longer last.
    if (addSpace)
        glyphs[n - 1]->shift = static_cast<int16_t>(widest);
    SortGlyphs();
    // Only after sorting does the first glyph have the lowest code.
    first = glyphs[0]->character;
    last = first + glyphCount;
}

CFontVr::CFontVr(const FontDescription& d)
{
    sdfSpread = Font_DefaultSDFSpread();
    Clear();
    const int page = Texture_CreateFromImage(d.image, d.imageSize);
    // If the image cannot be made into a texture, the metrics below are still loaded.
    if (page >= 0)
    {
        texture = page;
        const TexturePage* slot = Texture_GetSlot(page);
        CoverWholePage(page, slot ? slot->width : 0, slot ? slot->height : 0);
    }
    size = static_cast<float>(d.size);
    bold = d.bold != 0;
    italic = d.italic != 0;
    // Three values are packed in this word: the first character in the low 16 bits, then the
    // charset, then antialias plus one. 0x04010020 gives 32, 1 and 3. A zero byte leaves its field
    // unchanged.
    first = static_cast<int32_t>(d.firstWord & 0xFFFF);
    if ((d.firstWord >> 16 & 0xFF) != 0)
        charset = static_cast<int32_t>(d.firstWord >> 16 & 0xFF);
    if ((d.firstWord >> 24) != 0)
        antialias = static_cast<int32_t>(d.firstWord >> 24) - 1;
    last = d.last;
    xScale = d.xScale;
    yScale = d.yScale;
    glyphs = AllocGlyphBlock(d.glyphCount, glyphBlock);
    glyphCount = d.glyphCount;
    for (int32_t i = 0; i < glyphCount; ++i)
    {
        static_assert(sizeof(FontGlyph) == sizeof(d.glyphs[0]));
        std::memcpy(glyphs[i], d.glyphs[i], sizeof(FontGlyph));
        // The records sit back to back, so a non-zero count would make Kerning() read the next
        // record as pairs.
        glyphs[i]->kerningCount = 0;
        lineHeight = std::max<int32_t>(lineHeight, glyphs[i]->height);
    }
    SortGlyphs();
    faceName = MemoryManager_StrDup(d.faceName);
}

// Each table row is x, y, width and height, and the width doubles as the advance. The table needs
// a row for every code from firstCode to lastCode.
CFontVr::CFontVr(const uint8_t (*table)[4], int32_t firstCode, int32_t lastCode, int page)
{
    sdfSpread = Font_DefaultSDFSpread();
    Clear();
    faceName = MemoryManager_StrDup("debug");
    size = 10.0f;
    first = firstCode;
    last = lastCode;
    charset = 0;
    antialias = 3;
    edgeInflation = 0.5f;
    CoverWholePage(page, kLegacyPageWidth, kLegacyPageHeight);
    // Both ends are included: 32 to 127 makes 96 glyphs.
    glyphCount = lastCode - firstCode + 1;
    glyphs = AllocGlyphBlock(glyphCount, glyphBlock);
    for (int32_t i = 0; i < glyphCount; ++i) {
        const uint8_t* box = table[i];
        *glyphs[i] = FontGlyph{static_cast<uint16_t>(firstCode + i), box[0], box[1], box[2], box[3], box[2], 0, 0};
        lineHeight = std::max<int32_t>(lineHeight, box[3]);
    }
    SortGlyphs();
}

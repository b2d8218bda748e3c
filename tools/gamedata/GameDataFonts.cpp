/*
 * Appends one chunk of font records, each followed at once by its glyph table and glyphs.
 * WriteFonts reserves the slot table, points a slot at the current position and lets WriteFont
 * append there; an empty slot stays zero. The texture entries come first, because a font refers to
 * the position its image entry was given in that other chunk.
 */
#include "tools/gamedata/GameDataFonts.h"

namespace gamedata {

namespace {

void WriteFont(ChunkBuilder& c, const TexturePageEntries& entries, const FontDesc& f, bool currentLayout)
{
    if (f.name)
        c.StringOffset(*f.name);
    else
        c.U32(0);
    if (f.faceName)
        c.StringOffset(*f.faceName);
    else
        c.U32(0);
    // Both layouts spend four bytes here, but the earlier one drops the fraction: 12.7 is stored
    // as 12.
    if (currentLayout)
        c.F32(f.size);
    else
        c.S32(static_cast<int32_t>(f.size));
    c.U32(f.bold).U32(f.italic).U32(f.firstWord).S32(f.last);
    // An index past the last entry throws from at() and stops the write.
    if (f.entry < 0)
        c.U32(0);
    else
        c.ChunkOffset(*entries.chunk, entries.entryAt.at(static_cast<size_t>(f.entry)));
    c.F32(f.xScale).F32(f.yScale);
    if (currentLayout)
        c.S32(f.ascenderOffset).S32(f.ascender).S32(f.sdfSpread);
    const uint32_t table = OffsetTable(c, f.glyphs.size());
    for (size_t i = 0; i < f.glyphs.size(); ++i) {
        const FontGlyphDesc& g = f.glyphs[i];
        PointHere(c, table, i);
        // The casts keep the bit pattern, so an offset of -1 is stored as 0xFFFF.
        c.U16(g.character).U16(static_cast<uint16_t>(g.x)).U16(static_cast<uint16_t>(g.y));
        c.U16(static_cast<uint16_t>(g.width)).U16(static_cast<uint16_t>(g.height));
        c.U16(static_cast<uint16_t>(g.shift)).U16(static_cast<uint16_t>(g.offset));
        c.U16(static_cast<uint16_t>(g.kerning.size()));
        for (const auto& [preceding, amount] : g.kerning)
            c.U16(preceding).U16(static_cast<uint16_t>(amount));
    }
}

} // namespace

ChunkBuilder& WriteFonts(GameDataWriter& w, const TexturePageEntries& entries,
                         const std::vector<std::optional<FontDesc>>& fonts, bool currentLayout)
{
    ChunkBuilder& c = w.AddChunk("FONT");
    const uint32_t table = OffsetTable(c, fonts.size());
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!fonts[i])
            continue;
        PointHere(c, table, i);
        WriteFont(c, entries, *fonts[i], currentLayout);
    }
    return c;
}

} // namespace gamedata

// Writer of the font chunk ("FONT"): records of either layout (the bytecode
// version 17 one with ascender, distance-field spread and a float size, and
// the earlier one), their glyphs with kerning pairs, and the font image's
// entry in a TPAG chunk written before. README.md documents the layout.
#pragma once

#include "tools/gamedata/GameDataChunks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gamedata {

struct FontGlyphDesc
{
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning; // preceding character, amount; sorted
};

struct FontDesc
{
    std::optional<std::string> name;
    std::optional<std::string> faceName;
    float size = 12.0f; // written as an integer in the earlier layout
    uint32_t bold = 0, italic = 0;
    uint32_t firstWord = 32; // first character | charset << 16 | (antialias + 1) << 24
    int32_t last = 127;
    int32_t entry = -1; // index into the TPAG entries; -1: offset 0
    float xScale = 1.0f, yScale = 1.0f;
    int32_t ascenderOffset = 0, ascender = 0, sdfSpread = 0; // current layout only
    std::vector<FontGlyphDesc> glyphs;
};

// currentLayout selects the bytecode version 17 record.
ChunkBuilder& WriteFonts(GameDataWriter& w, const TexturePageEntries& entries,
                         const std::vector<std::optional<FontDesc>>& fonts, bool currentLayout = true);

} // namespace gamedata

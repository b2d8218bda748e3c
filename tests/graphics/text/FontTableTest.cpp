/*
 * Builds small game data images in memory and checks what the font loader makes of them. Each test
 * describes fonts as FontDesc values, has a GameDataWriter write them and loads the result through
 * FontFile, after which the Font_ functions and the CFontVr records are read back. Ids are
 * positions in the written list, so the order of descriptions decides every later lookup. The
 * tests cover two record layouts, the substitute for missing characters, width measurement,
 * refusal of damaged records and deletion.
 */
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"
#include "tests/graphics/text/FontFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using gamedata::FontDesc;
using gamedata::GameDataWriter;

// The entries belong to the writer they were written with, so the same w must go on to WriteFonts.
// The 64 x 32 size comes back as the font's texture size.
gamedata::TexturePageEntries OneEntry(GameDataWriter& w)
{
    return gamedata::WriteTexturePageEntries(w, {gamedata::TexturePageEntryDesc{16, 8, 64, 32, 0, 0, 64, 32, 64, 32, 0}});
}

// 'A' and 'B' with kerning after 'A' and after U+8001.
FontDesc KernedFont()
{
    FontDesc f;
    f.name = "fnt_kerned";
    f.faceName = "Kerned Face";
    f.size = -12.5f;
    f.bold = 1;
    // Three fields share the word: the first character in the low 16 bits, the charset above it
    // and the antialias level in the top byte, giving 0x03050020. The level is stored one higher
    // than it is read back, 3 here and 2 after loading.
    f.firstWord = 32u | 5u << 16 | 3u << 24;
    f.last = 200;
    f.entry = 0;
    f.xScale = 2.0f;
    f.yScale = 1.5f;
    f.ascenderOffset = 3;
    f.ascender = 9;
    // 'B' stands before 'A' on purpose, so that lookups work only if the loader sorts. 0x8001 has
    // its top bit set and would turn negative in a signed 16-bit comparison.
    f.glyphs = {{'B', 10, 0, 6, 9, 7, 1, {{'A', -1}, {0x8001, 2}}}, {'A', 0, 0, 5, 7, 6, 0, {}}};
    return f;
}

TEST(FontTable, ReadsTheCurrentRecordLayout)
{
    // The number goes with the layout WriteFonts produces: 17 with its default here, 16 with a
    // last argument of false in the test of the earlier layout.
    FontFile file(17);
    GameDataWriter w;
    const auto entries = OneEntry(w);
    FontDesc sdf = LetterFont("fnt_sdf");
    sdf.sdfSpread = 4;
    // The empty optional still takes a place in the table: it counts towards the 3 fonts and keeps
    // id 1, which leaves "fnt_sdf" at id 2.
    gamedata::WriteFonts(w, entries, {KernedFont(), std::nullopt, sdf});
    ASSERT_TRUE(file.Load(w));

    ASSERT_EQ(Font_Count(), 3);
    EXPECT_FALSE(Font_Exists(1));
    EXPECT_STREQ(Font_GetName(1), "<undefined>");
    EXPECT_STREQ(Font_GetName(0), "fnt_kerned");
    EXPECT_EQ(Font_FindByName("fnt_sdf"), 2);
    // Names are compared with case.
    EXPECT_EQ(Font_FindByName("fnt_SDF"), -1);

    CFontVr* font = Font_Data(0);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->faceName, "Kerned Face");
    EXPECT_FLOAT_EQ(font->GetSize(), 12.5f); // a negative size is made positive
    EXPECT_TRUE(font->IsBold());
    EXPECT_FALSE(font->IsItalic());
    EXPECT_EQ(font->first, 32);
    EXPECT_EQ(font->charset, 5);
    EXPECT_EQ(font->antialias, 2);
    EXPECT_EQ(font->GetLastChar(), 200);
    EXPECT_EQ(font->textureWidth, 64);
    EXPECT_EQ(font->textureHeight, 32);
    EXPECT_EQ(font->ascenderOffset, 3);
    EXPECT_EQ(font->ascender, 9);
    EXPECT_FALSE(font->IsSDFEnabled());
    EXPECT_FALSE(font->IsFreeType());
    EXPECT_EQ(font->lineHeight, 9);
    EXPECT_EQ(font->GetLineHeight(), 13); // truncate(9 x 1.5)
    EXPECT_TRUE(Font_Data(2)->IsSDFEnabled());
    EXPECT_EQ(Font_Data(2)->sdfSpread, 4);

    // The glyphs are sorted; kerning pairs are found by the preceding code.
    EXPECT_EQ(font->GetGlyph('A')->shift, 6);
    const FontGlyph* b = font->GetGlyph('B');
    ASSERT_NE(b, nullptr);
    ASSERT_NE(FontGlyph_FindKerning(b, 'A'), nullptr);
    EXPECT_EQ(FontGlyph_FindKerning(b, 'A')->amount, -1);
    ASSERT_NE(FontGlyph_FindKerning(b, 0x8001), nullptr);
    EXPECT_EQ(FontGlyph_FindKerning(b, 0x8001)->amount, 2);
    // A pair that is not listed yields null, not a record with amount 0, so callers must test the
    // pointer.
    EXPECT_EQ(FontGlyph_FindKerning(b, 'B'), nullptr);
}

TEST(FontTable, ReadsTheEarlierRecordLayout)
{
    FontFile file(16);
    GameDataWriter w;
    const auto entries = OneEntry(w);
    FontDesc f = KernedFont();
    f.sdfSpread = 4; // not part of this layout
    gamedata::WriteFonts(w, entries, {f}, false);
    ASSERT_TRUE(file.Load(w));
    const CFontVr* font = Font_Data(0);
    ASSERT_NE(font, nullptr);
    // -12.5 is cut to -12 on its way into the integer field.
    EXPECT_FLOAT_EQ(font->GetSize(), -12.0f); // the integer size keeps its sign
    // The description asks for 3 and 9, but this layout has no room for them and they load as
    // zero.
    EXPECT_EQ(font->ascenderOffset, 0);
    EXPECT_EQ(font->ascender, 0);
    EXPECT_FALSE(font->IsSDFEnabled());
    EXPECT_EQ(font->glyphCount, 2);
}

TEST(FontTable, MissingCharactersFallBackToTheRectangleGlyph)
{
    FontFile file;
    GameDataWriter w;
    FontDesc kerned = KernedFont();
    // No page entries are written in this test, so the font must not refer to one; its texture
    // then reads as -1.
    kerned.entry = -1;
    gamedata::WriteFonts(w, {}, {LetterFont(), kerned});
    ASSERT_TRUE(file.Load(w));
    CFontVr* letters = Font_Data(0);
    ASSERT_NE(letters->GetGlyph('Q'), nullptr);
    EXPECT_EQ(letters->GetGlyph('Q')->character, 0x25AF);
    EXPECT_EQ(letters->GetGlyph(0x1F600)->character, 0x25AF); // beyond 16 bits
    // The substitute also supplies the advance, 8 here; the font without one reports 0 below.
    EXPECT_EQ(letters->GetGlyphShift('Q'), 8);
    // Without the rectangle glyph a missing character has none, and the
    // rectangle itself never recurses.
    EXPECT_EQ(Font_Data(1)->GetGlyph('Q'), nullptr);
    EXPECT_EQ(Font_Data(1)->GetGlyph(0x25AF), nullptr);
    EXPECT_EQ(Font_Data(1)->GetGlyphShift('Q'), 0);
    EXPECT_EQ(Font_Data(1)->GetTexture(), -1);
}

TEST(FontTable, MeasuresRuns)
{
    FontFile file;
    GameDataWriter w;
    FontDesc scaled = LetterFont("fnt_scaled");
    scaled.xScale = 1.5f;
    gamedata::WriteFonts(w, {}, {LetterFont(), scaled});
    ASSERT_TRUE(file.Load(w));
    CFontVr* font = Font_Data(0);
    const auto ab = Codes("ab c");
    EXPECT_EQ(font->GetLineWidth(ab.data(), 0), 35);
    // 35 plus three gaps of 2.
    EXPECT_EQ(font->GetLineWidth(ab.data(), 2), 41); // spacing between the four
    EXPECT_EQ(font->GetLineWidth(nullptr, 2), 0);
    EXPECT_EQ(Font_Data(1)->GetLineWidth(Codes("abc").data(), 0), 45);
    // A run that text follows counts one spacing after its last code point.
    EXPECT_FLOAT_EQ(font->GetRunWidth(ab.data(), 2, 1.0f), 22.0f);
    // The count of 10 exceeds the four code points, so the run ends with the text and has three
    // gaps: 35 + 3 = 38.
    EXPECT_FLOAT_EQ(font->GetRunWidth(ab.data(), 10, 1.0f), 38.0f);
}

TEST(FontTable, DamagedRecordsAreRefused)
{
    struct Case
    {
        const char* label;
        // For example 8 + 52 hits the glyph count and 8 + 56 the offset of the first glyph that
        // follows it.
        uint32_t patchAt; // chunk-relative offset of a word to overwrite in the first record
        uint32_t value;
    };
    // The first record starts after the count and one offset (8 bytes).
    const Case cases[] = {
        {"face name past the end", 8 + 4, 0xFFFFFF00u},
        {"page entry past the end", 8 + 28, 0xFFFFFF00u},
        {"glyph count too large", 8 + 52, 0x7FFFFFFFu},
        {"glyph past the end", 8 + 56, 0xFFFFFFF0u},
    };
    for (const Case& c : cases)
    {
        FontFile file;
        GameDataWriter w;
        gamedata::WriteFonts(w, {}, {LetterFont()});
        file.image = w.Build();
        // Find the chunk's data in the image and patch the word.
        const uint8_t tag[4] = {'F', 'O', 'N', 'T'};
        size_t at = 0;
        // The scan begins behind the 8 bytes that open the image. A chunk's data starts 8 bytes
        // after its tag, so a hit gives at least 16 and zero can stand for "not found".
        for (size_t i = 8; i + 8 <= file.image.size(); ++i)
            if (std::memcmp(&file.image[i], tag, 4) == 0)
            {
                at = i + 8;
                break;
            }
        ASSERT_NE(at, 0u) << c.label;
        std::memcpy(&file.image[at + c.patchAt], &c.value, 4);
        EXPECT_FALSE(file.LoadImage()) << c.label;
    }
}

TEST(FontTable, DeletedIdsAreNotReused)
{
    FontFile file;
    GameDataWriter w;
    gamedata::WriteFonts(w, {}, {LetterFont(), LetterFont("fnt_two")});
    ASSERT_TRUE(file.Load(w));
    EXPECT_TRUE(Font_Delete(0));
    EXPECT_FALSE(Font_Exists(0));
    EXPECT_FALSE(Font_Delete(0));
    EXPECT_FALSE(Font_Delete(7));
    // The count is of table places, so deleting a font does not lower it and later ids keep their
    // meaning.
    EXPECT_EQ(Font_Count(), 2);
    EXPECT_EQ(Font_FindByName("fnt_letters"), -1);
}
} // namespace

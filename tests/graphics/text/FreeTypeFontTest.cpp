/*
 * Exercises fonts loaded from font files at run time: their metrics and kerning, the glyph cache
 * page, distance fields and the search for system fonts. Font_AddFile builds a record for each
 * character without an image, marked by x = -1, and GetGlyph rasterises a glyph into the cache
 * when it is first asked for. Tests that must see the untouched state therefore use Record, and
 * the others go through GetGlyph or draw text. Script builtins are reached by name through Call.
 * Expected numbers depend on the installed DejaVu Sans and on FreeType's hinting.
 */
#include "graphics/drawing/Builtins_Fonts.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontModule.h"
#include "graphics/text/SystemFonts.h"
#include "graphics/text/TextDraw.h"
#include "host/paths/HostPaths.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/registry/GameState.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/graphics/text/FontFile.h"
#include "tests/graphics/text/TextFixture.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"
#include "tests/support/ValueTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Adds to the text fixture the means to inspect a font's records without filling its cache, and to
// call the font builtins as a script would.
class FreeTypeFontTest : public TextFixture
{
protected:
    void TearDown() override
    {
        // The page size is global and tests here lower it, so it is put back even when an
        // assertion ended the test early.
        g_GameState.fontTexturePageSize = 1024;
        Font_SetAddAntialias(true);
        TextFixture::TearDown();
    }

    // The glyph record as built, without rasterising it.
    static const FontGlyph* Record(const CFontVr& font, uint32_t code)
    {
        // GetGlyph would place the glyph in the cache and change the x being checked, so the list
        // is searched directly. For a space, a record that carries kerning is passed over.
        for (int32_t i = 0; i < font.glyphCount; ++i)
            if (font.glyphs[i]->character == code && (code != ' ' || font.glyphs[i]->kerningCount == 0))
                return font.glyphs[i];
        return nullptr;
    }

    // Finds the builtin in the drawing table and runs it without instances. An unknown name fails
    // the test and returns undefined, so the caller can carry on.
    static RValue Call(const char* name, std::vector<RValue> args)
    {
        RValue result;
        RValue_InitUnset(&result);
        result.kind = VALUE_UNDEFINED;
        for (const DrawingBuiltin& b : Builtins_FontTable())
            if (std::strcmp(b.name, name) == 0)
            {
                b.function(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
                return result;
            }
        ADD_FAILURE() << "no builtin " << name;
        return result;
    }

    static int32_t Enabled(int32_t id)
    {
        RValue v = Call("font_get_sdf_enabled", {N(id)});
        return RValue_ToInt32(&v);
    }

    static RValue N(double value)
    {
        RValue v;
        RValue_FromReal(&v, value);
        return v;
    }
};

// Expected values for one ASCII character, in whole pixels.
struct Metrics
{
    char character;
    int16_t width, height, shift, offset;
};

TEST_F(FreeTypeFontTest, GlyphMetricsAgreeWithTheFace)
{
    const int32_t id = Font_AddFile("DejaVuSans", 12, false, false, 32, 127);
    ASSERT_GE(id, 0) << console.text;
    const CFontVr& font = *Font_Data(id);
    EXPECT_TRUE(font.IsFreeType());
    EXPECT_STREQ(Font_GetName(id), ("__newfont" + std::to_string(id)).c_str());
    // FreeType's metrics of DejaVu Sans at 12 points and 96 dpi (16 pixels),
    // hinted, rounded up to whole pixels; heights from the ascender line.
    EXPECT_EQ(font.lineHeight, 19);
    // The baseline lies 15 pixels below the ascender line. That is why '.' is as high as 'A' in
    // the table, and 'g', which hangs 3 pixels lower, is 18.
    EXPECT_EQ(font.ascender, 15);
    const Metrics table[] = {
        {'A', 11, 15, 11, 0}, {'V', 11, 15, 11, 0}, {'W', 16, 15, 16, 0}, {'a', 9, 15, 10, 0},
        {'T', 11, 15, 10, -1}, {'g', 9, 18, 10, 0},  {'j', 4, 18, 4, -1},   {'.', 3, 15, 5, 1},
    };
    for (const Metrics& m : table)
    {
        const FontGlyph* g = Record(font, static_cast<uint8_t>(m.character));
        ASSERT_NE(g, nullptr) << m.character;
        EXPECT_EQ(g->width, m.width) << m.character;
        EXPECT_EQ(g->height, m.height) << m.character;
        EXPECT_EQ(g->shift, m.shift) << m.character;
        EXPECT_EQ(g->offset, m.offset) << m.character;
        // Looking at a record has not rasterised it, so it has no place on the page yet.
        EXPECT_EQ(g->x, -1) << m.character;
    }
    struct Pair
    {
        char before, glyph;
        int16_t amount;
    };
    const Pair pairs[] = {{'A', 'V', -1}, {'T', 'a', -2}, {'A', 'T', -1}, {'L', 'T', -1}, {'Y', 'o', -1}};
    for (const Pair& p : pairs)
    {
        // Kerning is kept with the second glyph of a pair and keyed by the first: for "AV" the
        // record of 'V' is searched for 'A'.
        const FontKerning* k = FontGlyph_FindKerning(Record(font, static_cast<uint8_t>(p.glyph)), static_cast<uint8_t>(p.before));
        ASSERT_NE(k, nullptr) << p.before << p.glyph;
        EXPECT_EQ(k->amount, p.amount) << p.before << p.glyph;
    }
    // The order matters: this asks for 'o' followed by 'V', which has no entry.
    EXPECT_EQ(FontGlyph_FindKerning(Record(font, 'V'), 'o'), nullptr);
}

TEST_F(FreeTypeFontTest, TheRangeLimitsKerningOnly)
{
    // Both ends lie outside the allowed range and are clamped, -5 to 0 and 1000 to 255.
    const int32_t id = Font_AddFile("DejaVuSans", 12, true, true, -5, 1000);
    ASSERT_GE(id, 0);
    CFontVr& font = *Font_Data(id);
    EXPECT_EQ(font.first, 0);
    EXPECT_EQ(font.last, 255);
    EXPECT_TRUE(font.IsBold());
    EXPECT_TRUE(font.IsItalic());
    int32_t beyond = 0;
    for (int32_t i = 0; i < font.glyphCount; ++i)
        if (font.glyphs[i]->character > 255)
        {
            ++beyond;
            EXPECT_EQ(font.glyphs[i]->kerningCount, 0) << font.glyphs[i]->character;
        }
    // Makes sure the loop really met characters past the range; with none, its checks would pass
    // without testing anything.
    EXPECT_GT(beyond, 1000);
    ASSERT_NE(font.GetGlyph(0x3A9), nullptr); // Greek capital omega is still usable
    EXPECT_EQ(font.GetGlyph(0x3A9)->character, 0x3A9);
    // A character of no face's map draws as U+25AF.
    EXPECT_EQ(font.GetGlyph(0xE000)->character, 0x25AF);
}

TEST_F(FreeTypeFontTest, ThePageHalvesWhileItHoldsMoreThanFourCellsAnEntry)
{
    // Cells of 40 x 30 with the margins and 100 map entries: 1024 holds 873
    // cells (more than 404), 512 holds 218.
    EXPECT_EQ(Font_GlyphCachePageSide(26, 36, 101), 512);
    // With 300 entries the limit is 1200 cells, more than the 873 a full page holds, so the page
    // is not halved.
    EXPECT_EQ(Font_GlyphCachePageSide(26, 36, 300), 1024);
    g_GameState.fontTexturePageSize = 256;
    // The configured size is where the halving starts. A 256 page holds 54 such cells, already
    // below 404, and it is not enlarged either.
    EXPECT_EQ(Font_GlyphCachePageSide(26, 36, 101), 256);
    g_GameState.fontTexturePageSize = 1024;
    const int32_t id = Font_AddFile("DejaVuSans", 12, false, false, 32, 127);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Font_Data(id)->cache.pageWidth, 1024); // 5918 map entries keep the full page
}

TEST_F(FreeTypeFontTest, MissingOrDamagedFilesMakeNoFont)
{
    EXPECT_EQ(Font_AddFile("no such font", 12, false, false, 32, 127), -1);
    EXPECT_NE(console.text.find("FreeType :: unable to find font file no such font\n"), std::string::npos);
    ScopedTempDir dir;
    ScopedFreeFileAccess access;
    // The temporary stream is closed at the end of the statement, so the whole file is on disk
    // before the font is opened.
    std::ofstream(dir / "broken.ttf", std::ios::binary) << "not a font at all";
    // Drops the message of the first failure, so that the next search can only match the second.
    console.text.clear();
    EXPECT_EQ(Font_AddFile((dir / "broken.ttf").c_str(), 12, false, false, 32, 127), -1);
    EXPECT_NE(console.text.find(":: Unable to open font file"), std::string::npos) << console.text;
    // Neither failure used up an id, which is why the next font gets 0.
    EXPECT_EQ(Font_Count(), 0);
    // The next added font takes the next id; deleted ids stay empty.
    const int32_t first = Font_AddFile("DejaVuSans", 10, false, false, 32, 127);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(Font_Delete(first));
    EXPECT_EQ(Font_AddFile("DejaVuSans", 10, false, false, 32, 127), 1);
}

TEST_F(FreeTypeFontTest, GlyphsAreCachedOnFirstUse)
{
    const int32_t id = Font_AddFile("DejaVuSans", 12, false, false, 32, 127);
    ASSERT_GE(id, 0);
    CFontVr& font = *Font_Data(id);
    const FontGlyph* a = font.GetGlyph('A');
    EXPECT_NE(a->x, -1);
    EXPECT_NE(a->y, -1);
    // The second request returns the same record, now with its cached position.
    EXPECT_EQ(font.GetGlyph('A'), a);
    // Spaces have no image and are never cached.
    EXPECT_EQ(font.GetGlyph(' ')->width, 0);
    EXPECT_EQ(font.GetGlyph(' ')->shift, 5);
}

TEST_F(FreeTypeFontTest, CellsReusedWithinAFrameStillDrawEveryGlyph)
{
    // The 52 letters are drawn once from a large page and once from a tiny one, and the two
    // pictures must be equal.
    const char* text = "ABCDEFGHIJKLM\nNOPQRSTUVWXYZ\nabcdefghijklm\nnopqrstuvwxyz";
    Text_SetFont(Font_AddFile("DejaVuSans", 9, false, false, 32, 127));
    Text_Draw(2, 2, text, -1, -1);
    const std::vector<uint8_t> roomy = ReadTarget();
    // The second drawing needs the same black background, or the comparison would see both texts
    // on top of each other.
    Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);

    // A 64-pixel page holds a dozen cells: most glyphs take a cell that
    // another glyph of the same frame used.
    g_GameState.fontTexturePageSize = 64;
    // The page side is settled when a font is added, so the setting has to change before this
    // call.
    const int32_t id = Font_AddFile("DejaVuSans", 9, false, false, 32, 127);
    ASSERT_EQ(Font_Data(id)->cache.pageWidth, 64);
    Text_SetFont(id);
    Text_Draw(2, 2, text, -1, -1);
    // Fewer than 26 cells serve 52 different letters, so at least half of the letters must take
    // over a cell.
    EXPECT_LT(Font_Data(id)->cache.cellCount, 26);
    const std::vector<uint8_t> tight = ReadTarget();
    // If a cell were overwritten before the quads using it had been drawn, those quads would show
    // the wrong letter.
    EXPECT_EQ(tight, roomy);
    ExpectMatchesReference(tight, kSize, kSize, "text/freetype_cache.png");
}

TEST_F(FreeTypeFontTest, KerningMovesTheNextGlyph)
{
    Text_SetFont(Font_AddFile("DejaVuSans", 12, false, false, 32, 127));
    // Emitted runs the draw three times, so the glyphs are already cached when the vertices are
    // counted: two quads of six.
    const auto v = Emitted([] { Text_Draw(0, 0, "AV", -1, -1); });
    ASSERT_EQ(v.size(), 12u);
    const CFontVr& font = *Text_SelectFont();
    const FontGlyph* a = Record(font, 'A');
    const FontGlyph* vGlyph = Record(font, 'V');
    // V starts at A's advance minus one pixel of kerning, plus its offset.
    EXPECT_FLOAT_EQ(v[6].x, static_cast<float>(a->shift - 1 + vGlyph->offset) - 1.0f);
}

TEST_F(FreeTypeFontTest, DistanceFieldsResetTheCache)
{
    const int32_t id = Font_AddFile("DejaVuSans", 12, false, false, 32, 127);
    ASSERT_GE(id, 0);
    CFontVr& font = *Font_Data(id);
    // Copied as a number, because enabling the distance field changes the width in the record.
    const int16_t normalWidth = font.GetGlyph('H')->width;
    const int32_t spread = font.sdfSpread;
    EXPECT_EQ(spread, 8); // FreeType's default
    Call("font_enable_sdf", {N(id), N(1)});
    EXPECT_TRUE(font.IsSDFEnabled());
    // Switching the mode has to discard the cached images, since the old ones lack the border.
    // Record shows this before GetGlyph fills the cache again.
    EXPECT_EQ(Record(font, 'H')->x, -1);
    // The distance field carries the spread as a border on each side.
    EXPECT_EQ(font.GetGlyph('H')->width, normalWidth + 2 * spread);
    EXPECT_EQ(Enabled(id), 1);

    Call("font_sdf_spread", {N(id), N(40)});
    EXPECT_NE(console.text.find("font_sdf_spread() - specified spread value 40 out of range (must be between 2 and 32)\n"),
              std::string::npos);
    // A value out of range is reported on the console and leaves the spread alone.
    EXPECT_EQ(font.sdfSpread, 8);
    Call("font_sdf_spread", {N(id), N(4)});
    EXPECT_EQ(font.sdfSpread, 4);
    // A new spread makes the cached fields wrong as well, so the glyph is unplaced again.
    EXPECT_EQ(Record(font, 'H')->x, -1);
    EXPECT_EQ(font.GetGlyph('H')->width, normalWidth + 2 * 4);
    RValue spreadValue = Call("font_get_sdf_spread", {N(id)});
    EXPECT_EQ(RValue_ToInt32(&spreadValue), 4);

    // Drawing an SDF font moves the quads out by the spread.
    Text_SetFont(id);
    const auto v = Emitted([] { Text_Draw(20, 20, "H", -1, -1); });
    ASSERT_EQ(v.size(), 6u);
    // One pixel up for the margin and four for the spread set above, so the quad starts at 15.
    EXPECT_FLOAT_EQ(v[0].y, 20.0f - 1.0f - 4.0f);
}

TEST_F(FreeTypeFontTest, SDFBuiltinsReportFontsTheyCannotChange)
{
    EXPECT_EQ(ReportedError([&] { Call("font_enable_sdf", {N(7), N(1)}); }), "font_enable_sdf() - font not found");
    EXPECT_EQ(ReportedError([&] { Call("font_get_sdf_spread", {N(-1)}); }), "font_get_sdf_spread() - font not found");
    FontFile file;
    gamedata::GameDataWriter w;
    // The table is empty at this point, so the font from the data file gets id 0. It exists but is
    // not a FreeType font, which separates these errors from "font not found".
    gamedata::WriteFonts(w, {}, {LetterFont()});
    ASSERT_TRUE(file.Load(w));
    EXPECT_EQ(ReportedError([&] { Call("font_sdf_spread", {N(0), N(4)}); }),
              "font_sdf_spread() - SDF spread value can only be changed for freetype fonts");
    EXPECT_EQ(ReportedError([&] { Call("font_enable_sdf", {N(0), N(1)}); }),
              "font_enable_sdf() - SDF rendering can only be enabled for freetype fonts");
    // Asking is allowed for such a font and answers 0 without an error.
    EXPECT_EQ(Enabled(0), 0);
}
} // namespace

namespace
{
TEST_F(FreeTypeFontTest, TheChineseFaceOfTheGameLoadsFromItsCollection)
{
    const int32_t id = Font_AddFile("wqy-microhei.ttc", 16, false, false, 32, 127);
    ASSERT_GE(id, 0) << console.text;
    CFontVr& font = *Font_Data(id);
    const FontGlyph* middle = font.GetGlyph(0x4E2D);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->character, 0x4E2D);
    EXPECT_GT(middle->width, 0);
    EXPECT_NE(middle->x, -1);
    Text_SetFont(id);
    // The bytes are the UTF-8 forms of U+4E2D and U+6587. Both advance equally, so the width is
    // twice that of the first.
    EXPECT_EQ(Text_StringWidth("\xE4\xB8\xAD\xE6\x96\x87", -1, -1), 2 * middle->shift); // two ideographs
}
} // namespace

namespace
{
TEST(SystemFonts, NamesAreTriedAsGivenThenWithTheExtension)
{
    namespace fs = std::filesystem;
    // The fonts sit one folder below "fonts", so finding them by bare name proves that subfolders
    // are searched.
    const fs::path folder = fs::path(HostPaths_UserDataFolder()) / "fonts" / "family";
    fs::create_directories(folder);
    // Needs DejaVu Sans installed at this path. A copy left behind by an interrupted run is
    // overwritten.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "Plain.ttf",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(Font_FindSystemFont("Plain"), (folder / "Plain.ttf").string());
    EXPECT_EQ(Font_FindSystemFont("Plain.ttf"), (folder / "Plain.ttf").string());
    // Now both "Plain" and "Plain.ttf" exist and the exact name must win. The content is no font,
    // so the search goes by name alone.
    std::ofstream(folder / "Plain") << "x";
    EXPECT_EQ(Font_FindSystemFont("Plain"), (folder / "Plain").string());
    EXPECT_EQ(Font_FindSystemFont("family/Plain.ttf"), (folder / "Plain.ttf").string());
    EXPECT_TRUE(Font_SystemFontExists("DejaVuSans"));
    EXPECT_FALSE(Font_SystemFontExists("NoSuchFace"));
    EXPECT_FALSE(Font_SystemFontExists(""));
    // The user data folder outlives the test, and a leftover "Plain" would break the first
    // expectation of the next run.
    fs::remove_all(folder);
}
} // namespace

/*
 * Runs the font builtins against sprites and fonts built in memory and checks the glyph metrics,
 * ids, error texts and info structures that come back. Call finds a builtin by name in the
 * function table and runs it without an instance; N and S make its arguments and Number unpacks a
 * numeric result. Some tests call the Font_ functions directly and read the outcome through
 * Font_Data. The sprites and the font table are set up anew for each test, so the first font added
 * gets id 0.
 */
#include "graphics/drawing/Builtins_Fonts.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/sprites/VectorData.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/graphics/text/FontFile.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
class FontBuiltinsTest : public ::testing::Test
{
protected:
    // Sprite 0: 12 x 8 on three frames whose content spans x 2..6, 1..9 and
    // 0..12; sprite 1 has no frames.
    void SetUp() override
    {
        gamedata::GameDataWriter w;
        // An entry gives the content's place and size on the page, then its offset and size inside
        // the 12 x 8 frame: the first has offset 2 and width 4, hence the span 2..6.
        const auto entries = gamedata::WriteTexturePageEntries(
            w, {gamedata::TexturePageEntryDesc{0, 0, 4, 8, 2, 0, 4, 8, 12, 8, 0},
                gamedata::TexturePageEntryDesc{4, 0, 8, 8, 1, 0, 8, 8, 12, 8, 0},
                gamedata::TexturePageEntryDesc{12, 0, 12, 8, 0, 0, 12, 8, 12, 8, 0}});
        gamedata::SpriteDesc s;
        s.name = "spr_glyphs";
        s.width = 12;
        s.height = 8;
        s.frames = {0, 1, 2};
        gamedata::SpriteDesc empty;
        empty.name = "spr_empty";
        empty.countInList = true;
        gamedata::WriteSprites(w, entries, {s, empty});
        ASSERT_TRUE(sprites.Load(w));
    }

    // The arguments are released here after the call, so the caller must not destroy them. The
    // result belongs to the caller, who destroys it or hands it to Number.
    static RValue Call(const char* name, std::vector<RValue> args)
    {
        RValue result;
        RValue_InitUnset(&result);
        result.kind = VALUE_UNDEFINED;
        bool found = false;
        for (const DrawingBuiltin& b : Builtins_FontTable())
            if (std::strcmp(b.name, name) == 0)
            {
                found = true;
                b.function(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
                break;
            }
        // A failed expectation does not stop the helper, so an unknown name returns the undefined
        // value set above.
        EXPECT_TRUE(found) << "no builtin " << name;
        for (RValue& arg : args)
            RValue_Destroy(&arg);
        return result;
    }
    static RValue N(double value)
    {
        RValue v;
        RValue_FromReal(&v, value);
        return v;
    }
    static RValue S(const char* text)
    {
        RValue v;
        RValue_InitString(&v, text);
        return v;
    }
    // Consumes the value: it is destroyed after the conversion, so the result of Call can be
    // passed straight in.
    static double Number(RValue v)
    {
        const double d = RValue_ToReal(&v);
        RValue_Destroy(&v);
        return d;
    }

    SpriteFile sprites;
    // Constructed after the sprites and so destroyed before them. Its constructor sets up the font
    // table and its destructor shuts it down, which keeps font ids from carrying over between
    // tests.
    FontFile fonts;
};

TEST_F(FontBuiltinsTest, SpriteFontsGetASpaceAsWideAsTheWidestGlyph)
{
    const int32_t id = static_cast<int32_t>(Number(Call("font_add_sprite_ext", {N(0), S("ABC"), N(1), N(2)})));
    ASSERT_EQ(id, 0);
    CFontVr& font = *Font_Data(id);
    EXPECT_STREQ(font.faceName, "spr_glyphs");
    EXPECT_EQ(font.glyphCount, 4);
    EXPECT_EQ(font.first, 32);
    EXPECT_EQ(font.last, 36);
    EXPECT_EQ(font.lineHeight, 8);
    // Proportional: content width + separation, drawn shifted left by the
    // content's left edge; the width field names the frame.
    EXPECT_EQ(font.GetGlyph('A')->shift, 6);
    EXPECT_EQ(font.GetGlyph('A')->offset, -2);
    EXPECT_EQ(font.GetGlyph('B')->shift, 10);
    EXPECT_EQ(font.GetGlyph('C')->width, 2);
    // The widest content is C's 12 pixels; the separation of 2 makes 14, against 4 + 2 for A and 8
    // + 2 for B.
    EXPECT_EQ(font.GetGlyph(' ')->shift, 14);
    EXPECT_EQ(Number(Call("font_get_first", {N(id)})), 32);
    EXPECT_EQ(Number(Call("font_get_last", {N(id)})), 36);
}

TEST_F(FontBuiltinsTest, SpriteFontCharactersAndFrames)
{
    // Non-proportional: sprite width + separation; more characters than
    // frames use the first ones only.
    const int32_t fixed = Font_AddSpriteExt(0, "abcdef", false, 1);
    // Three frames serve a, b and c, and the added space makes four; d to f get no glyph.
    EXPECT_EQ(Font_Data(fixed)->glyphCount, 4);
    // 12 + 1 from the sprite width; measured by content, frame 1 would give 8 + 1 = 9.
    EXPECT_EQ(Font_Data(fixed)->GetGlyph('b')->shift, 13);
    EXPECT_EQ(Font_Data(fixed)->GetGlyph('d'), nullptr);
    // An empty string gives only the added space, whose shift is -999.
    const int32_t bare = Font_AddSpriteExt(0, "", true, 0);
    EXPECT_EQ(Font_Data(bare)->glyphCount, 1);
    EXPECT_EQ(Font_Data(bare)->GetGlyph(' ')->shift, -999);
    // A run of characters from the first one, one per frame.
    const int32_t run = Font_AddSprite(0, 'X', false, 0);
    EXPECT_NE(Font_Data(run)->GetGlyph('Z'), nullptr);
    // Z is the third character of the run X, Y, Z, so it shows frame 2.
    EXPECT_EQ(Font_Data(run)->GetGlyph('Z')->width, 2);
    EXPECT_EQ(Font_AddSprite(1, 'A', false, 0), -1); // no frames
}

// A proportional font from a vector sprite takes each glyph's content from
// the frame's box; a fixed one advances by the sprite width.
TEST_F(FontBuiltinsTest, VectorSpriteFontsMeasureTheFrameBoxes)
{
    const int32_t index = Sprite_AddEmpty();
    CSprite* s = Sprite_Data(index);
    // The sprite is filled in by hand; frameCount has to match the two entries of
    // vectorData->frames, whose boxes the font measures.
    s->kind = SPRITE_KIND_VECTOR;
    s->frameCount = 2;
    s->width = 20;
    s->height = 12;
    s->vectorData = std::make_unique<VectorData>();
    s->vectorData->frames.resize(2);
    const float boxes[2][4] = {{3, 9, 0, 12}, {-2, 15, 1, 11}}; // x min, x max, y min, y max
    for (int i = 0; i < 2; ++i)
        std::copy(boxes[i], boxes[i] + 4, s->vectorData->frames[size_t(i)].bounds);
    CFontVr& proportional = *Font_Data(Font_AddSpriteExt(index, "ab", true, 1));
    // a spans 3..9, so 6 + separation 1 = 7, drawn 3 to the left. b spans -2..15, so 17 + 1 = 18,
    // drawn 2 to the right because its content starts left of the origin.
    EXPECT_EQ(proportional.GetGlyph('a')->shift, 7);
    EXPECT_EQ(proportional.GetGlyph('a')->offset, -3);
    EXPECT_EQ(proportional.GetGlyph('b')->shift, 18);
    EXPECT_EQ(proportional.GetGlyph('b')->offset, 2);
    EXPECT_EQ(proportional.GetGlyph(' ')->shift, 18) << "as wide as the widest glyph";
    CFontVr& fixed = *Font_Data(Font_AddSpriteExt(index, "ab", false, 1));
    // 20 + 1: the box plays no part here, so the offset stays 0 as well.
    EXPECT_EQ(fixed.GetGlyph('b')->shift, 21);
    EXPECT_EQ(fixed.GetGlyph('b')->offset, 0);
}

TEST_F(FontBuiltinsTest, SpriteErrorsAndReplacing)
{
    EXPECT_EQ(ReportedError([&] { Call("font_add_sprite", {N(9), N(65), N(0), N(0)}); }),
              "Trying to create font from non-existing sprite.");
    EXPECT_EQ(ReportedError([&] { Call("font_delete", {N(3)}); }), "Trying to delete non-existing font.");
    const int32_t id = Font_AddSpriteExt(0, "AB", true, 0);
    // Deleting leaves id as an empty slot, which the replace calls below need.
    EXPECT_EQ(Number(Call("font_delete", {N(id)})), 1);
    EXPECT_EQ(Number(Call("font_exists", {N(id)})), 0);
    EXPECT_EQ(ReportedError([&] { Call("font_replace_sprite", {N(id), N(0), N(65), N(0), N(0)}); }),
              "Trying to replace non-existing font.");
    // When the error is ignored the empty slot is filled, without a name.
    const uint8_t silenced = g_ErrorsSilenced;
    g_ErrorsSilenced = 1;
    EXPECT_EQ(Number(Call("font_replace_sprite", {N(id), N(0), N(65), N(0), N(0)})), 1);
    g_ErrorsSilenced = silenced;
    EXPECT_TRUE(Font_Exists(id));
    RValue name = Call("font_get_name", {N(id)});
    EXPECT_STREQ(RValue_GetStringText(&name), "");
    RValue_Destroy(&name);
    // The refilled slot counts as taken, so the next font goes behind it.
    EXPECT_EQ(Font_AddSpriteExt(0, "AB", true, 0), id + 1);
}

TEST_F(FontBuiltinsTest, InfoListsGlyphsWithTheirKerning)
{
    gamedata::GameDataWriter w;
    gamedata::FontDesc f = LetterFont();
    // glyphs[1] is b. Its pairs come back as one flat array, character then amount, so three pairs
    // make six elements and the third pair sits at 4 and 5. 0x9000 has its top bit set: read as a
    // signed 16-bit number it would come out as -28672.
    f.glyphs[1].kerning = {{'a', -1}, {'c', 2}, {0x9000, 3}};
    gamedata::WriteFonts(w, {}, {f});
    ASSERT_TRUE(fonts.Load(w));
    RValue info = Call("font_get_info", {N(0)});
    ASSERT_EQ(RValue_GetKind(&info), VALUE_OBJECT);
    ZqObjectBase* object = info.pObj;
    EXPECT_EQ(RValue_ToReal(object->FindMemberByName("size")), 12.0);
    EXPECT_STREQ(RValue_GetStringText(object->FindMemberByName("name")), "Letters");
    RValue* glyphs = object->FindMemberByName("glyphs");
    ASSERT_NE(glyphs, nullptr);
    RValue* b = glyphs->pObj->FindMemberByName("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(RValue_ToReal(b->pObj->FindMemberByName("shift")), 10.0);
    RValue* kerning = b->pObj->FindMemberByName("kerning");
    ASSERT_NE(kerning, nullptr);
    ASSERT_EQ(RValue_GetKind(kerning), VALUE_ARRAY);
    ASSERT_EQ(kerning->pArray->Length(), 6);
    EXPECT_EQ(RValue_ToReal(kerning->pArray->ElementAt(4)), 0x9000);
    EXPECT_EQ(RValue_ToReal(kerning->pArray->ElementAt(5)), 3.0);
    // a has no pairs; a missing member and an unset one are both accepted.
    const RValue* none = glyphs->pObj->FindMemberByName("a")->pObj->FindMemberByName("kerning");
    EXPECT_TRUE(none == nullptr || RValue_GetKind(none) == VALUE_UNSET) << RValue_GetKind(none);
    // glyphs, b and kerning point into info, so it is released after the last check on them.
    RValue_Destroy(&info);

    RValue uvs = Call("font_get_uvs", {N(0), N(0)});
    ASSERT_EQ(RValue_GetKind(&uvs), VALUE_ARRAY);
    EXPECT_EQ(RValue_ToReal(uvs.pArray->ElementAt(2)), 1.0); // no page entry: the whole texture
    RValue_Destroy(&uvs);
    RValue cached = Call("font_cache_glyph", {N(0), N('c')});
    // LetterFont places c at 2 * 10 + 1 = 21.
    EXPECT_EQ(RValue_ToReal(cached.pObj->FindMemberByName("x")), 21.0);
    RValue_Destroy(&cached);
}
} // namespace

// Each value is set through the direct entry and read back through the builtin, which passes only
// if both work on the same state.
TEST_F(FontBuiltinsTest, DirectEntriesSetTheFontAndAlignmentAsTheBuiltinsDo)
{
    const int32_t id = static_cast<int32_t>(Number(Call("font_add_sprite_ext", {N(0), S("ABC"), N(1), N(2)})));
    DrawSetFont_Direct(id);
    EXPECT_EQ(Number(Call("draw_get_font", {})), id);
    DrawSetHalign_Direct(2);
    EXPECT_EQ(Number(Call("draw_get_halign", {})), 2);
    Call("draw_set_halign", {N(0)});
    Call("draw_set_font", {N(-1)});
}

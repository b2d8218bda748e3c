/*
 * Connects the script-facing text and font builtins to the text drawing and font modules. Each
 * builtin reads its arguments from an RValue array through the short accessors, calls the module
 * function, and writes a number, string, array or struct into r; the drawing and setter builtins
 * leave r alone. Fonts are looked up by index on each call and no font pointer is kept between
 * calls. How a missing font is treated differs: simple getters return a neutral value, others
 * report an error, and some leave r as it was. kTable ties script names to functions and argument
 * counts.
 */
#include "graphics/drawing/Builtins_Fonts.h"

#include "graphics/drawing/ValueBuilders.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontModule.h"
#include "graphics/text/FontTable.h"
#include "graphics/text/TextDraw.h"
#include "graphics/text/TextState.h"
#include "graphics/textures/TexturePages.h"
#include "base/encoding/Utf8.h"
#include "base/console/Console.h"
#include "runtime/code/ArgGetters.h"
#include "base/console/ReportError.h"
#include "runtime/code/ZqObjectBase.h"
#include "base/test/TestHooks.h"

#include <string>
#include <vector>

namespace
{
using Args = RValue*;
constexpr uint32_t kMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// The argument count is left unnamed, so a body cannot check it. The count in kTable must
// therefore cover the highest index the body reads: F_DrawTextColour reads up to a[7] and is
// listed with 8.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)

float F(Args a, int i)
{
    return Arg_GetFloat(a, i);
}
int32_t I(Args a, int i)
{
    return Arg_GetInt32(a, i);
}
uint32_t C(Args a, int i)
{
    // Goes through the signed getter and keeps the bits, so -1 becomes 0xFFFFFFFF. Used for
    // colours and for the character code in F_FontCacheGlyph.
    return static_cast<uint32_t>(Arg_GetInt32(a, i));
}
const char* S(Args a, int i)
{
    return Arg_GetString(a, i);
}
void Number(RValue& r, double value)
{
    RValue_FromReal(&r, value);
}
void Text(RValue& r, const char* text)
{
    // Releases what r held before the new string is put in its place.
    RValue_Destroy(&r);
    RValue_InitString(&r, text);
}

// The plain forms pass -1, -1 where the ext forms pass arguments 3 and 4. An ext form's later
// arguments therefore sit two places higher: the colours start at 3 in F_DrawTextColour and at 5
// in F_DrawTextExtColour.
BUILTIN(F_DrawText) { (void)r; Text_Draw(F(a, 0), F(a, 1), S(a, 2), -1, -1); }
BUILTIN(F_DrawTextExt) { (void)r; Text_Draw(F(a, 0), F(a, 1), S(a, 2), I(a, 3), I(a, 4)); }
BUILTIN(F_DrawTextColour)
{
    (void)r;
    Text_DrawColour(F(a, 0), F(a, 1), S(a, 2), -1, -1, C(a, 3), C(a, 4), C(a, 5), C(a, 6), F(a, 7));
}
BUILTIN(F_DrawTextExtColour)
{
    (void)r;
    Text_DrawColour(F(a, 0), F(a, 1), S(a, 2), I(a, 3), I(a, 4), C(a, 5), C(a, 6), C(a, 7), C(a, 8), F(a, 9));
}
BUILTIN(F_DrawTextTransformed)
{
    (void)r;
    Text_DrawTransformed(F(a, 0), F(a, 1), S(a, 2), -1, -1, F(a, 3), F(a, 4), F(a, 5));
}
BUILTIN(F_DrawTextExtTransformed)
{
    (void)r;
    Text_DrawTransformed(F(a, 0), F(a, 1), S(a, 2), I(a, 3), I(a, 4), F(a, 5), F(a, 6), F(a, 7));
}
// Null unless a test installs one through TestHooks_SetTextDrawObserver.
TestTextDrawObserver s_textDrawObserver = nullptr;

BUILTIN(F_DrawTextTransformedColour)
{
    (void)r;
    // Called before the text is drawn, with the position, the string, the first of the four
    // colours, and the font and horizontal alignment in force at that moment. The other text
    // builtins do not call it.
    if (s_textDrawObserver != nullptr)
        s_textDrawObserver({F(a, 0), F(a, 1), S(a, 2), static_cast<uint32_t>(C(a, 6)), Text_GetFont(), Text_GetHAlign()});
    // Arguments 3 to 5 are the transform, 6 to 9 the four colours and 10 the closing float. The
    // ext form below has them at 5 to 7, 8 to 11 and 12.
    Text_DrawTransformedColour(F(a, 0), F(a, 1), S(a, 2), -1, -1, F(a, 3), F(a, 4), F(a, 5), C(a, 6), C(a, 7), C(a, 8),
                               C(a, 9), F(a, 10));
}
BUILTIN(F_DrawTextExtTransformedColour)
{
    (void)r;
    Text_DrawTransformedColour(F(a, 0), F(a, 1), S(a, 2), I(a, 3), I(a, 4), F(a, 5), F(a, 6), F(a, 7), C(a, 8),
                               C(a, 9), C(a, 10), C(a, 11), F(a, 12));
}
BUILTIN(F_StringWidth) { Number(r, Text_StringWidth(S(a, 0), -1, -1)); }
BUILTIN(F_StringHeight) { Number(r, Text_StringHeight(S(a, 0), -1, -1)); }
BUILTIN(F_StringWidthExt) { Number(r, Text_StringWidth(S(a, 0), I(a, 1), I(a, 2))); }
BUILTIN(F_StringHeightExt) { Number(r, Text_StringHeight(S(a, 0), I(a, 1), I(a, 2))); }

BUILTIN(F_DrawSetFont) { (void)r; Text_SetFont(I(a, 0)); }
BUILTIN(F_DrawGetFont) { (void)a; Number(r, Text_GetFont()); }
BUILTIN(F_DrawSetHAlign) { (void)r; Text_SetHAlign(I(a, 0)); }
BUILTIN(F_DrawGetHAlign) { (void)a; Number(r, Text_GetHAlign()); }
BUILTIN(F_DrawSetVAlign) { (void)r; Text_SetVAlign(I(a, 0)); }
BUILTIN(F_DrawGetVAlign) { (void)a; Number(r, Text_GetVAlign()); }

BUILTIN(F_FontExists) { Number(r, Font_Exists(I(a, 0)) ? 1 : 0); }
BUILTIN(F_FontGetName) { Text(r, Font_GetName(I(a, 0))); }
BUILTIN(F_FontGetFontname)
{
    const CFontVr* font = Font_Data(I(a, 0));
    // A missing font and a font without a face name both give an empty string, so r always ends up
    // holding text.
    Text(r, font && font->faceName ? font->faceName : "");
}
BUILTIN(F_FontGetSize)
{
    const CFontVr* font = Font_Data(I(a, 0));
    Number(r, font ? font->GetSize() : 0.0);
}
BUILTIN(F_FontGetBold)
{
    const CFontVr* font = Font_Data(I(a, 0));
    Number(r, font && font->IsBold() ? 1 : 0);
}
BUILTIN(F_FontGetItalic)
{
    const CFontVr* font = Font_Data(I(a, 0));
    Number(r, font && font->IsItalic() ? 1 : 0);
}
BUILTIN(F_FontGetFirst)
{
    const CFontVr* font = Font_Data(I(a, 0));
    // -1 marks a missing font here and in F_FontGetLast, whereas the size, bold and italic getters
    // answer 0 for one.
    Number(r, font ? font->first : -1);
}
BUILTIN(F_FontGetLast)
{
    const CFontVr* font = Font_Data(I(a, 0));
    Number(r, font ? font->last : -1);
}
BUILTIN(F_FontAddEnableAA) { (void)r; Font_SetAddAntialias(Arg_GetBool(a, 0)); }
BUILTIN(F_FontAddGetEnableAA) { (void)a; Number(r, Font_GetAddAntialias() ? 1 : 0); }
BUILTIN(F_FontAdd)
{
    Number(r, Font_AddFile(S(a, 0), F(a, 1), Arg_GetBool(a, 2), Arg_GetBool(a, 3), I(a, 4), I(a, 5)));
}

// The sprite builtins report a missing sprite themselves.
bool SpriteExists(int32_t sprite, const char* message)
{
    if (Sprite_Exists(sprite))
        return true;
    ReportError_Plain(message);
    return false;
}

BUILTIN(F_FontAddSprite)
{
    // Set before the check, so a script gets -1 when the sprite is missing; a successful check
    // overwrites it with the result of Font_AddSprite.
    Number(r, -1);
    if (SpriteExists(I(a, 0), "Trying to create font from non-existing sprite."))
        Number(r, Font_AddSprite(I(a, 0), I(a, 1), Arg_GetBool(a, 2), I(a, 3)));
}
BUILTIN(F_FontAddSpriteExt)
{
    Number(r, -1);
    if (SpriteExists(I(a, 0), "Trying to create font from non-existing sprite."))
        Number(r, Font_AddSpriteExt(I(a, 0), S(a, 1), Arg_GetBool(a, 2), I(a, 3)));
}
// The replace builtins go on after reporting a missing font (filling the
// empty slot) but not after a missing sprite.
template <typename Replace>
void ReplaceSprite(RValue& r, Args a, Replace replace)
{
    // Stays 0 if the sprite is missing, in which case replace is never called. Both callers keep
    // the font index in argument 0 and the sprite index in argument 1, which the checks here
    // depend on.
    Number(r, 0);
    if (!Font_Exists(I(a, 0)))
        ReportError_Plain("Trying to replace non-existing font.");
    if (SpriteExists(I(a, 1), "Trying to replace font from non-existing sprite."))
        Number(r, replace() ? 1 : 0);
}

BUILTIN(F_FontReplaceSprite)
{
    // The lambda delays the actual replacement until ReplaceSprite has made its checks. It copies
    // the argument pointer only, and runs before this builtin returns.
    ReplaceSprite(r, a, [a] { return Font_ReplaceSprite(I(a, 0), I(a, 1), I(a, 2), Arg_GetBool(a, 3), I(a, 4)); });
}
BUILTIN(F_FontReplaceSpriteExt)
{
    ReplaceSprite(r, a, [a] { return Font_ReplaceSpriteExt(I(a, 0), I(a, 1), S(a, 2), Arg_GetBool(a, 3), I(a, 4)); });
}
BUILTIN(F_FontDelete)
{
    Number(r, 0);
    if (!Font_Exists(I(a, 0)))
    {
        // Unlike the replace builtins, this one stops at a missing font, leaving the 0 set above
        // as the result.
        ReportError_Plain("Trying to delete non-existing font.");
        return;
    }
    Number(r, Font_Delete(I(a, 0)) ? 1 : 0);
}

CFontVr* TextureFont(Args a)
{
    // Reports a missing font itself, so callers just return on null and leave r untouched.
    // F_FontCacheGlyph shares it and so gives the same message.
    CFontVr* font = Font_Data(I(a, 0));
    if (!font)
        ReportError_Plain("trying to get texture from non-existing font");
    return font;
}

BUILTIN(F_FontGetTexture)
{
    const CFontVr* font = TextureFont(a);
    if (!font)
        return;
    // The old value has to be released first, because the next two lines overwrite the fields of r
    // directly.
    RValue_Destroy(&r);
    r.v64 = font->GetTexture();
    r.kind = VALUE_PTR;
}
BUILTIN(F_FontGetUVs)
{
    const CFontVr* font = TextureFont(a);
    if (!font)
        return;
    // The whole texture is the answer when the font has no page entry, the page slot is empty or
    // the page has no size; the last test also prevents a division by zero. An entry at (64, 32)
    // cropped to 128 x 64 on a 512 x 256 page gives 0.125, 0.125, 0.375, 0.375.
    double uvs[4] = {0, 0, 1, 1};
    if (const TexturePageEntry* e = font->pageEntry)
        if (const TexturePage* page = Texture_GetSlot(e->tp); page && page->width > 0 && page->height > 0)
        {
            uvs[0] = static_cast<double>(e->x) / page->width;
            uvs[1] = static_cast<double>(e->y) / page->height;
            uvs[2] = static_cast<double>(e->x + e->cropWidth) / page->width;
            uvs[3] = static_cast<double>(e->y + e->cropHeight) / page->height;
        }
    RValue_CreateRealArray(&r, uvs);
}

std::string Utf8Of(uint32_t code)
{
    // Four bytes hold the longest UTF-8 form of a Unicode code point. No terminator is needed, as
    // the length comes from how far the cursor moved: code 0xE9 moves it by 2.
    char bytes[4];
    char* cursor = bytes;
    Utf8_PutChar(cursor, code);
    return std::string(bytes, static_cast<size_t>(cursor - bytes));
}

void AddGlyphInfo(ZqObjectBase* glyphs, const CFontVr& font, const FontGlyph& g)
{
    RValue value;
    RValue_InitUnset(&value);
    ZqObjectBase* info = RValue_NewStruct(&value);
    // For a sprite font the struct has the single member "char", filled from g.width. Other fonts
    // take it from g.character and add the box, shift and offset, so a script reading those must
    // know which sort of font it has.
    if (font.sprite >= 0)
        info->SetMemberReal("char", g.width, kMemberAttributes);
    else
    {
        // Glyph positions are relative to the font's page entry; adding the entry's corner makes
        // them relative to the page. A glyph at x 10 in an entry at x 100 is given as 110. Without
        // an entry nothing is added.
        const int32_t ex = font.pageEntry ? font.pageEntry->x : 0, ey = font.pageEntry ? font.pageEntry->y : 0;
        info->SetMemberReal("char", g.character, kMemberAttributes);
        info->SetMemberReal("x", g.x + ex, kMemberAttributes);
        info->SetMemberReal("y", g.y + ey, kMemberAttributes);
        info->SetMemberReal("w", g.width, kMemberAttributes);
        info->SetMemberReal("h", g.height, kMemberAttributes);
        info->SetMemberReal("shift", g.shift, kMemberAttributes);
        info->SetMemberReal("offset", g.offset, kMemberAttributes);
        if (g.kerningCount > 0)
        {
            // Pairs are flattened into one array, the preceding character then the amount: (65,
            // -1) and (66, -2) become 65, -1, 66, -2. A glyph without kerning gets no "kerning"
            // member at all, so scripts have to test for it.
            std::vector<double> values;
            for (int32_t k = 0; k < g.kerningCount; ++k)
                values.insert(values.end(), {double(g.Kerning()[k].preceding), double(g.Kerning()[k].amount)});
            RValue pairs;
            RValue_InitUnset(&pairs);
            RValue_CreateRealArray(&pairs, values);
            info->SetMemberValue("kerning", &pairs, kMemberAttributes);
            RValue_Destroy(&pairs);
        }
    }
    // The key is the character itself in UTF-8, so the glyph for code 65 is found under "A".
    glyphs->SetMemberValue(Utf8Of(g.character).c_str(), &value, kMemberAttributes);
    RValue_Destroy(&value);
}

BUILTIN(F_FontGetInfo)
{
    const CFontVr* font = Font_Data(I(a, 0));
    // No error is reported for a missing font, and r keeps the value it came with.
    if (!font)
        return;
    RValue_Destroy(&r);
    ZqObjectBase* out = RValue_NewStruct(&r);
    out->SetMemberReal("ascenderOffset", font->ascenderOffset, kMemberAttributes);
    out->SetMemberReal("ascender", font->ascender, kMemberAttributes);
    out->SetMemberReal("size", font->size, kMemberAttributes);
    out->SetMemberReal("spriteIndex", font->sprite, kMemberAttributes);
    // A font placed on a texture page gives the page from its entry; otherwise its own texture
    // field is used.
    out->SetMemberReal("texture", font->pageEntry ? font->pageEntry->tp : font->texture, kMemberAttributes);
    out->SetMemberString("name", font->faceName ? font->faceName : "", kMemberAttributes);
    out->SetMemberBool("bold", font->IsBold(), kMemberAttributes);
    out->SetMemberBool("italic", font->IsItalic(), kMemberAttributes);
    RValue glyphs;
    RValue_InitUnset(&glyphs);
    ZqObjectBase* table = RValue_NewStruct(&glyphs);
    // Each glyph pointer up to glyphCount is followed without a test, so the list must have no
    // null entries.
    for (int32_t i = 0; i < font->glyphCount; ++i)
        AddGlyphInfo(table, *font, *font->glyphs[i]);
    out->SetMemberValue("glyphs", &glyphs, kMemberAttributes);
    RValue_Destroy(&glyphs);
}

BUILTIN(F_FontCacheGlyph)
{
    CFontVr* font = TextureFont(a);
    if (!font)
        return;
    const FontGlyph* g = font->GetGlyph(C(a, 1));
    // A character the font cannot supply leaves r as it was, without a report.
    if (!g)
        return;
    // The same shift from entry to page coordinates as in AddGlyphInfo, so both builtins give
    // matching positions for a glyph.
    const int32_t ex = font->pageEntry ? font->pageEntry->x : 0, ey = font->pageEntry ? font->pageEntry->y : 0;
    RValue_Destroy(&r);
    ZqObjectBase* out = RValue_NewStruct(&r);
    out->SetMemberReal("x", g->x + ex, kMemberAttributes);
    out->SetMemberReal("y", g->y + ey, kMemberAttributes);
}
BUILTIN(F_FontSetCacheSize) { (void)r; (void)a; }

CFontVr* SDFFont(Args a, const char* name)
{
    // The caller passes its script name so that the report shows which builtin failed. Null tells
    // it to stop.
    CFontVr* font = Font_Data(I(a, 0));
    if (!font)
        ReportError("%s() - font not found", name);
    return font;
}

BUILTIN(F_FontEnableSDF)
{
    (void)r;
    CFontVr* font = SDFFont(a, "font_enable_sdf");
    if (!font)
        return;
    // Checked before the switch is read, so for other fonts even a request to turn SDF off is
    // reported as an error.
    if (!font->IsFreeType())
    {
        ReportError_Plain("font_enable_sdf() - SDF rendering can only be enabled for freetype fonts");
        return;
    }
    font->EnableSDF(Arg_GetBool(a, 1));
}
BUILTIN(F_FontGetSDFEnabled)
{
    const CFontVr* font = SDFFont(a, "font_get_sdf_enabled");
    if (font)
        Number(r, font->IsSDFEnabled() ? 1 : 0);
}
BUILTIN(F_FontSDFSpread)
{
    (void)r;
    CFontVr* font = SDFFont(a, "font_sdf_spread");
    if (!font)
        return;
    if (!font->IsFreeType())
    {
        ReportError_Plain("font_sdf_spread() - SDF spread value can only be changed for freetype fonts");
        return;
    }
    const int32_t spread = I(a, 1);
    // Both ends are allowed: 2 and 32 pass, 1 and 33 do not. A refused value goes to the console
    // instead of being reported as an error, and the font keeps its present spread.
    if (spread < 2 || spread > 32)
    {
        g_pDebugConsole->Output("font_sdf_spread() - specified spread value %d out of range (must be between %d and %d)\n",
                                spread, 2, 32);
        return;
    }
    font->SetSDFSpread(spread);
}
BUILTIN(F_FontGetSDFSpread)
{
    const CFontVr* font = SDFFont(a, "font_get_sdf_spread");
    // Read for any font that exists, whether or not it is a FreeType font or has SDF enabled.
    if (font)
        Number(r, font->sdfSpread);
}

// The colour and color spellings share one function, so an argument change must be made to both
// rows. A count may exceed what is read: font_get_uvs lists 2 and uses the first.
constexpr DrawingBuiltin kTable[] = {
    {"draw_set_font", F_DrawSetFont, 1},
    {"draw_get_font", F_DrawGetFont, 0},
    {"draw_set_halign", F_DrawSetHAlign, 1},
    {"draw_get_halign", F_DrawGetHAlign, 0},
    {"draw_set_valign", F_DrawSetVAlign, 1},
    {"draw_get_valign", F_DrawGetVAlign, 0},
    {"draw_text", F_DrawText, 3},
    {"draw_text_ext", F_DrawTextExt, 5},
    {"draw_text_colour", F_DrawTextColour, 8},
    {"draw_text_color", F_DrawTextColour, 8},
    {"draw_text_ext_colour", F_DrawTextExtColour, 10},
    {"draw_text_ext_color", F_DrawTextExtColour, 10},
    {"draw_text_transformed", F_DrawTextTransformed, 6},
    {"draw_text_ext_transformed", F_DrawTextExtTransformed, 8},
    {"draw_text_transformed_colour", F_DrawTextTransformedColour, 11},
    {"draw_text_transformed_color", F_DrawTextTransformedColour, 11},
    {"draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13},
    {"draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13},
    {"string_width", F_StringWidth, 1},
    {"string_height", F_StringHeight, 1},
    {"string_width_ext", F_StringWidthExt, 3},
    {"string_height_ext", F_StringHeightExt, 3},
    {"font_exists", F_FontExists, 1},
    {"font_get_name", F_FontGetName, 1},
    {"font_get_fontname", F_FontGetFontname, 1},
    {"font_get_size", F_FontGetSize, 1},
    {"font_get_bold", F_FontGetBold, 1},
    {"font_get_italic", F_FontGetItalic, 1},
    {"font_get_first", F_FontGetFirst, 1},
    {"font_get_last", F_FontGetLast, 1},
    {"font_add_enable_aa", F_FontAddEnableAA, 1},
    {"font_add_get_enable_aa", F_FontAddGetEnableAA, 0},
    {"font_add", F_FontAdd, 6},
    {"font_add_sprite", F_FontAddSprite, 4},
    {"font_add_sprite_ext", F_FontAddSpriteExt, 4},
    {"font_replace_sprite", F_FontReplaceSprite, 5},
    {"font_replace_sprite_ext", F_FontReplaceSpriteExt, 5},
    {"font_delete", F_FontDelete, 1},
    {"font_get_texture", F_FontGetTexture, 1},
    {"font_get_uvs", F_FontGetUVs, 2},
    {"font_get_info", F_FontGetInfo, 1},
    {"font_cache_glyph", F_FontCacheGlyph, 2},
    {"font_set_cache_size", F_FontSetCacheSize, 2},
    {"font_enable_sdf", F_FontEnableSDF, 2},
    {"font_get_sdf_enabled", F_FontGetSDFEnabled, 1},
    {"font_sdf_spread", F_FontSDFSpread, 2},
    {"font_get_sdf_spread", F_FontGetSDFSpread, 1},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_FontTable()
{
    // The table has static storage, so the returned span stays valid for the whole run.
    return kTable;
}

void TestHooks_SetTextDrawObserver(TestTextDrawObserver observer)
{
    // There is one slot: a new observer replaces the previous one, and null turns observing off.
    s_textDrawObserver = observer;
}

/*
 * Holds the text state in file-scope variables and turns it into a font object only when one is
 * asked for. Setting a font stores just its id, and Text_SelectFont looks that id up again each
 * time, so a font that has gone since then gives way to the default one. The default font is built
 * on first need and kept until Text_Shutdown.
 */
#include "graphics/text/TextState.h"

#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "graphics/backend/DrawState.h"
#include "graphics/debug/DebugFontData.h"
#include "graphics/text/DefaultFontData.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/BuiltinImages_Table.h"
#include "graphics/textures/TexturePages.h"

namespace
{
int32_t s_currentFont = -1;
CFontVr* s_fontInUse = nullptr;
CFontVr* s_defaultFont = nullptr;
int32_t s_hAlign = 0;
int32_t s_vAlign = 0;

int32_t Alignment(int32_t value)
{
    return value == 1 || value == 2 ? value : 0;
}

constexpr int32_t kLegacyLastCode = 136;

// The legacy font draws the debug overlay's font image from a device texture
// of its own: the overlay frees its texture with the graphics device, the
// font's page goes with the font.
CFontVr* CreateLegacyFont()
{
    const int page = Texture_AddDeviceTexture(EmbeddedImage_CreateTexture(kDebugFontImage), CFontVr::kLegacyPageWidth,
                                              CFontVr::kLegacyPageHeight);
    auto* font = new CFontVr(g_DebugFontGlyphs, kDebugFontFirstCode, kLegacyLastCode, page);
    font->texture = page;
    return font;
}
} // namespace

void Text_SetFont(int32_t id)
{
    if (Font_Exists(id))
        s_currentFont = id;
    else
    {
        // An unknown id is stored as -1, and the default font is built here already instead of at
        // the next draw.
        Text_CreateDefaultFont();
        s_currentFont = -1;
    }
}

int32_t Text_GetFont()
{
    return s_currentFont;
}

void Text_SetHAlign(int32_t value)
{
    s_hAlign = Alignment(value);
}

void Text_SetVAlign(int32_t value)
{
    s_vAlign = Alignment(value);
}

int32_t Text_GetHAlign()
{
    return s_hAlign;
}

int32_t Text_GetVAlign()
{
    return s_vAlign;
}

CFontVr* Text_SelectFont()
{
    CFontVr* font = Font_Data(s_currentFont);
    s_fontInUse = font ? font : Text_CreateDefaultFont();
    return s_fontInUse;
}

CFontVr* Text_FontInUse()
{
    return s_fontInUse;
}

CFontVr* Text_CreateDefaultFont()
{
    // g_fFormat2 counts only at the first creation; a later change has no effect until
    // Text_Shutdown has dropped the font.
    if (!s_defaultFont)
        s_defaultFont = g_fFormat2 ? new CFontVr(g_DefaultFontDescription) : CreateLegacyFont();
    return s_defaultFont;
}

void Text_ResetState()
{
    s_currentFont = -1;
    s_hAlign = s_vAlign = 0;
    GR_Draw_Set_Colour(static_cast<int32_t>(g_DefaultDrawColour));
    GR_Draw_Set_Alpha(1.0f);
}

void Text_Shutdown()
{
    // Compared before the delete, as the pointer in use would otherwise outlive the default font.
    // A font from the table stays in use.
    if (s_fontInUse == s_defaultFont)
        s_fontInUse = nullptr;
    delete s_defaultFont;
    s_defaultFont = nullptr;
    Text_ResetState();
}

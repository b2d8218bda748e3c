#include "graphics/text/TextState.h"

#include "base/options/Options.h"
#include "graphics/backend/DrawState.h"
#include "graphics/text/DefaultFontData.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"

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
} // namespace

void Text_SetFont(int32_t id)
{
    if (Font_Exists(id))
        s_currentFont = id;
    else
    {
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

// Data of either format version draws with the same built-in font.
CFontVr* Text_CreateDefaultFont()
{
    if (!s_defaultFont)
        s_defaultFont = new CFontVr(g_DefaultFontDescription);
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
    if (s_fontInUse == s_defaultFont)
        s_fontInUse = nullptr;
    delete s_defaultFont;
    s_defaultFont = nullptr;
    Text_ResetState();
}

/*
 * Switches drawing to the distance-field shader and back. Font_BeginSDF brings FreeType's spread
 * in line with the font, applies the shader and saves the two sampler filters that Font_EndSDF
 * restores. The font setters drop cached glyph images that no longer match the mode or spread.
 */
#include "graphics/text/FontSDF.h"

#include "base/console/Console.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/Shaders.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontModule.h"
#include "graphics/text/FontTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace
{
Shader* s_sdfShader = nullptr;
bool s_active = false;
uint32_t s_savedFilters[2] = {};
int32_t s_stage = 0;
} // namespace

void Font_FindSDFShader()
{
    const int index = Shader_FindByName("__zq_sdf_shader");
    s_sdfShader = index >= 0 ? Shader_Get(index) : nullptr;
}

Shader* Font_GetSDFShader()
{
    return s_sdfShader;
}

void Font_ForgetSDFShader()
{
    s_sdfShader = nullptr;
    // A later Font_EndSDF then does nothing, so it cannot restore filters for a bracket that is
    // gone.
    s_active = false;
}

void Font_BeginSDF(CFontVr* font)
{
    // The spread is a library-wide property, so it is compared with the last value set. This runs
    // before the early return below, because glyphs need the right spread even under a user
    // shader.
    if (font->IsFreeType() && font->sdfSpread != Font_LibrarySpread())
    {
        FT_Int spread = font->sdfSpread;
        if (FT_Property_Set(Font_FreeTypeLibrary(), "bsdf", "spread", &spread) != 0)
            g_pDebugConsole->Output("Could not set spread value of %d for SDF rendering of font %s\n", font->sdfSpread,
                                    font->faceName ? font->faceName : "unknown");
        else
            Font_SetLibrarySpread(font->sdfSpread);
    }
    // Returning when already active also protects the saved filters from being overwritten with
    // the bracket's own.
    if (Shader_IsUserShaderCurrent() || s_sdfShader == nullptr || s_active)
        return;
    Shader_SetPending(s_sdfShader);
    Shader_Apply();
    s_stage = s_sdfShader->baseTextureSlot;
    s_savedFilters[0] = RenderStateManager::GetSamplerState(s_stage, SS_MAGFILTER);
    s_savedFilters[1] = RenderStateManager::GetSamplerState(s_stage, SS_MINFILTER);
    RenderStateManager::SetSamplerState(s_stage, SS_MAGFILTER, 1);
    RenderStateManager::SetSamplerState(s_stage, SS_MINFILTER, 1);
    s_active = true;
}

void Font_EndSDF()
{
    if (!s_active)
        return;
    Shader_SetPending(nullptr);
    Shader_Apply();
    RenderStateManager::SetSamplerState(s_stage, SS_MAGFILTER, s_savedFilters[0]);
    RenderStateManager::SetSamplerState(s_stage, SS_MINFILTER, s_savedFilters[1]);
    s_active = false;
}

void CFontVr::EnableSDF(bool on)
{
    if (!IsFreeType())
        return;
    sdfEnabled = on;
    if (on != cache.sdfMode)
    {
        cache.sdfMode = on;
        cache.Reset();
    }
}

void CFontVr::SetSDFSpread(int32_t spread)
{
    if (!IsFreeType())
        return;
    sdfSpread = spread;
    if (spread != cache.spread)
    {
        cache.spread = spread;
        // Plain images do not depend on the spread, so they stay cached.
        if (cache.sdfMode)
            cache.Reset();
    }
}

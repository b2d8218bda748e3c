/*
 * Holds the one FreeType library handle and the settings shared by all fonts. Font_InitFreeType
 * must succeed before a face can be opened; until then the handle is null.
 */
#include "graphics/text/FontModule.h"

#include "base/console/Console.h"
#include "base/time/FrameTiming.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace
{
FT_Library s_library = nullptr;
// The value 8 stands until FreeType reports its own. Afterwards this one follows each spread
// change, while s_defaultSpread keeps the value read at start.
int32_t s_librarySpread = 8;
int32_t s_defaultSpread = 8;
bool s_addAntialias = true;
} // namespace

FT_LibraryRec_* Font_FreeTypeLibrary()
{
    return s_library;
}

void Font_InitFreeType()
{
    // The library lives for the whole run; a second load keeps it.
    if (s_library)
        return;
    const FT_Error error = FT_Init_FreeType(&s_library);
    if (error != 0)
    {
        // Leaves the handle null, so a later call tries again.
        s_library = nullptr;
        g_pDebugConsole->Output("Error while initialising FreeType %d\n", error);
        return;
    }
    FT_Int spread = 0;
    const FT_Error spreadError = FT_Property_Get(s_library, "bsdf", "spread", &spread);
    if (spreadError != 0)
    {
        g_pDebugConsole->Output("Couldn't get SDF spread value from FreeType %d\n", spreadError);
        // The library stays usable; both spreads just keep their earlier values.
        return;
    }
    s_librarySpread = s_defaultSpread = spread;
}

int32_t Font_DefaultSDFSpread()
{
    return s_defaultSpread;
}

int32_t Font_LibrarySpread()
{
    return s_librarySpread;
}

void Font_SetLibrarySpread(int32_t spread)
{
    s_librarySpread = spread;
}

bool Font_GetAddAntialias()
{
    return s_addAntialias;
}

void Font_SetAddAntialias(bool on)
{
    s_addAntialias = on;
}

uint32_t Font_CurrentFrame()
{
    return static_cast<uint32_t>(g_DrawFrameCount);
}

/*
 * Turns a script argument into a texture page index, or into the page's device texture once it is
 * loaded.
 */
#include "graphics/backend/TextureArg.h"

#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/ArgGetters.h"

int TextureArg_Page(const RValue* args, int i)
{
    const int64_t value = Arg_GetPointerOrNumber(args, i);
    // Values in the page range count as indexes before any entry lookup is tried, so a small
    // number is never taken for an address.
    if (value >= 0 && value < g_NumTexturePages)
        return static_cast<int>(value);
    if (const TexturePageEntry* entry = TexturePageEntry_FromValue(value))
        return entry->tp;
    return -1;
}

TextureRecord* TextureArg_Texture(const RValue* args, int i)
{
    const int page = TextureArg_Page(args, i);
    if (page >= 0 && Texture_EnsureLoaded(page, false, false, false, true))
        return Texture_GetSlot(page)->texture;
    return nullptr;
}

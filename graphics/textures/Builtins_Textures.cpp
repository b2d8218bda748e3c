/*
 * Implements the script functions for texture pages and texture groups and lists them in a table
 * for registration. Several functions take either a page or a group name: a string argument goes
 * through NamedGroup and then over the group's pages, anything else is read as a single page. Many
 * store -1 as their result first and replace it only on success, so early returns need no further
 * work. Background loading is left to the texture load manager, which may be absent and is tested
 * for null before use.
 */
#include "graphics/textures/Builtins_Textures.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/options/Options.h"
#include "graphics/backend/Textures.h"
#include "graphics/drawing/ValueBuilders.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/TextureDebug.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/ArgGetters.h"

#include <bit>
#include <cstring>
#include <vector>

namespace
{

constexpr int32_t kTextureGroupOverlay = 0x80;

#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, [[maybe_unused]] int argc, RValue* a)

void Number(RValue& r, double value)
{
    // Releases the old value first, which lets a function call Number again to replace an earlier
    // result.
    RValue_Destroy(&r);
    RValue_FromReal(&r, value);
}

int Page(const RValue* a, int i)
{
    return static_cast<int>(Arg_GetPointerOrNumber(a, i));
}

// A slot whose own device texture can be made resident or flushed.
TexturePage* OwnTextureSlot(int page)
{
    TexturePage* slot = Texture_GetSlot(page);
    // Slots that borrow another texture are refused, so flushing or testing a page never acts on a
    // texture it does not own.
    return slot != nullptr && !slot->borrowed && slot->texture != nullptr ? slot : nullptr;
}

bool PageResident(int page)
{
    const TexturePage* slot = OwnTextureSlot(page);
    return slot != nullptr && (slot->texture->flags & TEX_RESIDENT) != 0;
}

// The group a string argument names, or -1 with "<builtin>(): Texture group
// <name> not found" on the console.
int NamedGroup(const RValue* a, const char* builtin)
{
    // The console message takes its prefix from the caller, and a result below 0 tells the caller
    // to stop.
    const char* name = Arg_GetString(a, 0);
    int index = -1;
    if (TextureGroup_FindByName(name, &index) == nullptr)
    {
        g_pMainConsole->Output("%s(): Texture group %s not found\n", builtin, name);
        return -1;
    }
    return index;
}

bool IsName(const RValue* a)
{
    return RValue_GetKind(&a[0]) == VALUE_STRING;
}

BUILTIN(F_TextureGetWidth) { Number(r, Texture_GetUVWidth(Page(a, 0))); }
BUILTIN(F_TextureGetHeight) { Number(r, Texture_GetUVHeight(Page(a, 0))); }
BUILTIN(F_TexturePreload) { (void)r; Texture_Preload(Page(a, 0)); }
BUILTIN(F_TextureSetPriority) { (void)r; Texture_SetPriority(Page(a, 0), Arg_GetInt32(a, 1)); }

BUILTIN(F_TextureGlobalScale)
{
    (void)r;
    const int32_t scale = Arg_GetInt32(a, 0);
    // Zero and negative values are refused before the cast to unsigned. Then 8 passes with its
    // single bit, while 6 has two bits and is refused. The old scale stays in force after an
    // error.
    if (scale <= 0 || !std::has_single_bit(static_cast<uint32_t>(scale)))
    {
        ReportError("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    g_TextureScale = scale;
}

// Only a live page entry is read; any other value gives the whole page.
BUILTIN(F_TextureGetUVs) { Texture_EntryUVsResult(r, TexturePageEntry_FromValue(Arg_GetPointerOrNumber(a, 0))); }

BUILTIN(F_TextureIsReady)
{
    if (!IsName(a))
    {
        // A page without a texture of its own counts as not ready, the same as one that is not
        // resident.
        Number(r, PageResident(Page(a, 0)) ? 1 : 0);
        return;
    }
    const int group = NamedGroup(a, "texture_is_ready");
    if (group < 0)
    {
        Number(r, -1);
        return;
    }
    const TextureGroup* g = TextureGroup_Get(group);
    bool ready = true;
    // Stops at the first page that is not resident. A group without pages is reported as ready.
    for (int32_t i = 0; i < g->pageCount && ready; ++i)
        ready = PageResident(g->pages[i]);
    Number(r, ready ? 1 : 0);
}

void PrefetchPage(int page)
{
    const TexturePage* slot = Texture_Get(page, true, true, false, false);
    // Texture_Get may return a slot with a borrowed texture or none at all, so the same conditions
    // as in OwnTextureSlot are checked again here.
    if (slot != nullptr && !slot->borrowed && slot->texture != nullptr)
        Graphics::PrepareTexture(slot->texture);
}

void FlushPage(int page)
{
    if (const TexturePage* slot = OwnTextureSlot(page))
        Graphics::FlushTexture(slot->texture);
}

BUILTIN(F_TexturePrefetch)
{
    // The result is -1 on every path, including a successful prefetch.
    Number(r, -1);
    if (!IsName(a))
    {
        const int page = Page(a, 0);
        PrefetchPage(page);
        Texture_UpdateGroupStatus(page);
        return;
    }
    const int group = NamedGroup(a, "texture_prefetch");
    if (group < 0)
        return;
    const TextureGroup* g = TextureGroup_Get(group);
    for (int32_t i = 0; i < g->pageCount; ++i)
        PrefetchPage(g->pages[i]);
    // The status is refreshed once, after all pages are prepared, so that it reflects the whole
    // group.
    TextureGroup_RefreshStatus(group);
}

BUILTIN(F_TextureFlush)
{
    Number(r, -1);
    if (!IsName(a))
    {
        const int page = Page(a, 0);
        // Pending requests are cancelled before the flush, so that they are withdrawn by the time
        // the texture is released. The group path below keeps the same order.
        if (g_pTextureLoadManager != nullptr)
            g_pTextureLoadManager->CancelPageRequests(page, true);
        FlushPage(page);
        return;
    }
    const int group = NamedGroup(a, "texture_flush");
    if (group < 0)
        return;
    if (g_pTextureLoadManager != nullptr)
        g_pTextureLoadManager->CancelGroupRequests(group, true);
    const TextureGroup* g = TextureGroup_Get(group);
    for (int32_t i = 0; i < g->pageCount; ++i)
        FlushPage(g->pages[i]);
}

// The numbers of one of a group's lists as a new array; empty for a name
// that no group has.
void GroupList(RValue& r, int argc, const RValue* a, const char* builtin, int list)
{
    if (argc != 1)
    {
        ReportError("%s() - needs the name of the texture group", builtin);
        return;
    }
    std::vector<double> values;
    int index = -1;
    if (const TextureGroup* g = TextureGroup_FindByName(Arg_GetString(a, 0), &index))
    {
        // `list` picks the same position in both arrays: 0 pages, 1 sprites, 2 fonts, 3 tilesets.
        // Pages have no byte pointer because they are read from an integer array below.
        const int32_t counts[4] = {g->pageCount, g->spriteCount, g->fontCount, g->tilesetCount};
        const uint8_t* lists[4] = {nullptr, g->sprites, g->fonts, g->tilesets};
        for (int32_t i = 0; i < counts[list]; ++i)
        {
            int32_t v = 0;
            if (list == 0)
                v = g->pages[i];
            else
                std::memcpy(&v, lists[list] + 4 * i, sizeof v);
            values.push_back(v);
        }
    }
    // Also reached for an unknown name, with no values, so a script gets an array in either case
    // and no console message.
    RValue_CreateRealArray(&r, values);
}

BUILTIN(F_GroupGetTextures) { GroupList(r, argc, a, "texturegroup_get_textures", 0); }
BUILTIN(F_GroupGetSprites) { GroupList(r, argc, a, "texturegroup_get_sprites", 1); }
BUILTIN(F_GroupGetFonts) { GroupList(r, argc, a, "texturegroup_get_fonts", 2); }
BUILTIN(F_GroupGetTilesets) { GroupList(r, argc, a, "texturegroup_get_tilesets", 3); }

// Loading runs in the background, so a call returns 0 only when the group was
// loaded by the call itself.
BUILTIN(F_GroupLoad)
{
    Number(r, -1);
    const int group = NamedGroup(a, "texturegroup_load");
    if (group < 0 || g_pTextureLoadManager == nullptr)
        return;
    // Prefetching is on unless the script passes a second argument that is false.
    const bool prefetch = argc < 2 || Arg_GetBool(a, 1);
    if (g_pTextureLoadManager->LoadGroup(group, prefetch, g_pTextureLoadManager->asynchronous))
        Number(r, 0);
}

BUILTIN(F_GroupUnload)
{
    Number(r, -1);
    const int group = NamedGroup(a, "texturegroup_load");
    // The tests run from left to right, so UnloadGroup is called only with a known group and an
    // existing manager. The result becomes 0 only when it succeeds.
    if (group >= 0 && g_pTextureLoadManager != nullptr && g_pTextureLoadManager->UnloadGroup(group))
        Number(r, 0);
}

BUILTIN(F_GroupGetStatus)
{
    Number(r, -1);
    const int group = NamedGroup(a, "texturegroup_load");
    if (group < 0)
        return;
    const int status = TextureGroup_GetStatus(group);
    if (status == -1)
        g_pMainConsole->Output("texturegroup_load(): Texture group %s status can't be determined\n",
                               Arg_GetString(a, 0));
    // Both an unknown group and an undetermined status give the script -1; only the console
    // message tells them apart.
    Number(r, status);
}

BUILTIN(F_GroupSetMode)
{
    Number(r, -1);
    TextureLoadManager* m = g_pTextureLoadManager;
    if (m == nullptr || argc < 1)
        return;
    // The argument is inverted: true switches automatic loading off. The second and third
    // arguments are optional, and leaving them out keeps the settings they control.
    m->automaticLoading = !Arg_GetBool(a, 0);
    if (argc >= 2)
    {
        // The texture-group listing replaces every other overlay.
        m->debug = Arg_GetBool(a, 1);
        g_DebugFlags = m->debug ? kTextureGroupOverlay : 0;
    }
    if (argc >= 3)
    {
        const int32_t sprite = Arg_GetInt32(a, 2);
        m->fallbackSprite = sprite;
        if (!Sprite_Exists(sprite))
        {
            g_pMainConsole->Output(
                "texturegroup_mode: Specified sprite %d does not exist, switching back to default\n", sprite);
            // The missing sprite's id was stored just above, so it is replaced with -1 here.
            m->fallbackSprite = -1;
        }
    }
}

BUILTIN(F_TextureDebugMessages)
{
    Number(r, -1);
    g_TextureDebugLevel = Arg_GetInt32(a, 0);
}

// Each row holds the script name, the function and its argument count. The rows with -1 are the
// functions with optional arguments, which test argc themselves.
constexpr DrawingBuiltin kTable[] = {
    {"texture_get_width", F_TextureGetWidth, 1},
    {"texture_get_height", F_TextureGetHeight, 1},
    {"texture_preload", F_TexturePreload, 1},
    {"texture_set_priority", F_TextureSetPriority, 2},
    {"texture_global_scale", F_TextureGlobalScale, 1},
    {"texture_get_uvs", F_TextureGetUVs, 1},
    {"texture_is_ready", F_TextureIsReady, 1},
    {"texture_prefetch", F_TexturePrefetch, 1},
    {"texture_flush", F_TextureFlush, 1},
    {"texturegroup_get_textures", F_GroupGetTextures, 1},
    {"texturegroup_get_sprites", F_GroupGetSprites, 1},
    {"texturegroup_get_fonts", F_GroupGetFonts, 1},
    {"texturegroup_get_tilesets", F_GroupGetTilesets, 1},
    {"texturegroup_load", F_GroupLoad, -1},
    {"texturegroup_unload", F_GroupUnload, 1},
    {"texturegroup_get_status", F_GroupGetStatus, 1},
    {"texturegroup_set_mode", F_GroupSetMode, -1},
    {"texture_debug_messages", F_TextureDebugMessages, 1},
};

} // namespace

std::span<const DrawingBuiltin> Builtins_TextureTable()
{
    // The table has static storage, so the returned span stays valid for the whole run.
    return kTable;
}

void Texture_EntryUVsResult(RValue& r, const TexturePageEntry* e)
{
    // These defaults describe the whole page and are returned when there is no entry, no slot or
    // no known page size.
    double uvs[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    // A null entry gives a null slot, so the block below may read the entry without testing it
    // again.
    const TexturePage* slot = e != nullptr ? Texture_Get(e->tp, false, false, false, true) : nullptr;
    // The page's own texture size: a borrowed fallback texture may differ.
    if (slot != nullptr && slot->textureWidth > 0 && slot->textureHeight > 0) {
        const double w = slot->textureWidth, h = slot->textureHeight;
        // The size is held as double, so these divisions keep their fractions. On a page 256 wide,
        // an entry at x 64 with a crop width of 32 gives 0.25 and 0.375.
        uvs[0] = e->x / w;
        uvs[1] = e->y / h;
        uvs[2] = (e->x + e->cropWidth) / w;
        uvs[3] = (e->y + e->cropHeight) / h;
        uvs[4] = e->xOffset;
        uvs[5] = e->yOffset;
        // The share of the original width that the entry covers: 48 of 64 gives 0.75. A zero
        // original width counts as 1 instead of being divided by.
        uvs[6] = e->ow != 0 ? double(e->w) / e->ow : 1.0;
        uvs[7] = e->oh != 0 ? double(e->h) / e->oh : 1.0;
    }
    RValue_CreateRealArray(&r, uvs);
}

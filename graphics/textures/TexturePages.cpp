/*
 * Keeps the table of texture pages and turns pixels, image bytes or device textures into page
 * indices. The creators make a device texture first and then take a slot for it, so most failures
 * cost no page. Drawing code comes back through Texture_Get, which asks the load manager whether
 * the page is ready and otherwise lends the slot a fallback texture, marked as borrowed so that it
 * is not freed or handed out as the page's own. Texture_Free undoes one page; Texture_FreeAll
 * takes down the pages, the table and then the data that depends on them.
 */
#include "graphics/textures/TexturePages.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/SurfaceDepth.h"
#include "graphics/backend/SurfaceFormats.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/CBitmap32.h"
#include "graphics/textures/EmbeddedImages.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/Texture_LoadChunks.h"

#include <cstring>
#include <vector>

// Each slot is its own allocation, so growing the table moves only the array of pointers. A
// TexturePage reference stays valid until Texture_ReleaseTable.
TexturePage** g_TexturePages = nullptr;
// Counts free slots too; freeing a page does not lower it.
int32_t g_NumTexturePages = 0;

namespace
{
constexpr const char* kSourcePath = "graphics/textures/TexturePages.cpp";

void ClearSlot(TexturePage& slot)
{
    std::memset(&slot, 0, sizeof slot);
    // Zero would be a real group and a real TXTR index, so both need -1 after the memset.
    slot.group = -1;
    slot.txtrIndex = -1;
}

// A new page from a texture that may be null; the size is the texture's.
int AddPage(TextureRecord* texture)
{
    const int page = TexturePage_Alloc();
    TexturePage& slot = *g_TexturePages[page];
    slot.inUse = 1;
    if (texture)
        TexturePage_SetTexture(slot, page, texture);
    return page;
}

// The slot borrows the page's texture when the page is ready, not borrowed
// itself and has a device texture.
TexturePage* BorrowFrom(TexturePage& slot, int page, bool anyway)
{
    // Asks for readiness directly instead of through Texture_Get, so a fallback that is not ready
    // cannot go looking for a fallback itself.
    if (!Texture_GetSlot(page) || !Texture_EnsureLoaded(page, anyway, true, false, false))
        return nullptr;
    const TexturePage& source = *g_TexturePages[page];
    // With `anyway` set the readiness check passes even without a texture, so this test is what
    // sends BorrowFallback on to its next choice.
    if (source.borrowed || !source.texture)
        return nullptr;
    // Only the texture pointer changes hands: the slot keeps its own sizes and texel sizes.
    slot.texture = source.texture;
    slot.borrowed = 1;
    return &slot;
}

// The page of the fallback sprite's first frame, or -1.
int FallbackSpritePage()
{
    // The -1 needs no special handling by the caller, as Texture_GetSlot rejects it.
    if (!g_pTextureLoadManager)
        return -1;
    const CSprite* sprite = Sprite_Data(g_pTextureLoadManager->fallbackSprite);
    if (!sprite)
        return -1;
    // A frame on a page entry, or a frame that is a run-time page of its own.
    const SpriteFrameTexture frame = sprite->GetFrameTexture(0);
    return frame.entry ? frame.entry->tp : frame.page;
}

// While the slot's own texture is not ready it borrows one: first the
// fallback sprite's, then the embedded fallback image's.
TexturePage* BorrowFallback(TexturePage& slot)
{
    if (TexturePage* borrowed = BorrowFrom(slot, FallbackSpritePage(), true))
        return borrowed;
    const TexturePageEntry* fallback = EmbeddedImage_GetFallback();
    return fallback ? BorrowFrom(slot, fallback->tp, false) : nullptr;
}
} // namespace

// Does not mark the slot as in use. The caller must set inUse before the next allocation, or the
// same index can be given out twice.
int TexturePage_Alloc()
{
    for (int i = 0; i < g_NumTexturePages; ++i)
        if (!g_TexturePages[i]->inUse)
        {
            ClearSlot(*g_TexturePages[i]);
            return i;
        }
    g_TexturePages = static_cast<TexturePage**>(MemoryManager::ReAlloc(
        g_TexturePages, sizeof(TexturePage*) * (g_NumTexturePages + 1), kSourcePath, __LINE__));
    auto* slot = static_cast<TexturePage*>(MemoryManager::Alloc(sizeof(TexturePage), kSourcePath, __LINE__, true));
    ClearSlot(*slot);
    g_TexturePages[g_NumTexturePages] = slot;
    return g_NumTexturePages++;
}

void TexturePage_SetTexture(TexturePage& slot, int page, TextureRecord* texture)
{
    texture->pageIndex = page;
    slot.texture = texture;
    slot.borrowed = 0;
    slot.width = slot.textureWidth = static_cast<int16_t>(texture->width);
    slot.height = slot.textureHeight = static_cast<int16_t>(texture->height);
    // The size of one texel in texture coordinates: a width of 256 gives 0.00390625. A zero size
    // gives 1.0 instead of a division by zero.
    slot.texelWidth = texture->width > 0 ? 1.0f / static_cast<float>(texture->width) : 1.0f;
    slot.texelHeight = texture->height > 0 ? 1.0f / static_cast<float>(texture->height) : 1.0f;
}

TexturePage* Texture_GetSlot(int page)
{
    if (page < 0 || page >= g_NumTexturePages || !g_TexturePages[page]->inUse)
        return nullptr;
    return g_TexturePages[page];
}

TexturePage* Texture_Get(int page, bool anyway, bool force, bool synchronous, bool wholeGroup)
{
    TexturePage* slot = Texture_GetSlot(page);
    if (!slot)
        return nullptr;
    if (Texture_EnsureLoaded(page, anyway, force, synchronous, wholeGroup))
        return slot;
    // The slot still owns a texture although it is reported as not ready. Borrowing now would
    // overwrite the only pointer the slot has to it, so the slot is returned as it is.
    if (slot->texture && !slot->borrowed)
    {
        g_pDebugConsole->Output("State error for texture %d\n", page);
        return slot;
    }
    return BorrowFallback(*slot);
}

TextureRecord* Texture_GetGPUTexture(int page)
{
    const TexturePage* slot = Texture_Get(page, false, false, false, true);
    // A borrowed texture shows another page's image, so the caller gets null until the page has
    // its own.
    return slot && !slot->borrowed ? slot->texture : nullptr;
}

float Texture_GetUVWidth(int page)
{
    // The share of the texture that the logical width covers: 100 pixels on a texture 128 wide
    // give 100 / 128 = 0.78125.
    const TexturePage* slot = Texture_Get(page, false, false, false, true);
    return slot ? slot->width * slot->texelWidth : 1.0f;
}

float Texture_GetUVHeight(int page)
{
    const TexturePage* slot = Texture_Get(page, false, false, false, true);
    return slot ? slot->height * slot->texelHeight : 1.0f;
}

void Texture_Preload(int page)
{
    // A page that is not ready stops here with its load at most started, so it is not given a
    // fallback.
    if (Texture_EnsureLoaded(page, false, false, false, true))
        Texture_Get(page, false, true, false, true);
}

void Texture_SetPriority(int page, int /*priority*/)
{
    Texture_Get(page, false, false, false, true);
}

int Texture_CreateFromTXTR(const uint8_t* data, uint32_t length, uint32_t flag)
{
    TextureDescription description{};
    TextureRecord* texture = data ? Graphics::CreateTextureFromImage(data, length, &description, flag != 0) : nullptr;
    // Takes a page even when there is no texture, so the caller always gets an index.
    const int page = AddPage(texture);
    if (!texture)
    {
        TexturePage& slot = *g_TexturePages[page];
        // A 1 x 1 size with texel size 1.0 keeps the UV extent at 1.0 while the page has no
        // texture.
        slot.width = slot.height = slot.textureWidth = slot.textureHeight = 1;
        slot.texelWidth = slot.texelHeight = 1.0f;
    }
    return page;
}

int Texture_CreateFromPixels(int width, int height, const uint8_t* data, uint32_t length)
{
    TextureRecord* texture = nullptr;
    // Exactly four bytes per pixel means raw RGBA, so 16 x 16 needs 1024 bytes; any other length
    // is treated as an encoded image. The product is taken in 64 bits because 65536 x 65536 x 4
    // would wrap to 0 in 32.
    if (width > 0 && height > 0 && static_cast<uint64_t>(length) == static_cast<uint64_t>(width) * height * 4)
    {
        texture = Graphics::CreateTexture(width, height, 0, 0, kTextureFormatRGBA8);
        Graphics::CopySurface(texture, width, height, data, length, kTextureFormatRGBA8);
    }
    else
        texture = Graphics::CreateTextureFromImage(data, length, nullptr, true);
    if (!texture)
        return -1;
    const int page = AddPage(texture);
    TexturePage& slot = *g_TexturePages[page];
    // The given size becomes the logical size, while the texel size still follows the real
    // texture.
    slot.width = static_cast<int16_t>(width);
    slot.height = static_cast<int16_t>(height);
    return page;
}

int Texture_CreateFromAlpha8(int width, int height, const uint8_t* alpha)
{
    if (width <= 0 || height <= 0 || !alpha)
        return -1;
    TextureRecord* texture = Graphics::CreateTexture(width, height, 0, 0, kTextureFormatRGBA8);
    if (!texture)
        return -1;
    const int page = AddPage(texture);
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint32_t> pixels(count);
    // Alpha goes in the top byte above white: 0x80 becomes 0x80FFFFFF.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = (static_cast<uint32_t>(alpha[i]) << 24) | 0xFFFFFFu;
    if (!Graphics::CopySurface(texture, width, height, pixels.data(), static_cast<uint32_t>(count * 4), kTextureFormatRGBA8))
    {
        // The page already owns the texture, so Texture_Free releases both it and the slot.
        Texture_Free(page);
        return -1;
    }
    return page;
}

int Texture_CreateFromBitmap32(const CBitmap32* bitmap)
{
    if (!bitmap || !bitmap->IsValid())
        return -1;
    const int width = bitmap->GetWidth(), height = bitmap->GetHeight();
    return Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(bitmap->GetData()),
                                    static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4);
}

int Texture_CreateEmpty(int width, int height, bool renderTarget, int multisampleCount, int format)
{
    uint32_t flags = 0;
    if (renderTarget)
    {
        // The sample count sits from bit 3 upwards: 4 samples add 32. It is ignored for plain
        // textures.
        flags = (static_cast<uint32_t>(multisampleCount) << 3) | TEXCREATE_RENDER_TARGET;
        if (GR_Surface_GetDepthBufferEnabled())
            flags |= TEXCREATE_DEPTH_BUFFER;
    }
    TextureRecord* texture = Graphics::CreateTexture(width, height, 0, flags, format);
    return texture ? AddPage(texture) : -1;
}

int Texture_CreateFromImage(const uint8_t* data, uint32_t length)
{
    TextureRecord* texture = Graphics::CreateTextureFromImage(data, length, nullptr, true);
    return texture ? AddPage(texture) : -1;
}

int Texture_AddDeviceTexture(TextureRecord* texture, int width, int height)
{
    const int page = AddPage(texture);
    TexturePage& slot = *g_TexturePages[page];
    // The caller's size replaces the one taken from the texture, also when the texture is null.
    // Both values must be above zero because the texel sizes divide by them.
    slot.width = slot.textureWidth = static_cast<int16_t>(width);
    slot.height = slot.textureHeight = static_cast<int16_t>(height);
    slot.texelWidth = 1.0f / static_cast<float>(width);
    slot.texelHeight = 1.0f / static_cast<float>(height);
    return page;
}

bool Texture_IsFormatSupported(int format)
{
    return Graphics_CheckSurfaceFormatSupport(format);
}

void Texture_Free(int page)
{
    if (page < 0 || page >= g_NumTexturePages)
        return;
    TexturePage& slot = *g_TexturePages[page];
    // A borrowed texture belongs to the fallback page, so it is only forgotten here.
    if (slot.texture && !slot.borrowed)
        Graphics::FreeTexture(slot.texture);
    slot.texture = nullptr;
    slot.borrowed = 0;
    // With one page gone the group no longer counts as loaded.
    if (TextureGroup* group = TextureGroup_Get(slot.group))
        group->loaded = 0;
    // Run-time pages give their index back for reuse. Pages from the game file keep their slot, so
    // page entries that name the index stay valid.
    if (slot.txtrIndex == -1)
        slot.inUse = 0;
}

void Texture_FlushAll(bool all)
{
    Graphics_FlushAllTextures(all);
}

void Texture_FreeAll()
{
    // Texture_Free looks up each page's group, so the pages go before the groups.
    for (int i = 0; i < g_NumTexturePages; ++i)
        Texture_Free(i);
    Texture_ReleaseTable();
    GR_Surface_FreeAll();
    // Groups, embedded images and page entries point into the game data
    // that goes next.
    TextureGroup_FreeAll();
    EmbeddedImage_FreeAll();
    TextureChunks_Reset();
}

// Frees the slots and the array but no device textures, so those must be released first. The table
// is left empty, ready for TexturePage_Alloc to grow again.
void Texture_ReleaseTable()
{
    for (int i = 0; i < g_NumTexturePages; ++i)
        MemoryManager::Free(g_TexturePages[i]);
    MemoryManager::Free(g_TexturePages);
    g_TexturePages = nullptr;
    g_NumTexturePages = 0;
}

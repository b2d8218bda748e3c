// The texture page table: every drawable image lives on a page, a slot that
// holds a device texture with its logical size and texel size. Page indices
// are stable and reused lowest first; texture ids, surfaces and fonts hold
// them.
#pragma once

#include <cstdint>

class CBitmap32;
struct TextureRecord;

struct TexturePage
{
    TextureRecord* texture;
    int16_t width, height;
    float texelWidth, texelHeight;
    int16_t textureWidth, textureHeight;
    int32_t mipLevels;
    int32_t txtrIndex;    // -1 for pages made at run time
    int32_t indexInGroup; // names the external page file
    int32_t group;        // -1 for none
    int32_t loadError;    // -1 after a failed load
    uint8_t inUse;
    uint8_t borrowed;      // the texture belongs to the fallback page
    uint8_t internalGroup; // loads even with automatic loading off
};

// The 22-byte record that places an image on a page, used in place inside
// the loaded game data file, where it may sit at any byte offset.
struct __attribute__((packed)) TexturePageEntry
{
    int16_t x, y, w, h;
    int16_t xOffset, yOffset;
    int16_t cropWidth, cropHeight;
    int16_t ow, oh;
    int16_t tp; // the TXTR index in the file, the page index once loaded
};
static_assert(sizeof(TexturePageEntry) == 22);

extern TexturePage** g_TexturePages;
extern int32_t g_NumTexturePages;

int TexturePage_Alloc();
TexturePage* Texture_GetSlot(int page);
TexturePage* Texture_Get(int page, bool anyway, bool force, bool synchronous, bool wholeGroup);
TextureRecord* Texture_GetGPUTexture(int page);
float Texture_GetUVWidth(int page);
float Texture_GetUVHeight(int page);
void Texture_Preload(int page);
void Texture_SetPriority(int page, int priority);

int Texture_CreateFromTXTR(const uint8_t* data, uint32_t length, uint32_t flag);
int Texture_CreateFromPixels(int width, int height, const uint8_t* data, uint32_t length);
// White pixels that take their alpha from the bytes of `alpha` (width x
// height of them); -1 when the texture cannot be filled.
int Texture_CreateFromAlpha8(int width, int height, const uint8_t* alpha);
int Texture_CreateFromBitmap32(const CBitmap32* bitmap);
// A texture with no pixels given; a render target when `renderTarget`.
int Texture_CreateEmpty(int width, int height, bool renderTarget, int multisampleCount, int format);
// A page from compressed image bytes, decoded when first drawn. The page
// keeps pointing at the bytes: a block of the memory manager is taken over
// and freed with the page; any other memory must outlive the page.
int Texture_CreateFromImage(const uint8_t* data, uint32_t length);
int Texture_AddDeviceTexture(TextureRecord* texture, int width, int height);
// Takes the texture into the slot: sizes and texel sizes from the texture,
// not borrowed.
void TexturePage_SetTexture(TexturePage& slot, int page, TextureRecord* texture);

bool Texture_IsFormatSupported(int format);

void Texture_Free(int page);
// Drops the device copies; they are made again from their source when next
// drawn.
void Texture_FlushAll(bool all);
void Texture_FreeAll();
void Texture_ReleaseTable();

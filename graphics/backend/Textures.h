// Texture records: the handle of every drawable image, with its device part
// made on demand, the binding of textures to the 8 pixel stages and the
// device render-target stack.
#pragma once

#include "host/gpu/GpuObjects.h"

#include <cstdint>

// Record flags and creation flags number their bits separately, so a creation mask must be
// translated and never stored as it is: 0x2 is TEXCREATE_RENDER_TARGET there but
// TEX_DECODE_FLAG_FALSE here, and TEXCREATE_0x40 corresponds to 0x100. Both enums are unscoped, so
// the compiler accepts a mix-up silently.
enum TextureRecordFlag : uint32_t
{
    TEX_DECODE_FLAG_FALSE = 0x2,
    TEX_MIPMAPPED = 0x10,
    TEX_RESIDENT = 0x80,
    TEX_CREATED_0x40 = 0x100,
    TEX_DEPTH_BUFFER = 0x200,
};

enum TextureCreateFlag : uint32_t
{
    TEXCREATE_RENDER_TARGET = 0x2,
    TEXCREATE_DEPTH_BUFFER = 0x4,
    TEXCREATE_MIPMAPS = 0x20,
    TEXCREATE_0x40 = 0x40,
};

enum DevicePartFlag : uint32_t
{
    TEXPART_UNRESOLVED = 1,
    TEXPART_MULTISAMPLED = 2,
    TEXPART_CAN_MIP = 4,
    TEXPART_HAS_MIPS = 8,
};

struct TextureDevicePart
{
    // Has no initialiser here, unlike the pointers and flags below it.
    GpuTexture2DDesc desc;
    GpuTexture2D* texture = nullptr;
    GpuShaderResourceView* view = nullptr;
    // Kept apart from `texture` because a shader cannot sample a multisampled surface as an
    // ordinary 2D texture; its samples must first be resolved into a single-sampled one.
    GpuTexture2D* multisampled = nullptr;
    GpuRenderTargetView* targetView = nullptr;
    GpuTexture2D* depthTexture = nullptr;
    GpuDepthStencilView* depthView = nullptr;
    uint32_t flags = 0;
};

struct TextureRecord
{
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    // Starts at -1 because 0 would be a usable index.
    int32_t pageIndex = -1;
    uint32_t flags = 0;
    // Null while the record has no device part, so test it before reaching for any GPU object.
    TextureDevicePart* part = nullptr;
    uint8_t* cpuBlock = nullptr;
    uint8_t* pixels = nullptr;
    const uint8_t* source = nullptr;
    // `source` carries no length of its own, so the two must change together.
    uint32_t sourceSize = 0;
    bool renderTarget = false;
    // The link lives in the record itself, so a record can be in just one such list at a time.
    TextureRecord* next = nullptr;
};

// No member has a default, so a plain local starts with indeterminate values.
struct TextureDescription
{
    int32_t width;
    int32_t height;
    int32_t reserved;
    int32_t bitsPerPixel;
    int32_t format;
};

// Not a DXGI number: DXGI's R8G8B8A8_UNORM is 28, so convert with Graphics_TextureFormatToDXGI.
constexpr int kTextureFormatRGBA8 = 6;
// A square RGBA8 image of this size takes 16384 * 16384 * 4 = 1073741824 bytes, which still fits a
// signed 32-bit int; 8 bytes per texel would not.
constexpr int kMaxSetupDimension = 16384;

namespace Graphics
{
TextureRecord* CreateTexture(int width, int height, int mipLevels, uint32_t flags, int format);
TextureRecord* CreateTextureFromImage(const uint8_t* data, uint32_t size, TextureDescription* description, bool decode);
bool CopySurface(TextureRecord* texture, int width, int height, const void* data, uint32_t length, int format);
void PrepareTexture(TextureRecord* texture);
void PrepareTextureWithData(TextureRecord* texture, const uint8_t* pixels, int width, int height);
void FlushTexture(TextureRecord* texture);
void FreeTexture(TextureRecord* texture);
void SetTexture(int stage, TextureRecord* texture);
} // namespace Graphics

TextureRecord* Graphics_CreateTextureFromPixels(const uint8_t* pixels, uint32_t length, int width, int height,
                                                TextureDescription* description, int format);
bool Graphics_UpdateTextureRegion(TextureRecord* texture, int x, int y, int width, int height);
void Graphics_EnsureTexture(TextureRecord* texture, bool resolve, int mipMode, const uint8_t* pixels, int width, int height);
void Graphics_FreeTextureGPU(TextureRecord* texture);
// Drops the device part of every texture; without `all` the ones created
// with TEXCREATE_0x40 keep theirs.
void Graphics_FlushAllTextures(bool all);
void Graphics_BindTexture(int stage, TextureRecord* texture, bool forced);
void Graphics_BindWhiteTextures();
TextureRecord* Graphics_GetDeviceStageTexture(int stage);
void Graphics_CreateBuiltinTextures();
void Graphics_FreeBuiltinTextures();
void Graphics_CreateScreenTexture();
void Graphics_RecreateScreenTexture();
void Graphics_SetMaxTextureSize();
int Graphics_GetMaxTextureSize();
GpuFormat Graphics_TextureFormatToDXGI(int format);
int Graphics_TextureBytesPerTexel(int format);

// The render-target stack: 9 levels of 4 colour targets and a depth surface.
constexpr int kTargetLevels = 9;
// With 9 levels this makes 36 colour slots, besides the 9 depth surfaces.
constexpr int kColourTargets = 4;
bool Graphics_PushTargets();
void Graphics_PopTargets();
bool Graphics_SetTarget(int slot, TextureRecord* texture);
void Graphics_BindTargets();
int Graphics_GetTargetLevel();
TextureRecord* Graphics_GetTarget(int level, int slot);
TextureRecord* Graphics_GetDepthSurface(int level);

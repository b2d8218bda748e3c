/*
 * Owns the texture records and their device objects. A record keeps its pixels as a CPU block or
 * as an encoded source image. Graphics_EnsureTexture builds the device part from them when it is
 * needed and rebuilds it when another mip mode is asked for, while Graphics_FreeTextureGPU drops
 * the part and keeps the record. The shared state links the records, notes the texture on each
 * sampler stage and holds a stack of target levels, of which Graphics_BindTargets sends the
 * current one to the device. Texture and target binding look at each other's tables, because a
 * texture must not be sampled while it is drawn into.
 */
#include "graphics/backend/Textures.h"

#include "graphics/backend/GraphicsFrame.h"

#include "base/console/Console.h"
#include "base/console/MessageBox.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Common.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/ImageGIF.h"
#include "graphics/textures/ImageJPEG.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/ImagePacked.h"
#include "graphics/textures/TextureDebug.h"
#include "graphics/textures/TextureGroups.h"
#include "host/gpu/GpuContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr const char* kSourcePath = "Files/Graphics_API/WinMetro/TexturesM";
constexpr uint32_t kMagicRaw = 0x20574152;  // "RAW "
constexpr uint32_t kMagicGif = 0x38464947;  // "GIF8"
constexpr uint32_t kMagicPng = 0x474E5089;  // 0x89 "PNG"

struct TextureState
{
    // Newest first, linked through the records' next pointers; Graphics::CreateTexture leaves
    // zero-sized records out.
    TextureRecord* list = nullptr;
    int maxTextureSize = 2048;
    // What was last bound per stage; null stands for a stage that shows the white texture.
    TextureRecord* stage[kSamplerStages] = {};
    // The extra last slot of each level is the depth surface, which Graphics_SetTarget changes
    // together with slot 0.
    TextureRecord* targets[kTargetLevels][kColourTargets + 1] = {};
    int level = 0;
};

TextureState g_Tex;

uint32_t Magic(const uint8_t* data, uint32_t size)
{
    if (!data || size < 4)
        return 0;
    // Copied rather than cast, since image data need not be aligned. The constants above expect a
    // little-endian host.
    uint32_t magic;
    std::memcpy(&magic, data, 4);
    return magic;
}

bool IsJpeg(uint32_t magic)
{
    // The first three bytes FF D8 FF are common to JPEG files; the fourth varies and is masked
    // off.
    return (magic & 0xFFFFFF) == 0xFFD8FF;
}

template <typename T>
void ReleaseObject(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

void Check(GpuResult hr, const char* call, int line)
{
    Graphics_CheckHResult(hr, call, kSourcePath, line);
}

// The pixels may be borrowed from the record, its source or the caller. FreeDecoded releases them
// only when owned or pngShared is set.
struct DecodedPixels
{
    const uint8_t* pixels = nullptr;
    uint8_t* owned = nullptr; // freed after the upload
    bool pngShared = false;
    int width = 0;
    int height = 0;
};

// A truncated "RAW " image is uploaded from nothing rather than read past
// its end.
bool RawHoldsPixels(const TextureRecord* t)
{
    // The product is taken in 64 bits so that large header sizes do not wrap at 32. An rgba8 image
    // of 100 x 50 needs 20000 bytes, so with its 16-byte header the source must hold at least
    // 20016.
    const uint64_t bytes = static_cast<uint64_t>(std::max(t->width, 0)) *
                           static_cast<uint64_t>(std::max(t->height, 0)) *
                           static_cast<uint64_t>(Graphics_TextureBytesPerTexel(t->format));
    return t->sourceSize >= 16 && t->sourceSize - 16 >= bytes;
}

DecodedPixels PixelSource(TextureRecord* t, const uint8_t* pixels, int width, int height)
{
    DecodedPixels d;
    d.width = t->width;
    d.height = t->height;
    // A record without a source uploads its own pixels, and those passed by the caller are not
    // looked at.
    if (!t->source)
    {
        d.pixels = t->pixels;
        return d;
    }
    // Pixels the caller has already decoded save a second decode; they remain the caller's to
    // free.
    if (pixels)
    {
        d.pixels = pixels;
        d.width = width;
        d.height = height;
        return d;
    }
    const uint32_t magic = Magic(t->source, t->sourceSize);
    const bool decodeFlag = !(t->flags & TEX_DECODE_FLAG_FALSE);
    if (magic == kMagicRaw && RawHoldsPixels(t))
        d.pixels = t->source + 16;
    else if (magic == kMagicPng)
    {
        d.owned = PNG_DecodeShared(t->source, t->sourceSize, &d.width, &d.height, decodeFlag);
        d.pngShared = true;
    }
    else if (magic == kPackedMagicFioq || magic == kPackedMagic2zoq)
        d.owned = PackedImage_Decode(t->source, t->sourceSize, &d.width, &d.height);
    else if (magic == kMagicGif)
        d.owned = GIF_Decode(t->source, t->sourceSize, &d.width, &d.height, decodeFlag, false);
    else if (IsJpeg(magic))
        d.owned = JPEG_Decode(t->source, t->sourceSize, &d.width, &d.height);
    // With an unknown format or a failed decode the pixels stay null, and SetupD3DTexture creates
    // the texture without uploading anything.
    if (d.owned)
        d.pixels = d.owned;
    return d;
}

void FreeDecoded(DecodedPixels& d)
{
    // PNG pixels belong to the shared decoder, so they go with it and must not be freed on their
    // own.
    if (d.pngShared)
        PNG_FreeDecoder();
    else if (d.owned)
        MemoryManager::Free(d.owned);
    d = {};
}

uint32_t MipLevelsFor(int width, int height)
{
    uint32_t levels = 1;
    // Halves the longer side down to 1, rounding down: 256 x 64 gives 9 levels, and a longer side
    // of 100 gives 7 (100, 50, 25, 12, 6, 3, 1).
    for (int size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

// Uploads the further mip levels, each averaged from the previous one.
void UploadMips(TextureDevicePart& part, const uint8_t* level0, int width, int height, int bpp)
{
    // The averaging below works byte by byte and so suits 8-bit channels only; SetupD3DTexture
    // asks for further levels just for rgba8.
    std::vector<uint8_t> previous(level0, level0 + static_cast<size_t>(width) * height * bpp);
    std::vector<uint8_t> next;
    for (uint32_t level = 1; level < part.desc.mipLevels && (width > 1 || height > 1); ++level)
    {
        const int nw = std::max(1, width / 2), nh = std::max(1, height / 2);
        next.assign(static_cast<size_t>(nw) * nh * bpp, 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < bpp; ++c)
                {
                    auto at = [&](int sx, int sy) {
                        return static_cast<int>(previous[(static_cast<size_t>(std::min(sy, height - 1)) * width +
                                                          std::min(sx, width - 1)) * bpp + c]);
                    };
                    // Integer division drops the remainder: 10, 11, 11 and 11 add up to 43 and
                    // give 10. With an odd side the last row or column is left out, so a width of
                    // 5 becomes 2 texels made from columns 0 to 3.
                    int value;
                    // Once one side is down to 1, only two texels along the other side are left to
                    // average.
                    if (width == 1 || height == 1)
                        value = width == 1 ? (at(0, 2 * y) + at(0, 2 * y + 1)) / 2 : (at(2 * x, 0) + at(2 * x + 1, 0)) / 2;
                    else
                        value = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
                    next[(static_cast<size_t>(y) * nw + x) * bpp + c] = static_cast<uint8_t>(value);
                }
        g_GraphicsDisplay.context->UpdateSubresource(part.texture, level, nullptr, next.data(), static_cast<uint32_t>(nw * bpp));
        // The level just made is the source of the next one, so the width and height have to
        // change with it: the lambda uses them for indexing.
        previous.swap(next);
        width = nw;
        height = nh;
    }
    part.flags |= TEXPART_HAS_MIPS;
}

void CreateTargetViews(TextureRecord* t, TextureDevicePart& part)
{
    GpuDevice* device = g_GraphicsDisplay.device;
    // With multisampling, drawing goes to the multisampled texture, and part.texture receives the
    // resolved copy that shaders read.
    GpuTexture2D* target = part.multisampled ? part.multisampled : part.texture;
    Check(device->CreateRenderTargetView(target, &part.targetView), "GR_D3D_Device->CreateRenderTargetView", __LINE__);
    if (!(t->flags & TEX_DEPTH_BUFFER))
        return;
    GpuTexture2DDesc depth = part.desc;
    depth.mipLevels = 1;
    depth.format = GpuFormat::D24_UNorm_S8_UInt;
    depth.bindFlags = GPU_BIND_DEPTH_STENCIL;
    // Colour and depth views bound together must have the same sample count.
    depth.sampleCount = part.multisampled ? part.multisampled->desc.sampleCount : 1;
    Check(device->CreateTexture2D(depth, nullptr, &part.depthTexture), "GR_D3D_Device->CreateTexture2D", __LINE__);
    if (part.depthTexture)
        Check(device->CreateDepthStencilView(part.depthTexture, &part.depthView), "GR_D3D_Device->CreateDepthStencilView",
              __LINE__);
}

void SetupD3DTexture(TextureRecord* t, int mipMode, const uint8_t* pixels, int width, int height)
{
    GpuDevice* device = g_GraphicsDisplay.device;
    DecodedPixels src = PixelSource(t, pixels, width, height);
    // Tested before any device object is made, so a refusal leaves the record without a part. The
    // decoded pixels still have to be released here, as on the other ways out.
    if (src.width >= kMaxSetupDimension + 1 || src.height >= kMaxSetupDimension + 1 || t->width > kMaxSetupDimension ||
        t->height > kMaxSetupDimension)
    {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger than the maximum "
                      "allowable dimension (%d)\n",
                      t->width, t->height, kMaxSetupDimension);
        ShowMessageBox(text);
        FreeDecoded(src);
        return;
    }
    auto* part = new TextureDevicePart;
    const GpuFormat format = Graphics_TextureFormatToDXGI(t->format);
    const int bpp = Graphics_TextureBytesPerTexel(t->format);
    // Render targets get no mips here, since their contents come from drawing and not from an
    // upload.
    if (t->format == kTextureFormatRGBA8 && !t->renderTarget)
        part->flags |= TEXPART_CAN_MIP;
    uint32_t levels = 1;
    if ((part->flags & TEXPART_CAN_MIP) && (mipMode == 1 || (mipMode == 2 && (t->flags & TEX_MIPMAPPED))))
    {
        levels = MipLevelsFor(t->width, t->height);
        // The record counts the levels beyond the base one: 2 on a 256-wide texture gives min(9,
        // 3) = 3 levels, while 0 leaves the full chain.
        if (t->mipLevels >= 1)
            levels = std::min(levels, static_cast<uint32_t>(t->mipLevels + 1));
    }
    GpuTexture2DDesc& d = part->desc;
    d.width = static_cast<uint32_t>(std::max(1, t->width));
    d.height = static_cast<uint32_t>(std::max(1, t->height));
    d.mipLevels = levels;
    d.format = format;
    d.bindFlags = GPU_BIND_SHADER_RESOURCE;
    if (t->renderTarget)
    {
        uint32_t quality = 0;
        const int msaa = g_GraphicsDisplay.msaaLevel;
        // The quality stays 0 when the device does not offer this sample count for the format, and
        // the target then becomes a plain single-sample one.
        if (msaa > 0)
            device->CheckMultisampleQualityLevels(format, static_cast<uint32_t>(msaa), &quality);
        if (msaa > 0 && quality > 0)
        {
            GpuTexture2DDesc ms = d;
            ms.sampleCount = static_cast<uint32_t>(msaa);
            ms.bindFlags = GPU_BIND_RENDER_TARGET;
            Check(device->CreateTexture2D(ms, nullptr, &part->multisampled), "GR_D3D_Device->CreateTexture2D", __LINE__);
            if (part->multisampled)
                part->flags |= TEXPART_MULTISAMPLED;
        }
        else
            d.bindFlags |= GPU_BIND_RENDER_TARGET;
    }
    Check(device->CreateTexture2D(d, nullptr, &part->texture), "GR_D3D_Device->CreateTexture2D", __LINE__);
    if (!part->texture)
    {
        // The multisampled texture may already exist at this point, and deleting the part alone
        // would not release it.
        ReleaseObject(part->multisampled);
        delete part;
        FreeDecoded(src);
        return;
    }
    if (src.pixels && !t->renderTarget)
    {
        // Only the overlap of image and texture is uploaded, while the row pitch follows the
        // image's own width, so a wider image is cropped at its right side.
        const int w = std::min(src.width, t->width), h = std::min(src.height, t->height);
        const GpuBox box{0, 0, 0, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1};
        if (w > 0 && h > 0)
            g_GraphicsDisplay.context->UpdateSubresource(part->texture, 0, &box, src.pixels, static_cast<uint32_t>(src.width * bpp));
        if (levels > 1 && w == t->width && h == t->height)
            UploadMips(*part, src.pixels, t->width, t->height, bpp);
    }
    Check(device->CreateShaderResourceView(part->texture, &part->view), "GR_D3D_Device->CreateShaderResourceView", __LINE__);
    if (t->renderTarget)
        CreateTargetViews(t, *part);
    t->part = part;
    FreeDecoded(src);
    // The flag pairs with Graphics_FreeTextureGPU, which clears it, so the texture group is told
    // once per upload and once per release.
    if (!(t->flags & TEX_RESIDENT))
    {
        t->flags |= TEX_RESIDENT;
        if (g_TextureDebugLevel != 0)
            Texture_DebugMessage(t, "unpacked");
        Texture_UpdateGroupStatus(t->pageIndex);
    }
}

bool PartAcceptable(const TextureRecord* t, int mipMode)
{
    const TextureDevicePart* p = t->part;
    // Mode -1 takes any part. A missing part also passes, because Graphics_EnsureTexture creates
    // it in a branch of its own.
    if (mipMode == -1 || !p)
        return true;
    const bool hasMips = p->flags & TEXPART_HAS_MIPS;
    switch (mipMode)
    {
    case 0: return !hasMips;
    // A texture that cannot have mips passes as well; otherwise it would be rebuilt on each use
    // without ever getting them.
    case 1: return hasMips || !(p->flags & TEXPART_CAN_MIP);
    // Mode 2 leaves the choice to the record: its TEX_MIPMAPPED flag and the part must agree.
    case 2: return hasMips == ((t->flags & TEX_MIPMAPPED) != 0);
    default: return true;
    }
}

void UnlinkRecord(TextureRecord* texture)
{
    // The loop walks the links rather than the records, so the head needs no special case. A
    // record that was never linked is not found, and nothing changes.
    for (TextureRecord** p = &g_Tex.list; *p; p = &(*p)->next)
        if (*p == texture)
        {
            *p = texture->next;
            return;
        }
}

bool IsTargetUpToCurrent(const TextureRecord* texture)
{
    // Levels below the current one count too, because a pop would bind them again.
    for (int level = 0; level <= g_Tex.level; ++level)
        for (int slot = 0; slot < kColourTargets; ++slot)
            if (g_Tex.targets[level][slot] == texture)
                return true;
    return false;
}

void RemoveFromTargets(const TextureRecord* texture, int upToLevel)
{
    // The inner loop covers the depth slot along with the colour slots.
    for (int level = 0; level <= upToLevel; ++level)
        for (TextureRecord*& slot : g_Tex.targets[level])
            if (slot == texture)
                slot = nullptr;
}

void BindView(int stage, GpuShaderResourceView* view)
{
    g_GraphicsDisplay.context->PSSetShaderResources(static_cast<uint32_t>(stage), 1, &view);
}

GpuShaderResourceView* WhiteView()
{
    TextureRecord* white = g_GraphicsDisplay.whiteTexture;
    if (!white)
        return nullptr;
    Graphics_EnsureTexture(white, true, -1, nullptr, 0, 0);
    return white->part ? white->part->view : nullptr;
}
} // namespace

GpuFormat Graphics_TextureFormatToDXGI(int format)
{
    // Keep this in step with Graphics_TextureBytesPerTexel, from which the row pitch of uploads in
    // these formats is worked out.
    switch (format)
    {
    case 1:
    case 2: return GpuFormat::BC1_UNorm;
    case 3:
    case 4: return GpuFormat::BC2_UNorm;
    case 5: return GpuFormat::BC3_UNorm;
    case 6: return GpuFormat::R8G8B8A8_UNorm;
    case 9: return GpuFormat::R16_Float;
    case 10: return GpuFormat::R32_Float;
    case 11: return GpuFormat::B4G4R4A4_UNorm;
    case 12: return GpuFormat::R8_UNorm;
    case 13: return GpuFormat::R8G8_UNorm;
    case 14: return GpuFormat::R16G16B16A16_Float;
    case 15: return GpuFormat::R32G32B32A32_Float;
    default: return GpuFormat::Unknown;
    }
}

int Graphics_TextureBytesPerTexel(int format)
{
    switch (format)
    {
    case 6:
    case 10: return 4;
    case 9:
    case 11:
    case 13: return 2;
    case 14: return 8;
    case 15: return 16;
    default: return 1;
    }
}

void Graphics_SetMaxTextureSize()
{
    // These are the Direct3D size limits for 2D textures at each feature level, in texels per
    // side.
    switch (g_GraphicsDisplay.featureLevel)
    {
    case GpuFeatureLevel::Level9_3: g_Tex.maxTextureSize = 4096; break;
    case GpuFeatureLevel::Level10_0:
    case GpuFeatureLevel::Level10_1: g_Tex.maxTextureSize = 8192; break;
    case GpuFeatureLevel::Level11_0:
    case GpuFeatureLevel::Level11_1: g_Tex.maxTextureSize = 16384; break;
    default: g_Tex.maxTextureSize = 2048; break;
    }
}

int Graphics_GetMaxTextureSize()
{
    return g_Tex.maxTextureSize;
}

TextureRecord* Graphics::CreateTexture(int width, int height, int mipLevels, uint32_t flags, int format)
{
    auto* t = new TextureRecord;
    t->format = format;
    // A record without an area gets no storage and is not linked; Graphics::CopySurface refuses it
    // for lack of a block.
    if (width == 0 || height == 0)
        return t;
    const bool target = flags & TEXCREATE_RENDER_TARGET;
    if (target)
        mipLevels = 0;
    else
    {
        // Only ordinary textures are cut down to the device limit, so callers must read the size
        // back from the record. A target keeps the requested size, which SetupD3DTexture checks
        // later.
        width = std::min(width, g_Tex.maxTextureSize);
        height = std::min(height, g_Tex.maxTextureSize);
    }
    t->width = width;
    t->height = height;
    t->mipLevels = mipLevels;
    t->renderTarget = target;
    t->next = g_Tex.list;
    g_Tex.list = t;
    if (!target)
    {
        const size_t bytes = static_cast<size_t>(width) * height * Graphics_TextureBytesPerTexel(format);
        // The block is the record's own and is freed with it; render targets get none, so
        // Graphics::CopySurface does not work on them.
        t->cpuBlock = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, kSourcePath, __LINE__, false));
        t->pixels = t->cpuBlock;
    }
    else if (flags & TEXCREATE_DEPTH_BUFFER)
        t->flags |= TEX_DEPTH_BUFFER;
    if (flags & TEXCREATE_MIPMAPS)
        t->flags |= TEX_MIPMAPPED;
    if (flags & TEXCREATE_0x40)
        t->flags |= TEX_CREATED_0x40;
    return t;
}

TextureRecord* Graphics_CreateTextureFromPixels(const uint8_t* pixels, uint32_t length, int width, int height,
                                                TextureDescription* description, int format)
{
    TextureRecord* t = Graphics::CreateTexture(width, height, 0, 0, format);
    // The uncut width goes along because it is also the source's row stride. With a limit of 16384
    // and a width of 20000, 16384 texels are copied from each row of 20000, and the description
    // reports 16384.
    Graphics::CopySurface(t, width, height, pixels, length, format);
    if (description)
        *description = {std::min(width, g_Tex.maxTextureSize), std::min(height, g_Tex.maxTextureSize), 0,
                        8 * Graphics_TextureBytesPerTexel(format), format};
    return t;
}

// The data is referenced and not copied, so it must stay in place as long as the record lives.
// Graphics::FreeTexture frees it when it is an allocated block outside the game data and the
// built-in images. Only the size is read here; decoding waits until the device part is built.
TextureRecord* Graphics::CreateTextureFromImage(const uint8_t* data, uint32_t size, TextureDescription* description, bool decode)
{
    const uint32_t magic = Magic(data, size);
    // The 16-byte header holds four 32-bit words: the magic, width, height and a word where 1
    // selects format 11 and other values rgba8. A shorter image falls through to the test below
    // and gives null.
    if (magic == kMagicRaw && size >= 16)
    {
        uint32_t header[4];
        std::memcpy(header, data, sizeof header);
        auto* t = new TextureRecord;
        t->width = static_cast<int32_t>(header[1]);
        t->height = static_cast<int32_t>(header[2]);
        t->format = header[3] == 1 ? 11 : kTextureFormatRGBA8;
        t->source = data;
        t->sourceSize = size;
        t->next = g_Tex.list;
        g_Tex.list = t;
        if (description)
            *description = {t->width, t->height, 0, t->format == 11 ? 16 : 32, t->format};
        return t;
    }
    const bool packed = magic == kPackedMagicFioq || magic == kPackedMagic2zoq;
    if (magic != kMagicGif && magic != kMagicPng && !packed && !IsJpeg(magic))
        return nullptr;
    auto* t = new TextureRecord;
    // The size stays 1 x 1 when the header cannot be read, and the record is returned all the
    // same.
    t->width = t->height = 1;
    t->source = data;
    t->sourceSize = size;
    if (!decode)
        t->flags |= TEX_DECODE_FLAG_FALSE;
    t->next = g_Tex.list;
    g_Tex.list = t;
    int w = -1, h = -1;
    bool ok = false;
    if (magic == kMagicGif)
        ok = GIF_GetSize(data, size, &w, &h);
    else if (magic == kMagicPng)
        ok = PNG_GetSize(data, size, &w, &h);
    else if (packed)
        ok = PackedImage_GetSize(data, size, &w, &h);
    else
        ok = JPEG_GetSize(data, size, &w, &h);
    if (ok)
    {
        t->width = w;
        t->height = h;
        t->format = kTextureFormatRGBA8;
    }
    else
        g_pDebugConsole->Output("an error occured");
    if (description)
        *description = {t->width, t->height, 0, t->format == kTextureFormatRGBA8 ? 32 : 16, t->format};
    return t;
}

bool Graphics::CopySurface(TextureRecord* t, int width, int height, const void* data, uint32_t length, int format)
{
    if (!t || !t->cpuBlock || t->width == 0 || t->height == 0 || width <= 0 || height <= 0)
        return false;
    if (format != t->format)
    {
        g_pDebugConsole->Output("Graphics::CopySurface - source buffer does not match format of destination texture\n");
        return false;
    }
    const size_t bpp = static_cast<size_t>(Graphics_TextureBytesPerTexel(format));
    const int rows = std::min(t->height, height);
    // Only the rows that get copied have to be present, so a source taller than the texture may
    // end after the texture's last row.
    if (length < bpp * static_cast<size_t>(rows) * static_cast<size_t>(width))
    {
        g_pDebugConsole->Output("Graphics::CopySurface - source buffer does not have enough data for specified width/height\n");
        return false;
    }
    const int cols = std::min(t->width, width);
    const size_t destPitch = static_cast<size_t>(t->width) * bpp;
    const auto* src = static_cast<const uint8_t*>(data);
    for (int y = 0; y < rows; ++y)
    {
        // Rows are spaced by each side's own width. With 3 texels for a texture 4 wide, columns 0
        // to 2 are copied and column 3 repeats column 2.
        uint8_t* row = t->cpuBlock + y * destPitch;
        std::memcpy(row, src + static_cast<size_t>(y) * width * bpp, cols * bpp);
        if (width < t->width) // repeat the last texel so filtering at the edge sees it
            std::memcpy(row + width * bpp, row + (width - 1) * bpp, bpp);
    }
    // The lower edge is treated alike: the last copied row is repeated once below, one texel wider
    // where there is room, so the corner is filled too.
    if (height < t->height)
        std::memcpy(t->cpuBlock + height * destPitch, t->cpuBlock + (height - 1) * destPitch,
                    std::min(static_cast<size_t>(width) + 1, static_cast<size_t>(t->width)) * bpp);
    if (t->part)
        g_GraphicsDisplay.context->UpdateSubresource(t->part->texture, 0, nullptr, t->cpuBlock, static_cast<uint32_t>(destPitch));
    return true;
}

bool Graphics_UpdateTextureRegion(TextureRecord* t, int x, int y, int w, int h)
{
    if (!t || !t->cpuBlock)
        return false;
    // Nothing to do yet: the whole block is uploaded when the device part is built.
    if (!t->part)
        return true;
    // The region is clipped to the texture, so x = -2 with w = 5 updates columns 0 to 2. A region
    // entirely outside counts as done.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, t->width), y1 = std::min(y + h, t->height);
    if (x0 >= t->width || y0 >= t->height || x + w < 0 || y + h < 0 || x1 <= x0 || y1 <= y0)
        return true;
    const size_t bpp = static_cast<size_t>(Graphics_TextureBytesPerTexel(t->format));
    // In the block the region's rows lie a full texture width apart; they are packed tightly here
    // to match the pitch passed to the upload.
    std::vector<uint8_t> scratch(static_cast<size_t>(x1 - x0) * (y1 - y0) * bpp);
    for (int row = y0; row < y1; ++row)
        std::memcpy(&scratch[(row - y0) * (x1 - x0) * bpp], t->cpuBlock + (static_cast<size_t>(row) * t->width + x0) * bpp,
                    (x1 - x0) * bpp);
    const GpuBox box{static_cast<uint32_t>(x0), static_cast<uint32_t>(y0), 0, static_cast<uint32_t>(x1),
                     static_cast<uint32_t>(y1), 1};
    g_GraphicsDisplay.context->UpdateSubresource(t->part->texture, 0, &box, scratch.data(),
                                                 static_cast<uint32_t>((x1 - x0) * bpp));
    return true;
}

void Graphics_EnsureTexture(TextureRecord* t, bool resolve, int mipMode, const uint8_t* pixels, int width, int height)
{
    if (!t || !g_GraphicsDisplay.device)
        return;
    if (!PartAcceptable(t, mipMode))
    {
        // The old part has to go first, because SetupD3DTexture attaches a new one without looking
        // for an earlier one.
        Graphics_FreeTextureGPU(t);
        SetupD3DTexture(t, mipMode, pixels, width, height);
    }
    else if (!t->part)
        SetupD3DTexture(t, mipMode, pixels, width, height);
    // Read again, since the part may just have been replaced or its creation may have failed.
    TextureDevicePart* p = t->part;
    // Sampling reads the single-sample copy, so drawn samples are resolved into it first. The flag
    // stays clear until Graphics_BindTargets binds the texture as a target again.
    if (resolve && p && (p->flags & TEXPART_UNRESOLVED) && p->multisampled)
    {
        g_GraphicsDisplay.context->ResolveSubresource(p->texture, p->multisampled);
        p->flags &= ~TEXPART_UNRESOLVED;
    }
}

void Graphics::PrepareTexture(TextureRecord* texture)
{
    Graphics_EnsureTexture(texture, false, static_cast<int>(RenderStateManager::GetSamplerState(0, SS_MIPENABLE)), nullptr, 0, 0);
}

// The pixels are used only if a part has to be built now and the record has a source image; they
// are not kept for later.
void Graphics::PrepareTextureWithData(TextureRecord* texture, const uint8_t* pixels, int width, int height)
{
    Graphics_EnsureTexture(texture, false, static_cast<int>(RenderStateManager::GetSamplerState(0, SS_MIPENABLE)), pixels,
                           width, height);
}

// Drops the device objects only. The block or source stays, so the next Graphics_EnsureTexture can
// rebuild the texture, but what was drawn into a render target is lost.
void Graphics_FreeTextureGPU(TextureRecord* t)
{
    TextureDevicePart* p = t->part;
    if (!p)
        return;
    if (t->flags & TEX_RESIDENT) {
        t->flags &= ~TEX_RESIDENT;
        if (g_TextureDebugLevel != 0)
            Texture_DebugMessage(t, "flushed");
        Texture_UpdateGroupStatus(t->pageIndex);
    }
    ReleaseObject(p->targetView);
    ReleaseObject(p->view);
    ReleaseObject(p->texture);
    ReleaseObject(p->depthView);
    ReleaseObject(p->depthTexture);
    ReleaseObject(p->multisampled);
    delete p;
    t->part = nullptr;
}

void Graphics::FlushTexture(TextureRecord* t)
{
    if (!t)
        return;
    Graphics_ForgetBatchTexture(t);
    RemoveFromTargets(t, g_Tex.level);
    Graphics_FreeTextureGPU(t);
}

void Graphics_FlushAllTextures(bool all)
{
    // Flushing leaves the record linked, so its next pointer is still good after the call. Unless
    // all is set, records created with TEXCREATE_0x40, such as the screen texture, keep their
    // device part.
    for (TextureRecord* t = g_Tex.list; t; t = t->next)
        if (all || !(t->flags & TEX_CREATED_0x40))
            Graphics::FlushTexture(t);
}

void Graphics::FreeTexture(TextureRecord* t)
{
    if (!t)
        return;
    RenderStateManager::RemoveTexture(t);
    Graphics_ForgetBatchTexture(t);
    // The screen texture may go even while it is a target, which Graphics_RecreateScreenTexture
    // needs in order to replace it.
    if (t != g_GraphicsDisplay.screenTexture && IsTargetUpToCurrent(t))
    {
        ReportError("Cannot free this surface - call surface_reset_target before calling surface_free\n");
        return;
    }
    // The levels above the current one are cleared too: Graphics_PopTargets leaves their pointers
    // in place, and they would dangle once the record is deleted.
    RemoveFromTargets(t, kTargetLevels - 1);
    for (int stage = 0; stage < kSamplerStages; ++stage)
        if (g_Tex.stage[stage] == t)
        {
            RenderStateManager::SetStageTexture(stage, nullptr);
            Graphics_BindTexture(stage, nullptr, false);
        }
    Graphics_FreeTextureGPU(t);
    // Sources inside the game data file or built into the program are not ours.
    if (t->source && !IsInWAD(t->source) && !EmbeddedImage_Contains(t->source) &&
        MemoryManager::IsAllocated(const_cast<uint8_t*>(t->source)))
        MemoryManager::Free(const_cast<uint8_t*>(t->source));
    MemoryManager::Free(t->cpuBlock);
    UnlinkRecord(t);
    delete t;
}

void Graphics::SetTexture(int stage, TextureRecord* texture)
{
    RenderStateManager::SetStageTexture(stage, texture);
    Graphics_BindTexture(stage, texture, false);
}

TextureRecord* Graphics_GetDeviceStageTexture(int stage)
{
    return stage >= 0 && stage < kSamplerStages ? g_Tex.stage[stage] : nullptr;
}

void Graphics_BindTexture(int stage, TextureRecord* texture, bool forced)
{
    if (stage < 0 || stage > 7)
        return;
    // A forced call skips both the no-change shortcut and the target checks; Graphics_BindTargets
    // uses it to take a new target off a stage.
    if (!forced)
    {
        if (texture == g_Tex.stage[stage])
            return;
        if (texture && g_Tex.level > 0)
        {
            // Target 0 is also the level's depth surface, so colour targets are
            // named first.
            for (int slot = 0; slot < kColourTargets; ++slot)
                if (g_Tex.targets[g_Tex.level][slot] == texture)
                {
                    g_pDebugConsole->Output("Trying to set texture that is also bound as surface - bailing...\n");
                    return;
                }
            if (g_Tex.targets[g_Tex.level][kColourTargets] == texture)
            {
                g_pDebugConsole->Output("Trying to set texture that is also bound as depth buffer - bailing...\n");
                return;
            }
        }
    }
    if (!g_GraphicsDisplay.device)
        return;
    if (!texture)
    {
        g_Tex.stage[stage] = nullptr;
        BindView(stage, WhiteView());
        return;
    }
    const bool wasEmpty = g_Tex.stage[stage] == nullptr;
    g_Tex.stage[stage] = texture;
    if (wasEmpty)
        StateManager::MarkSamplerDirtyIfBound(stage);
    // The resolve is asked for because shaders cannot read the multisampled texture through this
    // view. The stage's applied mip setting may cause the part to be rebuilt with or without mips.
    Graphics_EnsureTexture(texture, true, static_cast<int>(RenderStateManager::GetAppliedSamplerState(stage, SS_MIPENABLE)),
                           nullptr, 0, 0);
    if (texture->part && texture->part->view)
        BindView(stage, texture->part->view);
    else
    {
        // White stands in for a texture that could not be made. The stage is then noted as empty,
        // so that the next attempt is not cut short by the no-change test above.
        BindView(stage, WhiteView());
        g_Tex.stage[stage] = nullptr;
    }
    ++g_GraphicsFrameCounters.textureBinds;
}

void Graphics_BindWhiteTextures()
{
    if (!g_GraphicsDisplay.device)
        return;
    GpuShaderResourceView* white = WhiteView();
    for (int stage = 0; stage < kSamplerStages; ++stage)
    {
        g_Tex.stage[stage] = nullptr;
        BindView(stage, white);
    }
}

void Graphics_CreateScreenTexture()
{
    // A window side of 0 would give a record without size or target flag, so each side is at least
    // 1.
    const int w = std::max(g_GraphicsDisplay.windowWidth, 1), h = std::max(g_GraphicsDisplay.windowHeight, 1);
    TextureRecord* t = Graphics::CreateTexture(w, h, 1, TEXCREATE_RENDER_TARGET | TEXCREATE_DEPTH_BUFFER | TEXCREATE_0x40,
                                               kTextureFormatRGBA8);
    g_GraphicsDisplay.screenTexture = t;
    Graphics_EnsureTexture(t, false, -1, nullptr, 0, 0);
}

void Graphics_RecreateScreenTexture()
{
    if (g_GraphicsDisplay.context)
        g_GraphicsDisplay.context->SetWindowStandIn(nullptr, nullptr);
    if (g_GraphicsDisplay.screenTexture)
        Graphics::FreeTexture(g_GraphicsDisplay.screenTexture);
    g_GraphicsDisplay.screenTexture = nullptr;
    Graphics_CreateScreenTexture();
}

void Graphics_FreeBuiltinTextures()
{
    if (g_GraphicsDisplay.context)
        g_GraphicsDisplay.context->SetWindowStandIn(nullptr, nullptr);
    for (TextureRecord** t : {&g_GraphicsDisplay.whiteTexture, &g_GraphicsDisplay.screenTexture})
    {
        if (*t)
            Graphics::FreeTexture(*t);
        *t = nullptr;
    }
}

void Graphics_CreateBuiltinTextures()
{
    Graphics_FreeBuiltinTextures();
    uint8_t white[16 * 16 * 4];
    std::memset(white, 0xFF, sizeof white);
    TextureRecord* t = Graphics::CreateTexture(16, 16, 0, 0, kTextureFormatRGBA8);
    // Fills the CPU block only; the device texture is built when WhiteView first needs it, whereas
    // the screen texture gets its own at once.
    Graphics::CopySurface(t, 16, 16, white, sizeof white, kTextureFormatRGBA8);
    g_GraphicsDisplay.whiteTexture = t;
    Graphics_CreateScreenTexture();
}

bool Graphics_PushTargets()
{
    if (g_Tex.level >= kTargetLevels - 1)
        return false;
    // The copy matches what is bound already, so no bind is needed until a slot changes.
    std::memcpy(g_Tex.targets[g_Tex.level + 1], g_Tex.targets[g_Tex.level], sizeof g_Tex.targets[0]);
    ++g_Tex.level;
    return true;
}

void Graphics_PopTargets()
{
    // Queued vertices belong to the level being left, so they are drawn before it changes.
    Graphics::Flush();
    if (g_Tex.level > 0)
        --g_Tex.level;
    Graphics_BindTargets();
}

bool Graphics_SetTarget(int slot, TextureRecord* texture)
{
    Graphics::Flush();
    if (slot < 0 || slot >= kColourTargets)
        return false;
    g_Tex.targets[g_Tex.level][slot] = texture;
    // Slot 0 also supplies the depth surface, so setting it to null clears both.
    if (slot == 0)
        g_Tex.targets[g_Tex.level][kColourTargets] = texture;
    Graphics_BindTargets();
    return true;
}

void Graphics_BindTargets()
{
    if (!g_GraphicsDisplay.device)
        return;
    GpuRenderTargetView* views[kColourTargets] = {};
    bool anyColour = false;
    for (int slot = 0; slot < kColourTargets; ++slot)
    {
        TextureRecord* t = g_Tex.targets[g_Tex.level][slot];
        if (!t)
            continue;
        Graphics_EnsureTexture(t, false, -1, nullptr, 0, 0);
        if (!t->part)
            continue;
        // Being bound counts as being drawn into, so the next Graphics_EnsureTexture that asks for
        // a resolve will copy the samples.
        if (t->part->multisampled)
            t->part->flags |= TEXPART_UNRESOLVED;
        views[slot] = t->part->targetView;
        anyColour = anyColour || views[slot];
        // A texture that becomes a target is taken off its sampler stages, where the white texture
        // takes its place.
        for (int stage = 0; stage < kSamplerStages; ++stage)
            if (g_Tex.stage[stage] == t)
                Graphics_BindTexture(stage, nullptr, true);
    }
    GpuDepthStencilView* depth = nullptr;
    if (TextureRecord* d = g_Tex.targets[g_Tex.level][kColourTargets])
    {
        Graphics_EnsureTexture(d, false, -1, nullptr, 0, 0);
        // A surface made without a depth buffer has no depth view, and drawing then goes on with
        // colour alone.
        depth = d->part ? d->part->depthView : nullptr;
    }
    // The window's back buffer is used only when the level has neither colour nor depth; depth
    // alone is left as a depth-only pass.
    if (!anyColour && !depth)
        views[0] = g_GraphicsDisplay.backBufferView;
    g_GraphicsDisplay.context->OMSetRenderTargets(kColourTargets, views, depth);
}

int Graphics_GetTargetLevel()
{
    return g_Tex.level;
}

// Answers colour slots only; the depth slot is read through Graphics_GetDepthSurface. Levels above
// the current one may still hold targets from before a pop.
TextureRecord* Graphics_GetTarget(int level, int slot)
{
    if (level < 0 || level >= kTargetLevels || slot < 0 || slot >= kColourTargets)
        return nullptr;
    return g_Tex.targets[level][slot];
}

TextureRecord* Graphics_GetDepthSurface(int level)
{
    return level >= 0 && level < kTargetLevels ? g_Tex.targets[level][kColourTargets] : nullptr;
}

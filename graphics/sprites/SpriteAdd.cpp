/*
 * Turns image files and web downloads into frames of sprites held in the sprite table. A local
 * name is resolved, read and decoded before the call returns. A web address instead starts a
 * request whose completion callback fills the sprite later, guided by a heap record that carries
 * the cutting options. Both routes meet in a step that picks the decoder from the leading bytes,
 * and one template then cuts the pixels and releases them. Vector and skeleton files are told
 * apart by extension and skip that step. Sprites are passed around by table index, and replaced
 * content is followed by a rebind and a marking of its instances.
 */
#include "graphics/sprites/SpriteAdd.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/memory/MemoryManager.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/ImageGIF.h"
#include "graphics/textures/ImageJPEG.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/SpriteLoadJob.h"
#include "library/files/Builtins_FileName.h"
#include "runtime/async/HttpFetch.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{

// Bits that combine into the flags of a download record: precise and smooth together give 1 | 4 =
// 5. Sprite_NewDownload takes the same bits from its caller, so the values must stay as they are.
enum DownloadFlag : int32_t
{
    DOWNLOAD_PRECISE = 1,
    DOWNLOAD_REMOVE_BACKGROUND = 2,
    DOWNLOAD_SMOOTH = 4,
};

// What a finished download is cut into; freed with the finished request.
struct SpriteDownload
{
    // A table index, not a pointer: the sprite is looked up again when the answer arrives and may
    // be gone by then.
    int32_t sprite;
    int32_t frames;
    int32_t xorigin, yorigin;
    int32_t flags;
};

// Negative statuses of a download's event.
constexpr int32_t kDownloadNoData = -1;
// Covers two cases: an HTTP status other than 200, and a sprite that no longer exists when the
// answer arrives.
constexpr int32_t kDownloadUnusable = -4;
constexpr int32_t kDownloadUndecodable = -5;

void StartDownload(const char* address, int32_t sprite, int32_t frames, bool precise, bool removeBackground,
                   bool smooth, int32_t xorigin, int32_t yorigin)
{
    const int32_t flags = (precise ? DOWNLOAD_PRECISE : 0) | (removeBackground ? DOWNLOAD_REMOVE_BACKGROUND : 0) |
                          (smooth ? DOWNLOAD_SMOOTH : 0);
    Http_PendingFlag = true;
    // The request takes the record over; Sprite_FreeDownload deletes it, so nothing here may keep
    // or free it.
    LoadSave_HttpGet(address, Sprite_OnHttpImage, Sprite_FreeDownload,
                     new SpriteDownload{sprite, frames, xorigin, yorigin, flags});
}

bool Starts(const uint8_t* data, int32_t size, const char* magic, int32_t length)
{
    // The size test comes first so that memcmp never reads past short data: 2 bytes are not
    // compared with the 3-byte JPEG mark.
    return size >= length && std::memcmp(data, magic, static_cast<size_t>(length)) == 0;
}

// The image bytes decoded by the first format whose leading bytes they
// carry and that decodes them.
bool LoadFromImageData(CSprite& sprite, const uint8_t* data, int32_t size, int32_t frames, bool precise,
                       bool removeBackground, bool smooth, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    // The three marks differ in their first byte, so data that carries one of them but fails in
    // its decoder also fails the remaining tests, and the result is false.
    if (Starts(data, size, "\xFF\xD8\xFF", 3) &&
        sprite.LoadFromJPEGData(data, size, frames, precise, removeBackground, smooth, xorigin, yorigin, keepAlpha))
        return true;
    // The four bytes shared by the GIF87a and GIF89a headers.
    if (Starts(data, size, "GIF8", 4) &&
        sprite.LoadFromGIFData(data, size, frames, precise, removeBackground, smooth, xorigin, yorigin, keepAlpha))
        return true;
    return Starts(data, size, "\x89PNG", 4) &&
           sprite.LoadFromPNGData(data, size, frames, precise, removeBackground, smooth, xorigin, yorigin, keepAlpha);
}

// The resolved path of a sprite file and its loading; false when it does not
// load.
bool LoadResolved(CSprite& sprite, const std::string& path, int32_t frames, bool precise, bool removeBackground,
                  bool smooth, int32_t xorigin, int32_t yorigin)
{
    // A vector file takes only the origin; the frame count and the precise, background and smooth
    // options have no effect on it.
    if (Sprite_HasExtension(path.c_str(), ".zqs"))
        return sprite.LoadVectorFile(path.c_str(), xorigin, yorigin);
    return sprite.LoadFromFile(path.c_str(), frames, precise, removeBackground, smooth, xorigin, yorigin,
                               !removeBackground);
}

// How decoded pixels are cut into frames.
struct FrameOptions
{
    int32_t frames;
    bool precise, removeBackground, smooth;
    int32_t xorigin, yorigin;
    bool keepAlpha;
};

// Gives the JPEG and GIF loaders a plain function to hand to LoadDecoded as its release step.
void FreePixels(uint8_t* pixels)
{
    MemoryManager::Free(pixels);
}

// Cuts the pixels that `decode` makes into the sprite's frames, then lets
// `release` free them; false when nothing decoded.
template <typename Release, typename Decode>
bool LoadDecoded(CSprite& sprite, const FrameOptions& o, Release release, Decode decode)
{
    int w = -1, h = -1;
    uint8_t* pixels = decode(&w, &h);
    // The null test short-circuits, so w and h are used only after a successful decode.
    const bool loaded = pixels != nullptr && sprite.LoadFromImage(pixels, w, h, o.frames, o.precise,
                                                                  o.removeBackground, o.smooth, o.xorigin, o.yorigin,
                                                                  o.keepAlpha);
    // Runs only after LoadFromImage has finished with the pixels, and also when decoding failed,
    // in which case release receives null.
    release(pixels);
    return loaded;
}

// Fills the sprite from a finished download; the event's status: 0 only for
// a 200 answer whose body decodes into the sprite, -1 without a body, -4 for
// any other answer (an error page or a part of a file is no image) and -5
// for a body that does not decode. The sprite keeps what it had unless the
// status is 0.
int32_t DownloadIntoSprite(const HTTP_REQ_CONTEXT& request, const SpriteDownload& download, int32_t length)
{
    // Tested before the HTTP status, so a 404 without a body reports -1, while a 404 with an error
    // page reports -4.
    if (length <= 0)
        return kDownloadNoData;
    CSprite* sprite = Sprite_Data(download.sprite);
    if (request.httpStatus != 200 || sprite == nullptr)
        return kDownloadUnusable;
    const bool removeBackground = (download.flags & DOWNLOAD_REMOVE_BACKGROUND) != 0;
    const bool loaded = LoadFromImageData(*sprite, request.buffer, length, download.frames,
                                          (download.flags & DOWNLOAD_PRECISE) != 0, removeBackground,
                                          (download.flags & DOWNLOAD_SMOOTH) != 0, download.xorigin,
                                          download.yorigin, !removeBackground);
    if (!loaded)
        g_pDebugConsole->Output("Failed to decode data in Sprite_Add %s\n", request.url);
    // Reached after a failed decode as well; only the two early returns above skip the rebind and
    // the marking.
    Sprite_Rebind(download.sprite);
    Sprite_MarkInstancesDirty(download.sprite);
    return loaded ? 0 : kDownloadUndecodable;
}

} // namespace

bool Sprite_IsWebAddress(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

bool Sprite_HasExtension(const char* name, const char* extension)
{
    // The extension is passed with its dot, as in ".json"; "a.JSON" matches it.
    return strcasecmp(Filename_Ext(name).c_str(), extension) == 0;
}

bool CSprite::LoadFromJPEGData(const uint8_t* data, int32_t length, int32_t frames, bool isPrecise,
                               bool removeBackground, bool isSmooth, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    const FrameOptions options{frames, isPrecise, removeBackground, isSmooth, xorigin, yorigin, keepAlpha};
    // The lambda captures by reference, which holds because LoadDecoded calls it before returning
    // and does not store it.
    return LoadDecoded(*this, options, FreePixels, [&](int* w, int* h) {
        return JPEG_Decode(data, static_cast<uint32_t>(length), w, h);
    });
}

bool CSprite::LoadFromGIFData(const uint8_t* data, int32_t length, int32_t frames, bool isPrecise,
                              bool removeBackground, bool isSmooth, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    const FrameOptions options{frames, isPrecise, removeBackground, isSmooth, xorigin, yorigin, keepAlpha};
    return LoadDecoded(*this, options, FreePixels, [&](int* w, int* h) {
        return GIF_Decode(data, static_cast<uint32_t>(length), w, h, false, false);
    });
}

bool CSprite::LoadFromPNGData(const uint8_t* data, int32_t length, int32_t frames, bool isPrecise,
                              bool removeBackground, bool isSmooth, int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    // The shared decoder owns the pixels until it is released.
    const FrameOptions options{frames, isPrecise, removeBackground, isSmooth, xorigin, yorigin, keepAlpha};
    // The release step ignores the pointer it is given and frees the decoder instead, so the
    // pixels must not be used once LoadDecoded has returned.
    return LoadDecoded(*this, options, [](uint8_t*) { PNG_FreeDecoder(); }, [&](int* w, int* h) {
        return PNG_DecodeShared(data, static_cast<uint32_t>(length), w, h, false);
    });
}

bool CSprite::LoadFromFile(const char* path, int32_t frames, bool isPrecise, bool removeBackground, bool isSmooth,
                           int32_t xorigin, int32_t yorigin, bool keepAlpha)
{
    // A skeleton that does not load leaves the file to the image decoders,
    // which refuse its text.
    if (std::strlen(path) > 4 && Sprite_HasExtension(path, ".json") && SkeletonSprite_LoadFile(*this, path))
        return true;
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadWholeFile(path, &size);
    if (data == nullptr)
        return false;
    const bool loaded = LoadFromImageData(*this, data, size, frames, isPrecise, removeBackground, isSmooth, xorigin,
                                          yorigin, keepAlpha);
    // The file's bytes belong to this function and are freed whether or not they decoded.
    MemoryManager::Free(data);
    return loaded;
}

bool CSprite::LoadVectorFile(const char* path, int32_t xorigin, int32_t yorigin)
{
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadWholeFile(path, &size);
    if (data == nullptr)
        return false;
    const bool loaded = LoadVectorBlob(data, static_cast<uint32_t>(size), xorigin, yorigin);
    // The kind changes only after a successful load; a failed one leaves it as it was.
    if (loaded)
        kind = SPRITE_KIND_VECTOR;
    MemoryManager::Free(data);
    return loaded;
}

int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                   int32_t xorigin, int32_t yorigin)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    if (Sprite_IsWebAddress(name))
    {
        // The index is handed back at once and stays valid as a table entry while the download
        // runs; the frames arrive with Sprite_OnHttpImage.
        const int32_t index = Sprite_AddEmpty();
        StartDownload(name, index, frames, precise, removeBackground, smooth, xorigin, yorigin);
        return index;
    }
    // The name is resolved before a slot is added, so a missing file returns -1 without touching
    // the table.
    const std::string path = LoadSave_ResolveExisting(name);
    if (path.empty())
        return -1;
    const int32_t index = Sprite_AddEmpty();
    if (!LoadResolved(*Sprite_Data(index), path, frames, precise, removeBackground, smooth, xorigin, yorigin))
    {
        // Removes the last sprite of the table, which is the one added just above; no other sprite
        // may be added between the two calls.
        Sprite_DropLast();
        return -1;
    }
    return index;
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool removeBackground, bool smooth,
                    int32_t xorigin, int32_t yorigin)
{
    if (name == nullptr)
        return false;
    if (Sprite_IsWebAddress(name))
    {
        // The slot is secured before the request starts, so an index that cannot be filled causes
        // no download.
        if (Sprite_FillSlot(index) == nullptr)
            return false;
        StartDownload(name, index, frames, true, removeBackground, smooth, xorigin, yorigin);
        return false;
    }
    const std::string path = LoadSave_ResolveExisting(name);
    if (path.empty())
        return false;
    // Comes after the path check, so a missing file does not put a sprite into an empty slot.
    CSprite* sprite = Sprite_FillSlot(index);
    if (sprite == nullptr)
        return false;
    const bool loaded = sprite->LoadFromFile(path.c_str(), frames, precise, removeBackground, smooth, xorigin, yorigin,
                                             !removeBackground);
    // Done whatever the load returned, so a failed replacement also rebinds the sprite and marks
    // its instances.
    Sprite_Rebind(index);
    Sprite_MarkInstancesDirty(index);
    return loaded;
}

int32_t Sprite_OnHttpImage(HTTP_REQ_CONTEXT* request, void* user, int32_t* map)
{
    const auto& download = *static_cast<const SpriteDownload*>(user);
    // Never more than the receive buffer holds, whatever the count says.
    const int32_t length = std::min(request->received.load(), request->bufferSize);
    // The sprite is filled before the event map is built, because the map carries the resulting
    // status.
    const int32_t status = DownloadIntoSprite(*request, download, length);
    *map = ImageLoaded_CreateMap(request->url, download.sprite, request->httpStatus, status);
    return kImageLoadedEvent;
}

void* Sprite_NewDownload(int32_t* sprite, int32_t xorigin, int32_t yorigin, int32_t frames, int32_t flags)
{
    *sprite = Sprite_AddEmpty();
    // The record copies the index just written through the pointer, so the sprite has to be added
    // first. The caller holds the record until it goes to a request that frees it with
    // Sprite_FreeDownload.
    return new SpriteDownload{*sprite, frames, xorigin, yorigin, flags};
}

void Sprite_FreeDownload(HTTP_REQ_CONTEXT*, void* download)
{
    // The cast back restores the type the record was allocated with, which delete needs; a pointer
    // to anything else must not be passed here.
    delete static_cast<SpriteDownload*>(download);
}

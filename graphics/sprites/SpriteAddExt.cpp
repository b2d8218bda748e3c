#include "graphics/sprites/SpriteAddExt.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/memory/MemoryManager.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteAdd.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/ImageDecodeJobs.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/async/HttpFetch.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kSourcePath = "graphics/sprites/SpriteAddExt.cpp";

// Worker callbacks name their job by id.
void* IdTag(int32_t id)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

int32_t TagId(void* tag)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(tag));
}

// A new job queued in the manager's list (waiting for its image); its id, or
// -1 when there is no manager to run it.
int32_t QueueJob(const char* name, int32_t sprite, int32_t frames, int32_t xorigin, int32_t yorigin, bool prefetch)
{
    if (g_pTextureLoadManager == nullptr)
        return -1;
    SpriteLoadJob* job = SpriteLoadRequest_Init(new SpriteLoadJob, name, sprite, frames, xorigin, yorigin, prefetch);
    const int32_t id = job->id;
    g_pTextureLoadManager->ProcessSpriteJob(job, true);
    return id;
}

// The opaque pixels (alpha not 0) of one cell of a strip: columns and rows
// in strip coordinates; `any` false when the cell has none.
struct OpaqueBox
{
    bool any = false;
    int32_t left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
};

OpaqueBox FindOpaqueBox(const uint8_t* pixels, int32_t stripWidth, int32_t height, int32_t x0, int32_t cellWidth)
{
    OpaqueBox box;
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = pixels + (size_t(y) * size_t(stripWidth) + size_t(x0)) * 4;
        for (int32_t x = 0; x < cellWidth; ++x)
            if (row[size_t(x) * 4 + 3] != 0)
            {
                box.any = true;
                box.left = std::min(box.left, x0 + x);
                box.right = std::max(box.right, x0 + x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    }
    return box;
}

// One page entry per frame of the strip, trimmed to the frame's opaque
// pixels, and the union of the frames' boxes {left, right, top, bottom}
// relative to their cells (all 0 when no frame has an opaque pixel).
void CutFrames(const uint8_t* pixels, int32_t width, int32_t height, int32_t frames,
               std::vector<TexturePageEntry*>& entries, float bbox[4])
{
    const int32_t fw = width / frames;
    OpaqueBox all;
    for (int32_t i = 0; i < frames; ++i)
    {
        const int32_t x0 = i * fw;
        const OpaqueBox box = FindOpaqueBox(pixels, width, height, x0, fw);
        auto* e = static_cast<TexturePageEntry*>(MemoryManager::Alloc(sizeof(TexturePageEntry), kSourcePath,
                                                                      __LINE__, true));
        if (box.any)
        {
            e->x = static_cast<int16_t>(box.left);
            e->y = static_cast<int16_t>(box.top);
            e->w = e->cropWidth = static_cast<int16_t>(box.right - box.left + 1);
            e->h = e->cropHeight = static_cast<int16_t>(box.bottom - box.top + 1);
            e->xOffset = static_cast<int16_t>(box.left - x0);
            e->yOffset = static_cast<int16_t>(box.top);
            all.any = true;
            all.left = std::min(all.left, box.left - x0);
            all.right = std::max(all.right, box.right - x0);
            all.top = std::min(all.top, box.top);
            all.bottom = std::max(all.bottom, box.bottom);
        }
        else
        {
            e->x = static_cast<int16_t>(x0);
            e->w = static_cast<int16_t>(fw);
            e->h = static_cast<int16_t>(height);
            e->cropWidth = e->cropHeight = 1;
        }
        e->ow = static_cast<int16_t>(fw);
        e->oh = static_cast<int16_t>(height);
        e->tp = -1;
        entries.push_back(e);
    }
    const float box[4] = {float(all.left), float(all.right), float(all.top), float(all.bottom)};
    for (int k = 0; k < 4; ++k)
        bbox[k] = all.any ? box[k] : 0.0f;
}

void FreeEntries(std::vector<TexturePageEntry*>& entries)
{
    for (TexturePageEntry* e : entries)
        MemoryManager::Free(e);
    entries.clear();
}

// The decoders' callback, on a job worker: the frames are cut outside the
// lock and stored when the job is still there.
void Sprite_OnImageDecoded(uint8_t* pixels, int width, int height, void* tag, bool /*flag*/)
{
    const int32_t id = TagId(tag);
    int32_t frames = 1;
    const bool found = SpriteLoadJob_With(id, [&](SpriteLoadJob& job) {
        frames = std::max(job.frameCount, 1);
        if (pixels == nullptr)
            job.state = SPRITEJOB_NO_DECODE;
    });
    if (!found || pixels == nullptr)
    {
        MemoryManager::Free(pixels);
        return;
    }
    std::vector<TexturePageEntry*> entries;
    float bbox[4];
    CutFrames(pixels, width, height, frames, entries, bbox);
    const bool stored = SpriteLoadJob_With(id, [&](SpriteLoadJob& job) {
        job.frameEntries = std::move(entries);
        std::copy(bbox, bbox + 4, job.bbox);
        job.width = width;
        job.height = height;
        if (job.prefetch)
            job.pixels = std::exchange(pixels, nullptr);
        job.state = SPRITEJOB_BUILD;
    });
    MemoryManager::Free(pixels);
    if (!stored)
        FreeEntries(entries);
}

// A file read at once or on a worker: the bytes become the job's data.
void Sprite_OnFileRead(uint8_t* data, int32_t length, void* tag)
{
    SpriteLoadJob_With(TagId(tag), [&](SpriteLoadJob& job) {
        if (data == nullptr || length <= 0)
        {
            job.state = SPRITEJOB_NO_DATA;
            return;
        }
        job.data = std::exchange(data, nullptr);
        job.length = static_cast<uint32_t>(length);
        job.Decode();
    });
    MemoryManager::Free(data);
}

void FreeJobId(HTTP_REQ_CONTEXT*, void* id)
{
    delete static_cast<int32_t*>(id);
}

// The completion of a download for a job: a copy of the bytes becomes the
// job's data; the job posts the event when it ends.
int32_t Sprite_OnHttpImageAsync(HTTP_REQ_CONTEXT* request, void* id, int32_t* map)
{
    *map = -1;
    const int32_t length = request->received.load();
    SpriteLoadJob_With(*static_cast<int32_t*>(id), [&](SpriteLoadJob& job) {
        if (request->httpStatus != 200 || length <= 0 || Sprite_Data(job.sprite) == nullptr)
        {
            job.httpStatus = request->httpStatus;
            job.state = SPRITEJOB_NO_DATA;
            return;
        }
        job.data = static_cast<uint8_t*>(MemoryManager::Alloc(uint64_t(length), kSourcePath, __LINE__, false));
        std::memcpy(job.data, request->buffer, size_t(length));
        job.length = static_cast<uint32_t>(length);
        job.Decode();
    });
    return -1;
}

// A failed add: the event with the status, the new slot dropped again.
int32_t Fail(const char* name, int32_t status)
{
    ImageLoaded_Post(name, -1, 0, status);
    Sprite_DropLast();
    return -1;
}

} // namespace

void SpriteLoadJob::Decode()
{
    static const char* const kFormats[] = {"", "PNG", "QIOF", "GIF", "JPEG"};
    int32_t kind = 0;
    const ImageDecodeStarter start = ImageDecode_StarterFor(data, length, &kind);
    if (start != nullptr && start(data, length, Sprite_OnImageDecoded, IdTag(id), -1, true))
        return;
    if (start != nullptr)
        g_pDebugConsole->Output("sprite_add_ext() - couldn't decompress %s\n", kFormats[kind]);
    state = SPRITEJOB_NO_DECODE;
}

bool CSprite::LoadFromFileAsync(const char* name, int32_t frames, int32_t xorigin, int32_t yorigin, bool prefetch,
                                bool fromProgramFolder)
{
    const int32_t id = QueueJob(name, index, frames, xorigin, yorigin, prefetch);
    if (id < 0)
        return false;
    if (std::strlen(name) >= 5 && Sprite_HasExtension(name, ".json"))
    {
        char path[1024];
        if (fromProgramFolder)
            LoadSave_ResolveBundlePath(path, sizeof path, name);
        else
            LoadSave_ResolveSavePath(path, sizeof path, name);
        SkeletonSprite_LoadFileAsync(path, id);
        return true;
    }
    if (fromProgramFolder && LoadSave_ReadBundleFileAsync(name, Sprite_OnFileRead, IdTag(id)))
        return true;
    // Without a worker to read it, the file is read at once.
    int32_t size = 0;
    uint8_t* data = fromProgramFolder ? LoadSave_ReadBundleFile(name, &size) : LoadSave_ReadSaveFile(name, &size);
    Sprite_OnFileRead(data, size, IdTag(id));
    return true;
}

int32_t Sprite_AddExt(const char* name, int32_t frames, int32_t xorigin, int32_t yorigin, bool prefetch)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    const int32_t index = Sprite_AddEmpty();
    const int32_t n = frames == 0 ? 1 : frames;
    if (Sprite_IsWebAddress(name))
    {
        const int32_t id = QueueJob(name, index, n, xorigin, yorigin, prefetch);
        if (id < 0)
            return Fail(name, -4);
        Http_PendingFlag = true;
        LoadSave_HttpGet(name, Sprite_OnHttpImageAsync, FreeJobId, new int32_t(id));
        return index;
    }
    const std::string path = LoadSave_ResolveExisting(name);
    if (path.empty())
        return Fail(name, -3);
    CSprite& sprite = *Sprite_Data(index);
    const bool loaded = Sprite_HasExtension(path.c_str(), ".zqs")
                            ? sprite.LoadVectorFile(path.c_str(), xorigin, yorigin)
                            : sprite.LoadFromFileAsync(name, n, xorigin, yorigin, prefetch,
                                                       !LoadSave_SaveFileExists(name));
    return loaded ? index : Fail(name, -4);
}

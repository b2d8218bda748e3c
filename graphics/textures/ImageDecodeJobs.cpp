/*
 * Decodes images as jobs of the job manager. The async functions share Queue, which wraps the
 * caller's data and callback in a record; the job's body decodes, and Finish calls back and frees
 * the record. The record only points at the image data, so the caller must keep that alive until
 * the callback. When an async function returns false, nothing was queued and no callback follows.
 */
#include "graphics/textures/ImageDecodeJobs.h"

#include "base/memory/MemoryManager.h"
#include "base/threads/JobManager.h"
#include "graphics/textures/ImageGIF.h"
#include "graphics/textures/ImageJPEG.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/ImagePacked.h"

#include <cstring>

namespace
{

// Calls back with the result and frees the record; a failed decode reports
// -1, -1.
void Finish(ImageDecodeJob* job, uint8_t* pixels, int width, int height)
{
    if (pixels == nullptr)
        width = height = -1;
    // The pixels are not freed here, so the callback takes them over.
    job->callback(pixels, width, height, job->user, job->flag != 0);
    MemoryManager::Free(job);
}

// Taking the body as a template argument gives each format a plain function with the signature the
// job manager expects.
template <void (*Body)(ImageDecodeJob*)>
void RunJob(void* data)
{
    Body(static_cast<ImageDecodeJob*>(data));
}

bool Queue(void (*function)(void*), const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user,
    int32_t token, bool flag)
{
    if (data == nullptr || length == 0 || callback == nullptr)
        return false;
    auto* job = static_cast<ImageDecodeJob*>(MemoryManager::Alloc(sizeof(ImageDecodeJob), __FILE__, __LINE__, true));
    if (job == nullptr)
        return false;
    *job = ImageDecodeJob{data, length, uint8_t(flag ? 1 : 0), callback, user};
    // If the job is refused, the record is still owned here and must be freed. Once accepted it
    // must not be touched again, since the job may already have run and freed it.
    if (g_pJobManager == nullptr || g_pJobManager->AddJob(function, 0, job, token, nullptr, 0) == -1)
    {
        MemoryManager::Free(job);
        return false;
    }
    return true;
}

} // namespace

// Reads the size first so that the block can be allocated before decoding into it. A failed
// allocation or decode leaves pixels null, which Finish reports as -1, -1. The flag goes to the
// decoder as well as to the callback.
void ImageDecodeJob_PNG(ImageDecodeJob* job)
{
    int width = -1, height = -1;
    if (!PNG_GetSize(job->data, job->length, &width, &height))
    {
        Finish(job, nullptr, -1, -1);
        return;
    }
    const uint64_t size = uint64_t(width) * uint64_t(height) * 4;
    auto* pixels = static_cast<uint8_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    if (pixels != nullptr && !PNG_DecodeInto(job->data, job->length, pixels, size, &width, &height, job->flag != 0))
    {
        MemoryManager::Free(pixels);
        pixels = nullptr;
    }
    Finish(job, pixels, width, height);
}

// The flag has no part in this decode and is just passed on to the callback, as in the GIF and
// JPEG bodies.
void ImageDecodeJob_Packed(ImageDecodeJob* job)
{
    int width = -1, height = -1;
    uint8_t* pixels = PackedImage_Decode(job->data, job->length, &width, &height);
    Finish(job, pixels, width, height);
}

void ImageDecodeJob_GIF(ImageDecodeJob* job)
{
    int width = -1, height = -1;
    uint8_t* pixels = GIF_Decode(job->data, job->length, &width, &height, false, true);
    Finish(job, pixels, width, height);
}

void ImageDecodeJob_JPEG(ImageDecodeJob* job)
{
    int width = -1, height = -1;
    uint8_t* pixels = JPEG_Decode(job->data, job->length, &width, &height);
    Finish(job, pixels, width, height);
}

bool PNG_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user, int32_t token,
    bool flag)
{
    return Queue(RunJob<ImageDecodeJob_PNG>, data, length, callback, user, token, flag);
}

bool PackedImage_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user,
    int32_t token, bool flag)
{
    return Queue(RunJob<ImageDecodeJob_Packed>, data, length, callback, user, token, flag);
}

bool GIF_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user, int32_t token,
    bool flag)
{
    return Queue(RunJob<ImageDecodeJob_GIF>, data, length, callback, user, token, flag);
}

bool JPEG_DecodeAsync(const uint8_t* data, uint32_t length, ImageDecodeCallback callback, void* user, int32_t token,
    bool flag)
{
    return Queue(RunJob<ImageDecodeJob_JPEG>, data, length, callback, user, token, flag);
}

// Chooses by the leading bytes alone, so a match does not promise that the image decodes. The kind
// is written only on a match; on null the caller's value is unchanged.
ImageDecodeStarter ImageDecode_StarterFor(const uint8_t* d, uint32_t length, int32_t* kind)
{
    struct Form
    {
        const char* magic;
        uint32_t size;
        ImageDecodeStarter start;
        int32_t kind;
    };
    static const Form forms[] = {{"\x89PNG", 4, PNG_DecodeAsync, 1},  {"fioq", 4, PackedImage_DecodeAsync, 2},
                                 {"2zoq", 4, PackedImage_DecodeAsync, 2}, {"GIF8", 4, GIF_DecodeAsync, 3},
                                 {"\xFF\xD8\xFF", 3, JPEG_DecodeAsync, 4}};
    if (d == nullptr)
        return nullptr;
    // The length is tested before the comparison, so short data is not read past its end: three
    // bytes can match JPEG but none of the others.
    for (const Form& f : forms)
        if (length >= f.size && std::memcmp(d, f.magic, f.size) == 0)
        {
            *kind = f.kind;
            return f.start;
        }
    return nullptr;
}

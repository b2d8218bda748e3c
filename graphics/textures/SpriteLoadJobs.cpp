// The sprite-load jobs of the texture load manager: reading and decoding the
// files of a job on job workers, building the sprite's frames on the main
// thread and reporting the outcome as the image-loaded event.
#include "base/files/LoadSave_ReadFile.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/JobManager.h"
#include "base/threads/Mutex.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/ImageDecodeJobs.h"
#include "graphics/textures/SpriteLoadJob.h"
#include "graphics/textures/TextureLoadManager.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <climits>
#include <thread>

namespace
{
// The counter is atomic, so requests made on different threads still get different ids.
std::atomic<int32_t> s_nextJobId{0};

// Ids count up from 0 and restart at 0 instead of becoming negative.
int32_t NextJobId()
{
    int32_t id = s_nextJobId.load();
    // A failed exchange reloads id with the current counter, so the next try starts from a fresh
    // value. At INT_MAX the caller gets INT_MAX itself and the counter becomes 0.
    while (!s_nextJobId.compare_exchange_weak(id, id == INT_MAX ? 0 : id + 1))
    {
    }
    return id;
}

// A worker's result names its job by id and the file by its position.
void* FileTag(int32_t id, size_t file)
{
    // The id fills the upper 32 bits and the file index the lower 32, so id 3 with file 2 gives
    // 0x0000000300000002. This needs 64-bit pointers and an index below 2^32.
    return reinterpret_cast<void*>((static_cast<uintptr_t>(static_cast<uint32_t>(id)) << 32) | file);
}

int32_t TagId(void* tag)
{
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tag) >> 32));
}

size_t TagFile(void* tag)
{
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(tag) & 0xFFFFFFFFu);
}

// Records the end of one read, successful or not. Null data leaves the slots empty, but pending
// still drops, or WaitForReads would queue itself without end. The count falls last, so zero means
// every block is already stored.
void StoreFile(SpriteLoadJob& job, size_t file, uint8_t* data, uint32_t length)
{
    if (data)
    {
        job.fileData[file] = data;
        job.fileLengths[file] = length;
    }
    job.pending.fetch_sub(1);
}

// Owns the block on entry: StoreFile hands it to the job, and if the job is no longer found it is
// freed here.
void OnFileRead(uint8_t* data, int32_t size, void* tag)
{
    const uint32_t length = data ? static_cast<uint32_t>(size) : 0;
    if (!SpriteLoadJob_With(TagId(tag), [&](SpriteLoadJob& job) { StoreFile(job, TagFile(tag), data, length); }))
        MemoryManager::Free(data);
}

// Leaves pending alone, because the end of the decodes is tracked by the task token and not by a
// count.
void OnFileDecoded(uint8_t* pixels, int width, int height, void* tag, bool /*flag*/)
{
    const bool found = SpriteLoadJob_With(TagId(tag), [&](SpriteLoadJob& job) {
        const size_t file = TagFile(tag);
        job.filePixels[file] = pixels;
        job.fileWidths[file] = width;
        job.fileHeights[file] = height;
    });
    if (!found)
        MemoryManager::Free(pixels);
}

// Waits on a worker until every read of the job has reported, then moves
// the job on; it queues itself again while reads are outstanding.
void WaitForReads(void* tag)
{
    // Stays false when the job is not found, so the polling ends together with the job.
    bool again = false;
    SpriteLoadJob_With(TagId(tag), [&](SpriteLoadJob& job) {
        if (job.pending.load() > 0)
            again = true;
        else
            job.state = job.prefetch ? SPRITEJOB_DECODE_FILES : SPRITEJOB_BUILD;
    });
    if (again)
    {
        std::this_thread::yield();
        // If the wait cannot be queued again, nothing else would take the job out of its waiting
        // state, so it fails here.
        if (g_pJobManager->AddJob(WaitForReads, 0, tag, -1, nullptr, 0) == -1)
            SpriteLoadJob_With(TagId(tag), [](SpriteLoadJob& job) { job.state = SPRITEJOB_NO_DATA; });
    }
}

// Runs once the decodes' task token is gone.
void DecodesFinished(void* tag)
{
    SpriteLoadJob_With(TagId(tag), [](SpriteLoadJob& job) { job.state = SPRITEJOB_BUILD; });
}

// Posts the image-loaded event of the job with the status.
void PostImageLoaded(const SpriteLoadJob& job, int32_t status)
{
    ImageLoaded_Post(job.sourceName.c_str(), job.sprite, job.httpStatus, status);
}

// StepSpriteJob has no case that leaves these states; they end when something else sets a new one.
// ProcessSpriteJob must therefore stop stepping on them, or it would loop.
bool IsWaiting(int32_t state)
{
    return state == SPRITEJOB_WAIT_IMAGE || state == SPRITEJOB_WAIT_READS || state == SPRITEJOB_WAIT_DECODES;
}
} // namespace

int32_t ImageLoaded_CreateMap(const char* filename, int32_t sprite, int32_t httpStatus, int32_t status)
{
    // An entry is a key, a number and a string. Numeric entries pass this null as the string,
    // while filename passes 0.0 as its number.
    const auto* none = static_cast<const char*>(nullptr);
    return DsMap_CreateWithPairs(4, "filename", 0.0, filename, "id", static_cast<double>(sprite), none,
                                 "http_status", static_cast<double>(httpStatus), none, "status",
                                 static_cast<double>(status), none);
}

void ImageLoaded_Post(const char* filename, int32_t sprite, int32_t httpStatus, int32_t status)
{
    Async_PostMapEvent(ImageLoaded_CreateMap(filename, sprite, httpStatus, status), kImageLoadedEvent);
}

SpriteLoadJob::~SpriteLoadJob()
{
    delete skeleton;
    MemoryManager::Free(atlasText);
    MemoryManager::Free(jsonText);
    for (uint8_t* p : filePixels)
        MemoryManager::Free(p);
    MemoryManager::Free(pixels);
    // After a successful build the blocks below are left alive. A job that failed, was cancelled
    // or was abandoned still owns them and frees them.
    if (succeeded)
        return;
    for (uint8_t* d : fileData)
        MemoryManager::Free(d);
    MemoryManager::Free(data);
    for (TexturePageEntry* e : frameEntries)
        MemoryManager::Free(e);
}

SpriteLoadJob* SpriteLoadRequest_Init(SpriteLoadJob* job, const char* sourceName, int32_t sprite, int32_t frameCount,
                                      int32_t xOrigin, int32_t yOrigin, bool prefetch)
{
    job->sourceName = sourceName ? sourceName : "";
    job->sprite = sprite;
    job->frameCount = frameCount > 0 ? frameCount : 0;
    job->xOrigin = xOrigin;
    job->yOrigin = yOrigin;
    job->prefetch = prefetch ? 1 : 0;
    job->httpStatus = 200;
    job->state = SPRITEJOB_START;
    job->id = NextJobId();
    return job;
}

// State 2: every file is read from the save area at once, or from the
// program folder on a worker; a file found nowhere only counts as done.
void TextureLoadManager::ReadJobFiles(SpriteLoadJob& job)
{
    const size_t n = job.files.size();
    // All slots are sized before the first read starts, because callbacks write into them by
    // index.
    job.fileData.assign(n, nullptr);
    job.fileLengths.assign(n, 0);
    job.filePixels.assign(n, nullptr);
    job.fileWidths.assign(n, 0);
    job.fileHeights.assign(n, 0);
    // Counts every file up front, so an early callback cannot bring it to zero while later files
    // are still to be started. With one saved file, one read by a worker and one missing, the loop
    // takes it from 3 to 1 and the callback to 0.
    job.pending = static_cast<int32_t>(n);
    for (size_t i = 0; i < n; ++i)
    {
        const char* name = job.files[i].c_str();
        int32_t size = 0;
        uint8_t* data = nullptr;
        if (LoadSave_SaveFileExists(name))
            data = LoadSave_ReadSaveFile(name, &size);
        else if (LoadSave_FileExists(name))
        {
            if (LoadSave_ReadBundleFileAsync(name, OnFileRead, FileTag(job.id, i)))
                continue;
            // The worker read did not start, so no callback will count this file; it is read here
            // instead.
            data = LoadSave_ReadBundleFile(name, &size);
        }
        StoreFile(job, i, data, data ? static_cast<uint32_t>(size) : 0);
    }
    // Set before the wait is queued. Set afterwards, it could overwrite the state a quick
    // WaitForReads had already written.
    job.state = SPRITEJOB_WAIT_READS;
    if (!g_pJobManager || g_pJobManager->AddJob(WaitForReads, 0, FileTag(job.id, 0), -1, nullptr, 0) == -1)
        job.state = SPRITEJOB_NO_DATA;
}

// State 4: every file with data is decoded under one task token; a job that
// waits for the token moves the job on once all decodes have ended.
void TextureLoadManager::DecodeJobFiles(SpriteLoadJob& job)
{
    if (!g_pJobManager)
    {
        job.state = SPRITEJOB_NO_DECODE;
        return;
    }
    const int32_t token = g_pJobManager->CreateTaskToken();
    for (size_t i = 0; i < job.files.size(); ++i)
    {
        int32_t kind = 0;
        // A file without a matching decoder is skipped and keeps its null pixels; the job still
        // goes on to the build.
        const ImageDecodeStarter decode = ImageDecode_StarterFor(job.fileData[i], job.fileLengths[i], &kind);
        if (decode)
            decode(job.fileData[i], job.fileLengths[i], OnFileDecoded, FileTag(job.id, i), token, true);
    }
    g_pJobManager->ReleaseTaskToken(token);
    // Also set before queueing, so that it cannot overwrite the state written by DecodesFinished.
    job.state = SPRITEJOB_WAIT_DECODES;
    if (g_pJobManager->AddJob(DecodesFinished, 0, FileTag(job.id, 0), -1, &token, 1) == -1)
        job.state = SPRITEJOB_NO_DECODE;
}

// Moves the job on by one state and returns true only when this step posted the event. An
// abandoned job ends without one.
bool TextureLoadManager::StepSpriteJob(SpriteLoadJob& job)
{
    const int32_t state = job.state;
    // The two flags are acted on only before new work starts. A job waiting for workers keeps
    // waiting until they have reported, and a finished build is still reported as built.
    const bool takesOn = state == SPRITEJOB_READ_FILES || state == SPRITEJOB_DECODE_FILES || state == SPRITEJOB_BUILD;
    if (takesOn && (job.abandoned || job.cancelled))
    {
        job.state = job.abandoned ? SPRITEJOB_ABANDONED : SPRITEJOB_CANCELLED;
        return false;
    }
    // Statuses of the failure states 12 to 15.
    static constexpr int32_t kFailureStatus[] = {-3, -4, -5, -6};
    switch (state)
    {
    case SPRITEJOB_START:
        job.state = SPRITEJOB_WAIT_IMAGE;
        return false;
    case SPRITEJOB_READ_FILES:
        if (job.skeleton == nullptr || job.files.empty())
            job.state = SPRITEJOB_NO_FILES;
        else
            ReadJobFiles(job);
        return false;
    case SPRITEJOB_DECODE_FILES:
        DecodeJobFiles(job);
        return false;
    case SPRITEJOB_BUILD: {
        // Looked up afresh, since the sprite may be gone by the time its files are decoded; the
        // job then fails with -3.
        CSprite* sprite = Sprite_Data(job.sprite);
        job.state = !sprite ? SPRITEJOB_NO_FILES : sprite->ApplyLoadJob(job) ? SPRITEJOB_BUILT : SPRITEJOB_BUILD_FAILED;
        return false;
    }
    case SPRITEJOB_BUILT:
        PostImageLoaded(job, 0);
        job.succeeded = 1;
        job.state = SPRITEJOB_DONE;
        return true;
    case SPRITEJOB_CANCELLED:
        PostImageLoaded(job, -2);
        job.state = SPRITEJOB_DONE;
        return true;
    case SPRITEJOB_ABANDONED:
    case SPRITEJOB_REPORTED:
        job.state = SPRITEJOB_DONE;
        return false;
    case SPRITEJOB_NO_FILES:
    case SPRITEJOB_NO_DATA:
    case SPRITEJOB_NO_DECODE:
    case SPRITEJOB_BUILD_FAILED:
        // NO_FILES picks index 0 and reports -3, BUILD_FAILED picks index 3 and reports -6, so
        // these four states must stay consecutive and in the order of the table.
        PostImageLoaded(job, kFailureStatus[state - SPRITEJOB_NO_FILES]);
        job.state = SPRITEJOB_REPORTED;
        return true;
    default: // waiting for workers, or done
        return false;
    }
}

bool TextureLoadManager::ProcessSpriteJob(SpriteLoadJob* job, bool queue)
{
    if (queue)
    {
        // Read before the step changes the state. Only the first call appends, so the job is not
        // listed twice.
        const bool start = job->state == SPRITEJOB_START;
        const bool posted = StepSpriteJob(*job);
        if (start)
        {
            ScopedLock lock(m_lock);
            m_spriteJobs.Append(job);
        }
        return posted;
    }
    bool posted = false;
    // The step stands to the left of ||, so it still runs after an event has been posted.
    while (job->state != SPRITEJOB_DONE && !IsWaiting(job->state))
        posted = StepSpriteJob(*job) || posted;
    // A job left waiting joins the list, where Update goes on stepping it. One that is done is not
    // listed and stays with the caller.
    if (job->state != SPRITEJOB_DONE)
    {
        ScopedLock lock(m_lock);
        m_spriteJobs.Append(job);
    }
    return posted;
}

SpriteLoadJob* TextureLoadManager::FindSpriteJob(int id)
{
    ScopedLock lock(m_lock);
    for (SpriteLoadJob* job = m_spriteJobs.head; job; job = job->next)
        if (job->id == id)
            return job;
    return nullptr;
}

// Only marks the jobs; StepSpriteJob later turns the mark into the cancelled state and its status
// of -2.
void TextureLoadManager::CancelSpriteJobs(int sprite)
{
    ScopedLock lock(m_lock);
    for (SpriteLoadJob* job = m_spriteJobs.head; job; job = job->next)
        if (job->sprite == sprite)
            job->cancelled = 1;
}

/*
 * Builds skeleton sprites from a packed blob, from an atlas and JSON pair read at once, or from
 * such a pair through a background job. The atlas is read first on each route because the JSON
 * reader takes it as input, and the atlas reader calls back here for its pages. That callback
 * picks its source from the renderer argument and the file-wide page state: the job's file list,
 * the blob's page table, or an image file decoded on the spot. The state is shared by all sprites,
 * so it must be set right before a read.
 */
#include "graphics/sprites/SkeletonSprite.h"

#include "graphics/sprites/SkeletonKit.h"
#include "graphics/sprites/SkeletonScramble.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/ImageDecodeJobs.h"
#include "graphics/textures/ImageLimits.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"
#include "graphics/backend/Textures.h"
#include "base/threads/JobManager.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Page sizes and entries handed from a blob to the page callback; count 0
// means that page images are read from files.
struct PageRow
{
    int32_t width, height;
    TexturePageEntry* entry;
};
// Grows to the largest page count met and does not shrink, so rows from s_pageCount on are
// leftovers.
std::vector<PageRow> s_pageTable;
int32_t s_pageCount = 0;
uint32_t s_pageNext = 0;
// Set only while a sprite's destructor releases its atlas; the dispose callback ignores pages at
// other times.
bool s_releasing = false;

// The whole file from the save area when it is there, else from the
// program folder; null when it is in neither (MemoryManager::Free it).
uint8_t* ReadEitherArea(const char* name, int32_t* size)
{
    // Background loads hand over paths already resolved to an area.
    if (name[0] == '/')
        return LoadSave_ReadWholeFile(name, size);
    if (LoadSave_SaveFileExists(name))
        return LoadSave_ReadSaveFile(name, size);
    if (LoadSave_FileExists(name))
        return LoadSave_ReadBundleFile(name, size);
    return nullptr;
}

uint32_t U32(const uint8_t* at)
{
    // Copying the bytes allows a read at any alignment, which blob offsets after texts of
    // arbitrary length need.
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

struct DecodedPage
{
    const uint8_t* pixels = nullptr;
    uint8_t* owned = nullptr; // the decoder's block, when it made one
    int width = -1, height = -1;
};

// The same block is stored as pixels and as owned, which tells the caller to free it.
void OnPageDecoded(uint8_t* pixels, int width, int height, void* user, bool)
{
    *static_cast<DecodedPage*>(user) = {pixels, pixels, width, height};
}

// A page image decoded at once by its first bytes: "RAW " pixels as they
// stand in the file, else the decoder that a background decode would run.
DecodedPage DecodePage(const uint8_t* file, uint32_t size)
{
    DecodedPage out;
    // The pixels start after a 16-byte header with the width at 4 and the height at 8. A 64 x 32
    // image needs 64 x 32 x 4 = 8192 bytes after it, so a file of at least 8208. The product is
    // taken in 64 bits so that large sizes cannot wrap past the check.
    if (size >= 16 && std::memcmp(file, "RAW ", 4) == 0) {
        const uint32_t width = U32(file + 4), height = U32(file + 8);
        if (Image_SizeAllowed(width, height) && size - 16 >= uint64_t(width) * height * 4)
            out = {file + 16, nullptr, static_cast<int>(width), static_cast<int>(height)};
        return out;
    }
    static void (*const kDecoders[])(ImageDecodeJob*) = {ImageDecodeJob_PNG, ImageDecodeJob_Packed, ImageDecodeJob_GIF,
                                                         ImageDecodeJob_JPEG};
    int32_t kind = 0;
    // An unrecognised format returns the default result, whose null pixels mean failure. The kind
    // counts from 1, hence the subtraction when the decoder table is indexed.
    if (ImageDecode_StarterFor(file, size, &kind) == nullptr)
        return out;
    auto* job = static_cast<ImageDecodeJob*>(MemoryManager::Alloc(sizeof(ImageDecodeJob), __FILE__, __LINE__, true));
    *job = ImageDecodeJob{file, size, 0, OnPageDecoded, &out};
    // The decoder is called directly and not queued, because its callback writes to a local of
    // this function.
    kDecoders[kind - 1](job);
    return out;
}

void CreatePageTexture(SkelAtlasPage& page, const char* path, void* atlasRenderer)
{
    // An atlas read for a sprite-load job: its pages are the job's files,
    // read and made into textures later.
    if (atlasRenderer != nullptr)
    {
        // The renderer argument is the job that SkeletonLoad_ParseJob passed to Read. Paths are
        // appended in page order, and SkeletonLoad_CreatePageTextures later matches files to pages
        // by that index.
        static_cast<SpriteLoadJob*>(atlasRenderer)->files.emplace_back(path);
        return;
    }
    if (s_pageCount > 0)
    {
        // Rows are handed out in call order, and the last one repeats when the atlas names more
        // pages than the blob has: with two rows, three pages get rows 0, 1 and 1.
        const PageRow& row = s_pageTable[s_pageNext];
        page.rendererObject = new SkeletonPageTexture{row.entry, -1, 0};
        page.width = row.width;
        page.height = row.height;
        if (s_pageNext + 1 < static_cast<uint32_t>(s_pageCount))
            ++s_pageNext;
        return;
    }
    int32_t size = 0;
    uint8_t* file = ReadEitherArea(path, &size);
    if (file == nullptr)
        return;
    const DecodedPage decoded = DecodePage(file, static_cast<uint32_t>(size));
    const int32_t texture = decoded.pixels == nullptr
                                ? -1
                                : Texture_CreateFromPixels(decoded.width, decoded.height, decoded.pixels,
                                                           static_cast<uint32_t>(decoded.width * decoded.height * 4));
    // RAW pixels lie inside the file block and have no block of their own, so the file can go only
    // after the texture is made.
    MemoryManager::Free(decoded.owned);
    MemoryManager::Free(file);
    if (texture < 0)
        return;
    page.rendererObject = new SkeletonPageTexture{nullptr, texture, 0};
    page.width = decoded.width;
    page.height = decoded.height;
}

void DisposePageTexture(SkelAtlasPage& page)
{
    if (!s_releasing || page.rendererObject == nullptr)
        return;
    auto* record = static_cast<SkeletonPageTexture*>(page.rendererObject);
    // Only a texture made for this page is freed. Pages from a blob carry -1 and point to a
    // texture page entry that belongs to the sprite's data, and borrowed records leave their
    // texture to its owner.
    if (record->texture != -1 && record->borrowed == 0)
        Texture_Free(record->texture);
    delete record;
    page.rendererObject = nullptr;
}

} // namespace

CSkeletonSprite::CSkeletonSprite()
{
    // The callbacks must be in place before an atlas is read; every sprite installs the same pair,
    // so repeating this changes nothing.
    SkelAtlas_SetPageCallbacks(CreatePageTexture, DisposePageTexture);
}

CSkeletonSprite::~CSkeletonSprite()
{
    // The skeleton data was read against the atlas, so it goes first. The flag then lets the
    // dispose callback free textures and records during the release.
    data.reset();
    s_releasing = true;
    SkelAtlas_Release(atlas);
    s_releasing = false;
}

// On failure the error text comes from the reader that failed. When only the JSON fails, the atlas
// stays with the sprite and goes in the destructor.
bool CSkeletonSprite::Read(const char* json, size_t jsonLength, const char* atlasText, size_t atlasLength,
                           const char* folder, void* renderer)
{
    atlas = SkelAtlas_Read(atlasText, atlasLength, folder, renderer, error);
    if (!atlas)
        return false;
    data = SkelData_ReadJson(json, jsonLength, *atlas, error);
    return data != nullptr;
}

bool CSkeletonSprite::CreateFromBlob(const uint8_t* blob, uint32_t length, const CSprite& sprite)
{
    // Set up front so that the plain returns below already have an error text.
    error = "skeleton blob is damaged";
    if (blob == nullptr || length < 20)
        return false;
    const uint32_t version = U32(blob);
    const uint32_t jsonLength = U32(blob + 8), atlasLength = U32(blob + 12);
    uint64_t header = 20;
    uint32_t pages = 1;
    if (version > 3)
    {
        error = "skeleton blob version is not supported";
        return false;
    }
    // Versions 0 and 1 hold one page, with its size at offset 20 and the texts from 28. Versions 2
    // and 3 hold a page count at 16, the texts from 20 and a 12-byte record per page after them.
    if (version <= 1)
    {
        header = 28;
        if (length < header)
            return false;
    }
    else
        pages = U32(blob + 16);
    // The sums are 64-bit, so huge lengths cannot wrap and pass the check. In version 2, with 1000
    // bytes of JSON, 200 of atlas and 2 pages, the texts end at 1220 and the records at 1244.
    const uint64_t textsEnd = header + jsonLength + atlasLength;
    const uint64_t recordsEnd = version <= 1 ? textsEnd : textsEnd + 12ull * pages;
    if (recordsEnd > length || pages == 0 || pages > 4096)
        return false;

    // Without an entry of its own a page of an old blob uses the first frame.
    s_pageTable.resize(std::max<size_t>(s_pageTable.size(), pages));
    const auto entry = [&](uint32_t i) {
        return sprite.pageEntries != nullptr && sprite.frameCount > 0 && i < static_cast<uint32_t>(sprite.frameCount)
                   ? sprite.pageEntries[i]
                   : nullptr;
    };
    for (uint32_t i = 0; i < pages; ++i)
    {
        // Only the first two words of a 12-byte record, width and height, are used.
        const uint8_t* size = version <= 1 ? blob + 20 : blob + textsEnd + 12 * i;
        s_pageTable[i] = {static_cast<int32_t>(U32(size)), static_cast<int32_t>(U32(size + 4)), entry(i)};
    }
    // A count above zero switches the page callback to this table. It has to return to 0 after the
    // read, or the next atlas loaded from files would take these rows.
    s_pageCount = static_cast<int32_t>(pages);
    s_pageNext = 0;

    // The blob is const and descrambling works in place, so the texts are copied.
    std::vector<uint8_t> texts(blob + header, blob + textsEnd);
    // The key restarts at the seed for each text, so the two need separate calls with their exact
    // lengths.
    Skeleton_Descramble(texts.data(), jsonLength);
    Skeleton_Descramble(texts.data() + jsonLength, atlasLength);
    const char* text = reinterpret_cast<const char*>(texts.data());
    const bool ok = Read(text, jsonLength, text + jsonLength, atlasLength, "", nullptr);
    s_pageCount = 0;
    return ok;
}

// Both files must be found. The two readers are called here directly, not through Read, so that
// console lines can be printed between them.
bool CSkeletonSprite::LoadFiles(const char* name, const char* folder)
{
    const std::string base = std::string(folder) + name;
    int32_t atlasSize = 0, jsonSize = 0;
    uint8_t* atlasText = ReadEitherArea((base + ".atlas").c_str(), &atlasSize);
    uint8_t* json = ReadEitherArea((base + ".json").c_str(), &jsonSize);
    bool ok = false;
    if (atlasText != nullptr && json != nullptr)
    {
        atlas = SkelAtlas_Read(reinterpret_cast<const char*>(atlasText), static_cast<size_t>(atlasSize), folder,
                               nullptr, error);
        if (atlas)
        {
            if (!atlas->regions.empty())
                g_pMainConsole->Output("First region name: %s, x: %d, y: %d\n", atlas->regions[0].name.c_str(),
                                       atlas->regions[0].x, atlas->regions[0].y);
            g_pMainConsole->Output("First page name: %s, size: %d, %d\n", atlas->pages[0].name.c_str(),
                                   atlas->pages[0].width, atlas->pages[0].height);
            data = SkelData_ReadJson(reinterpret_cast<const char*>(json), static_cast<size_t>(jsonSize), *atlas,
                                     error);
            if (data && data->defaultSkin != nullptr)
                g_pMainConsole->Output("Default skin name: %s\n", data->defaultSkin->name.c_str());
            else if (!data)
                g_pMainConsole->Output("Error: %s\n", error.c_str());
            ok = data != nullptr;
        }
    }
    // Both texts are freed on every outcome, including when just one was found, so the code above
    // sets ok and does not return early.
    MemoryManager::Free(atlasText);
    MemoryManager::Free(json);
    return ok;
}

bool CSkeletonSprite::CreateFromFile(const char* path, int32_t jobId)
{
    std::string folder, name;
    SkeletonSprite_SplitPath(path, folder, name);
    // With no blob table active, the page callback reads image files instead. A negative job id
    // means loading at once on this thread.
    s_pageCount = 0;
    return jobId < 0 ? LoadFiles(name.c_str(), folder.c_str()) : LoadFilesAsync(name.c_str(), folder.c_str(), jobId);
}

namespace
{
void* JobTag(int32_t id)
{
    // The id travels as a pointer value and is never dereferenced; SkeletonLoad_ParseJob turns it
    // back into a number.
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}
} // namespace

// The texts are small and read at once; the skeleton is read on a worker.
bool CSkeletonSprite::LoadFilesAsync(const char* name, const char* folder, int32_t jobId)
{
    const std::string base = std::string(folder) + name;
    const bool found = SpriteLoadJob_With(jobId, [&](SpriteLoadJob& job) {
        job.folder = folder;
        job.atlasText = ReadEitherArea((base + ".atlas").c_str(), &job.atlasLength);
        job.jsonText = ReadEitherArea((base + ".json").c_str(), &job.jsonLength);
    });
    // False means only that the job does not exist. Missing texts are left for the parse step,
    // which records them in the job's state.
    if (!found)
        return false;
    // Without a job manager, or when it refuses the job, the parsing runs here, so the load job
    // still moves on.
    if (g_pJobManager == nullptr || g_pJobManager->AddJob(SkeletonLoad_ParseJob, 0, JobTag(jobId), -1, nullptr, 0) == -1)
        SkeletonLoad_ParseJob(JobTag(jobId));
    return true;
}

// The job waits in state 1 until this step moves it on, so until then its
// skeleton, texts and files are this worker's.
void SkeletonLoad_ParseJob(void* jobTag)
{
    SpriteLoadJob* job = nullptr;
    SpriteLoadJob_With(static_cast<int32_t>(reinterpret_cast<intptr_t>(jobTag)), [&](SpriteLoadJob& j) { job = &j; });
    if (job == nullptr)
        return;
    if (job->skeleton == nullptr)
    {
        job->state = SPRITEJOB_NO_FILES;
        return;
    }
    if (job->atlasText == nullptr || job->jsonText == nullptr || job->atlasLength <= 0 || job->jsonLength <= 0)
    {
        job->state = SPRITEJOB_NO_DATA;
        return;
    }
    CSkeletonSprite& skeleton = *job->skeleton;
    // Passing the job as the renderer makes the page callback collect paths in job->files and
    // create no textures during this step.
    if (!skeleton.Read(reinterpret_cast<const char*>(job->jsonText), static_cast<size_t>(job->jsonLength),
                       reinterpret_cast<const char*>(job->atlasText), static_cast<size_t>(job->atlasLength),
                       job->folder.c_str(), job))
    {
        g_pMainConsole->Output("Error: %s\n", skeleton.LastError());
        job->state = SPRITEJOB_NO_DATA;
        return;
    }
    // The pages that the atlas named, read here too.
    const size_t n = job->files.size();
    // All five arrays get one element per page, so an index means the same page in each.
    job->fileData.assign(n, nullptr);
    job->fileLengths.assign(n, 0);
    job->filePixels.assign(n, nullptr);
    job->fileWidths.assign(n, 0);
    job->fileHeights.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
    {
        int32_t size = 0;
        job->fileData[i] = ReadEitherArea(job->files[i].c_str(), &size);
        // A page that cannot be read keeps null and length 0; it does not fail the load, and
        // texture creation skips it.
        job->fileLengths[i] = job->fileData[i] != nullptr ? static_cast<uint32_t>(size) : 0;
    }
    // The state is set last because it hands the job on; the arrays must be complete by then.
    job->state = job->prefetch ? SPRITEJOB_DECODE_FILES : SPRITEJOB_BUILD;
}

// Works once per job: the atlas must still carry this job as its renderer object, and clearing
// that at the end makes a second call return false.
bool SkeletonLoad_CreatePageTextures(SpriteLoadJob& job)
{
    CSkeletonSprite* skeleton = job.skeleton;
    if (skeleton == nullptr || !skeleton->atlas || skeleton->atlas->rendererObject != &job)
        return false;
    std::vector<SkelAtlasPage>& pages = skeleton->atlas->pages;
    for (size_t i = 0; i < pages.size() && i < job.fileData.size(); ++i)
    {
        if (job.fileData[i] == nullptr)
            continue;
        // The page takes the file block over.
        const int32_t texture = Texture_CreateFromImage(job.fileData[i], job.fileLengths[i]);
        // On failure the job keeps the file block; on success the pointer is cleared, so the block
        // has a single owner.
        if (texture < 0)
            continue;
        job.fileData[i] = nullptr;
        pages[i].rendererObject = new SkeletonPageTexture{nullptr, texture, 0};
        const TexturePage* slot = Texture_GetSlot(texture);
        // Pixels decoded ahead by a prefetch go straight to the new texture, provided its slot and
        // backend texture exist.
        if (job.prefetch && job.filePixels[i] != nullptr && slot != nullptr && slot->texture != nullptr)
            Graphics::PrepareTextureWithData(slot->texture, job.filePixels[i], job.fileWidths[i], job.fileHeights[i]);
    }
    skeleton->atlas->rendererObject = nullptr;
    return true;
}

int32_t CSkeletonSprite::GetPageCount() const
{
    return atlas ? static_cast<int32_t>(atlas->pages.size()) : 0;
}

int32_t CSkeletonSprite::GetPageTexture(int32_t page) const
{
    if (!atlas || atlas->pages.empty())
        return -1;
    // An index out of range falls back to the first page: with three pages, 2 stays 2, while 5 and
    // -1 become 0.
    const size_t i = page <= 0 || static_cast<size_t>(page) >= atlas->pages.size() ? 0 : static_cast<size_t>(page);
    return SkeletonPage_Texture(atlas->pages[i].rendererObject);
}

int32_t SkeletonPage_Texture(const void* rendererObject)
{
    const auto* record = static_cast<const SkeletonPageTexture*>(rendererObject);
    if (record == nullptr)
        return -1;
    // A texture page entry takes precedence, and its page number is looked up on each call and not
    // stored.
    return record->entry != nullptr ? static_cast<int32_t>(record->entry->tp) : record->texture;
}

// The folder keeps its trailing separator, so folder + name is a path again. "a/b.c/hero.json"
// gives "a/b.c/" and "hero"; in "a/b.c/hero" the last dot lies before the name and is ignored.
void SkeletonSprite_SplitPath(const char* path, std::string& folder, std::string& name)
{
    const std::string p(path);
    const size_t separator = p.find_last_of("\\/");
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = p.rfind('.');
    const size_t end = dot == std::string::npos || dot < start ? p.size() : dot;
    folder = p.substr(0, start);
    name = p.substr(start, end - start);
}

void SkeletonSprite_Attach(CSprite& sprite, std::unique_ptr<CSkeletonSprite> skeleton)
{
    sprite.kind = SPRITE_KIND_SKELETON;
    sprite.frameCount = SPRITE_SKELETON_FRAMES;
    sprite.skeleton = std::move(skeleton);
}

bool SkeletonSprite_LoadFile(CSprite& sprite, const char* path)
{
    auto skeleton = std::make_unique<CSkeletonSprite>();
    // The sprite is changed only after a successful load; on failure the new skeleton is destroyed
    // and the sprite stays as it was.
    if (!skeleton->CreateFromFile(path, -1))
        return false;
    SkeletonSprite_Attach(sprite, std::move(skeleton));
    return true;
}

void SkeletonSprite_LoadFileAsync(const char* path, int32_t jobId)
{
    CSkeletonSprite* skeleton = new CSkeletonSprite();
    const bool held = SpriteLoadJob_With(jobId, [&](SpriteLoadJob& job) {
        // The job takes the new skeleton over and drops any it held before. Without such a job
        // nobody owns it, so it is deleted below.
        delete job.skeleton;
        job.skeleton = skeleton;
    });
    if (!held)
    {
        delete skeleton;
        return;
    }
    // This runs after the job holds the skeleton, because the parse step finds it through the job
    // and may run inside this call. Failures show in the job's state, so the result is not used.
    skeleton->CreateFromFile(path, jobId);
}

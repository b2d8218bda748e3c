/*
 * Loads texture pages and whole groups through small state machines, either at once on the calling
 * thread or queued. A page request finds its file, reads it, may decode it on a worker, makes the
 * texture and refreshes its group's flags; a group request starts one page request per page and
 * then watches those flags. Update steps the queued requests on the main thread. Workers know a
 * request only by its id and hand results back through Deliver, which finds the request under the
 * manager's lock or frees the block. Cancelling sets a mark that the next suitable step acts on.
 */
#include "graphics/textures/TextureLoadManager.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/JobManager.h"
#include "base/threads/Mutex.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/ImageDecodeJobs.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TexturePages.h"

#include <climits>
#include <cstdio>
#include <cstring>

TextureLoadManager* g_pTextureLoadManager = nullptr;

namespace
{
// A queued prefetch runs 0, 1, 2, 3, 4, 6, 8, 10 when a worker reads and decodes the file. Without
// decoded pixels it goes through 5 and 7 instead of 6. The states from 11 up are failures, which
// also end in PAGE_DONE.
enum PageState : int32_t
{
    PAGE_START = 0,
    PAGE_READ = 1,
    PAGE_WAIT_READ = 2,
    PAGE_DECODE = 3,
    PAGE_WAIT_DECODE = 4,
    PAGE_CREATE = 5,
    PAGE_UPLOAD = 6,
    PAGE_FETCH = 7,
    PAGE_LOADED = 8,
    PAGE_CANCELLED = 9,
    PAGE_DONE = 10,
    PAGE_NO_SLOT = 11,
    PAGE_LOAD_FAILED = 12,
    PAGE_DECODE_FAILED = 13,
};

enum GroupState : int32_t
{
    GROUP_START = 0,
    GROUP_WAIT = 1,
    GROUP_LOADED = 2,
    GROUP_CANCELLED = 3,
    GROUP_DONE = 4,
    GROUP_INVALID = 5,
    GROUP_FAILED = 6,
};

// Ids count up from 0 and restart at 0 instead of becoming negative.
int32_t NextId(int32_t& counter)
{
    // The value before the step is handed out: INT_MAX is still used once, and the next id is 0.
    const int32_t id = counter;
    counter = counter == INT_MAX ? 0 : counter + 1;
    return id;
}

// A borrowed texture does not count, so a page showing one is still loaded.
bool HasOwnTexture(const TexturePage* slot)
{
    return slot && slot->texture && !slot->borrowed;
}

// Clearing the pointer keeps the request's destructor from freeing the block a second time.
void FreeBlock(uint8_t*& block)
{
    MemoryManager::Free(block);
    block = nullptr;
}

// The external file of a page: in its group's folder, beside the program, or
// named by its TXTR index when it has no group.
std::string PageFileName(const TexturePage& slot)
{
    // Group "level" in folder "tex" with extension ".png" gives "tex/level_2.png" for its page 2.
    // A page of no group with TXTR index 7 gives "texture_7.zqtex". Names longer than 259
    // characters are cut.
    char name[260];
    const TextureGroup* group = TextureGroup_Get(slot.group);
    const char* extension = group && group->extension ? group->extension : "";
    if (group && group->directory && group->directory[0])
        std::snprintf(name, sizeof name, "%s/%s_%d%s", group->directory, group->name, slot.indexInGroup, extension);
    else if (group)
        std::snprintf(name, sizeof name, "%s_%d%s", group->name, slot.indexInGroup, extension);
    else
        std::snprintf(name, sizeof name, "texture_%d.zqtex", slot.txtrIndex);
    return name;
}

// Carries copies of the name and id, so the worker does not touch the request, which may be gone
// before the read ends.
struct FileReadJob
{
    std::string name;
    int32_t id;
};

// Owns its job record and deletes it after delivery. A failed read is delivered as well, with null
// and length 0, so that the request leaves its waiting state.
void ReadFileJob(void* data)
{
    auto* job = static_cast<FileReadJob*>(data);
    int32_t size = 0;
    uint8_t* bytes = LoadSave_ReadBundleFile(job->name.c_str(), &size);
    TextureLoadManager_OnPageFileRead(bytes, bytes ? static_cast<uint32_t>(size) : 0, job->id);
    delete job;
}

void OnDecoded(uint8_t* pixels, int width, int height, void* user, bool /*flag*/)
{
    // The user pointer is not an address but the request id that StartDecode packed into it.
    TextureLoadManager_OnPageDecoded(pixels, width, height, static_cast<int32_t>(reinterpret_cast<intptr_t>(user)));
}
} // namespace

PageRequest::~PageRequest()
{
    MemoryManager::Free(data);
    MemoryManager::Free(pixels);
}

TextureLoadManager::~TextureLoadManager()
{
    // The lists are cleared while the lock still exists; the lock goes last.
    m_pages.Clear();
    m_spriteJobs.Clear();
    m_groups.Clear();
    delete m_lock;
}

void TextureLoadManager::Init()
{
    if (!m_lock)
        m_lock = new Mutex("TextureLoadMutex");
    m_initialised = true;
}

// The new request belongs to the caller until ProcessPageRequest appends it to the list.
PageRequest* TextureLoadManager::NewPageRequest(int page, bool prefetch)
{
    auto* r = new PageRequest;
    r->id = NextId(m_nextPageId);
    r->page = page;
    r->prefetch = prefetch ? 1 : 0;
    return r;
}

GroupRequest* TextureLoadManager::NewGroupRequest(int group, bool prefetch)
{
    auto* r = new GroupRequest;
    r->id = NextId(m_nextGroupId);
    r->group = group;
    r->prefetch = prefetch ? 1 : 0;
    return r;
}

PageRequest* TextureLoadManager::FindPageRequest(int id)
{
    ScopedLock lock(m_lock);
    for (PageRequest* r = m_pages.head; r; r = r->next)
        if (r->id == id)
            return r;
    return nullptr;
}

// With prefetch set, only a prefetching request matches; otherwise any request for the page does.
PageRequest* TextureLoadManager::FindPageRequestFor(int page, bool prefetch)
{
    ScopedLock lock(m_lock);
    for (PageRequest* r = m_pages.head; r; r = r->next)
        if (r->page == page && (!prefetch || r->prefetch))
            return r;
    return nullptr;
}

int TextureLoadManager::FindGroupRequest(int group, bool prefetch)
{
    ScopedLock lock(m_lock);
    for (GroupRequest* r = m_groups.head; r; r = r->next)
        if (r->group == group && (!prefetch || r->prefetch))
            return r->id;
    return -1;
}

// Only sets marks. With alsoGroups, requests for the page's group are marked too, but only if a
// request for the page itself is in the list.
void TextureLoadManager::CancelPageRequests(int page, bool alsoGroups)
{
    ScopedLock lock(m_lock);
    for (PageRequest* r = m_pages.head; r; r = r->next)
    {
        if (r->page != page)
            continue;
        r->cancelled = 1;
        const TexturePage* slot = Texture_GetSlot(r->page);
        if (alsoGroups && slot)
            for (GroupRequest* g = m_groups.head; g; g = g->next)
                if (g->group == slot->group)
                    g->cancelled = 1;
    }
}

void TextureLoadManager::CancelGroupRequests(int group, bool alsoPages)
{
    ScopedLock lock(m_lock);
    for (GroupRequest* g = m_groups.head; g; g = g->next)
        if (g->group == group)
            g->cancelled = 1;
    const TextureGroup* g = TextureGroup_Get(group);
    if (!alsoPages || !g)
        return;
    for (PageRequest* r = m_pages.head; r; r = r->next)
        for (int p = 0; p < g->pageCount; ++p)
            if (r->page == g->pages[p])
                r->cancelled = 1;
}

void TextureLoadManager::StartRead(PageRequest& r, bool queue)
{
    const char* name = r.fileName.c_str();
    int32_t size = 0;
    uint8_t* data = nullptr;
    // A file in the save area takes precedence over the program's own and is read on this thread,
    // even for a queued request.
    if (LoadSave_SaveFileExists(name))
        data = LoadSave_ReadSaveFile(name, &size);
    else if (queue)
    {
        auto* job = new FileReadJob{r.fileName, r.id};
        // Set before the job is queued, since the worker's delivery writes the next state and must
        // not be overwritten.
        r.state = PAGE_WAIT_READ;
        if (!g_pJobManager || g_pJobManager->AddJob(ReadFileJob, 0, job, -1, nullptr, 0) == -1)
        {
            // The job was not queued, so ReadFileJob will not run to delete it.
            delete job;
            r.state = PAGE_LOAD_FAILED;
        }
        return;
    }
    else
        data = LoadSave_ReadBundleFile(name, &size);
    if (!data)
    {
        r.state = PAGE_LOAD_FAILED;
        return;
    }
    r.data = data;
    r.length = static_cast<uint32_t>(size);
    // Only a queued prefetch is decoded on a worker. The others make the texture directly from the
    // file data, and a prefetch run at once prepares it in PAGE_FETCH.
    r.state = queue && r.prefetch ? PAGE_DECODE : PAGE_CREATE;
}

void TextureLoadManager::StartDecode(PageRequest& r)
{
    const ImageDecodeStarter decode = ImageDecode_StarterFor(r.data, r.length, &r.decoderKind);
    // Set first, because the decode's callback writes the state that follows.
    r.state = PAGE_WAIT_DECODE;
    void* user = reinterpret_cast<void*>(static_cast<intptr_t>(r.id));
    // Without a decoder, or when the decode does not start, the request falls back to making the
    // texture from the file data alone.
    if (!decode || !decode(r.data, r.length, OnDecoded, user, -1, true))
        r.state = PAGE_CREATE;
}

// States 5 and 6: the page takes a texture made from the file data, which
// the texture then owns. False when the data does not make a texture.
bool TextureLoadManager::StoreTexture(PageRequest& r)
{
    g_pDebugConsole->Output("Loaded texture - %s - %d(%08x)\n", r.fileName.c_str(), static_cast<int>(r.length),
                            r.length);
    TextureRecord* texture = Graphics::CreateTextureFromImage(r.data, r.length, nullptr, true);
    TexturePage* slot = Texture_GetSlot(r.page);
    if (!texture)
    {
        FreeBlock(r.data);
        return false;
    }
    // The texture owns the data from here on, so the request must not free it.
    r.data = nullptr;
    TexturePage_SetTexture(*slot, r.page, texture);
    slot->loadError = 0;
    return true;
}

void TextureLoadManager::StepPage(PageRequest& r, bool queue)
{
    TexturePage* slot = Texture_GetSlot(r.page);
    const int32_t state = r.state;
    // Every state that takes the page on checks first whether it is still
    // wanted and still needs loading.
    if (state == PAGE_READ || state == PAGE_DECODE || state == PAGE_CREATE || state == PAGE_UPLOAD)
    {
        // Waiting states are not tested here, so a cancelled request keeps its file data until the
        // running decode has reported.
        if (r.cancelled || !slot || HasOwnTexture(slot))
        {
            FreeBlock(r.data);
            FreeBlock(r.pixels);
            // Cancelling comes before a missing slot. If another request has made the texture
            // meanwhile, the reading is skipped, and a prefetch goes on only to prepare that
            // texture.
            r.state = r.cancelled ? PAGE_CANCELLED : !slot ? PAGE_NO_SLOT : r.prefetch ? PAGE_FETCH : PAGE_LOADED;
            return;
        }
        // PAGE_READ is left out because its data has yet to be read.
        if (state != PAGE_READ && !r.data)
        {
            r.state = PAGE_LOAD_FAILED;
            return;
        }
    }
    switch (state)
    {
    case PAGE_START:
        r.state = slot ? PAGE_READ : PAGE_NO_SLOT;
        break;
    case PAGE_READ:
        r.fileName = PageFileName(*slot);
        StartRead(r, queue);
        break;
    case PAGE_DECODE:
        StartDecode(r);
        break;
    case PAGE_CREATE:
        r.state = !StoreTexture(r) ? PAGE_LOAD_FAILED : r.prefetch ? PAGE_FETCH : PAGE_LOADED;
        break;
    // The texture is still made from the file data; the decoded pixels then prepare it, so
    // PAGE_FETCH is not needed. The pixels are freed whether or not this succeeds.
    case PAGE_UPLOAD:
        if (!StoreTexture(r))
            r.state = PAGE_LOAD_FAILED;
        else
        {
            if (r.pixels)
                Graphics::PrepareTextureWithData(slot->texture, r.pixels, r.width, r.height);
            r.state = PAGE_LOADED;
        }
        FreeBlock(r.pixels);
        break;
    case PAGE_FETCH:
        // Cancelling at this point skips only the preparation; a texture already made stays with
        // the page.
        if (!r.cancelled && HasOwnTexture(slot))
            Graphics::PrepareTexture(slot->texture);
        r.state = r.cancelled ? PAGE_CANCELLED : PAGE_LOADED;
        break;
    case PAGE_LOADED:
    case PAGE_CANCELLED:
        Texture_UpdateGroupStatus(r.page);
        // A cancelled request also reports true as long as its page exists, so the result does not
        // prove that a texture is there.
        r.result = slot != nullptr;
        r.state = PAGE_DONE;
        break;
    case PAGE_LOAD_FAILED:
        // Set here, on the main thread, for the failures workers report too.
        if (slot)
            slot->loadError = -1;
        [[fallthrough]];
    case PAGE_NO_SLOT:
    case PAGE_DECODE_FAILED:
        Texture_UpdateGroupStatus(r.page);
        r.result = false;
        r.state = PAGE_DONE;
        break;
    default: // waiting for a worker, or done
        break;
    }
}

bool TextureLoadManager::ProcessPageRequest(PageRequest* r, bool queue)
{
    if (queue)
    {
        if (r->state == PAGE_START)
        {
            // The first step only checks the slot and starts no worker, so the request is in the
            // list before a result for it can arrive.
            StepPage(*r, true);
            ScopedLock lock(m_lock);
            m_pages.Append(r);
            return false;
        }
        StepPage(*r, true);
        return r->result;
    }
    // With queue false, StartRead reads on this thread and skips the decode, so no waiting state
    // comes up and the loop ends.
    while (r->state != PAGE_DONE)
        StepPage(*r, false);
    return r->result;
}

void TextureLoadManager::StepGroup(GroupRequest& r, bool queue)
{
    const TextureGroup* g = TextureGroup_Get(r.group);
    switch (r.state)
    {
    case GROUP_START:
        if (!g)
        {
            r.state = GROUP_INVALID;
            break;
        }
        for (int p = 0; p < g->pageCount; ++p)
            if (g->pages[p] >= 0 && g->pages[p] < g_NumTexturePages)
            {
                // Pages that already have their texture get a request too; StepPage sends it past
                // the read. A queued request passes to the list, one run at once is deleted here.
                PageRequest* page = NewPageRequest(g->pages[p], r.prefetch);
                ProcessPageRequest(page, queue);
                if (!queue)
                    delete page;
            }
        r.state = GROUP_WAIT;
        break;
    case GROUP_WAIT:
        // The order decides the outcome: a cancelled group ends as cancelled even if a page
        // failed, and a failure counts before loaded. A prefetch also waits for the fetched flag.
        if (r.cancelled)
            r.state = GROUP_CANCELLED;
        else if (!g)
            r.state = GROUP_INVALID;
        else if (g->failed)
            r.state = GROUP_FAILED;
        else if (g->loaded && (!r.prefetch || g->fetched))
            r.state = GROUP_LOADED;
        break;
    case GROUP_LOADED:
    case GROUP_CANCELLED:
        r.result = true;
        r.state = GROUP_DONE;
        break;
    case GROUP_INVALID:
    case GROUP_FAILED:
        r.result = false;
        r.state = GROUP_DONE;
        break;
    default:
        break;
    }
}

bool TextureLoadManager::ProcessGroupRequest(GroupRequest* r, bool queue)
{
    if (queue)
    {
        const bool start = r->state == GROUP_START;
        StepGroup(*r, true);
        if (start)
        {
            ScopedLock lock(m_lock);
            m_groups.Append(r);
            return false;
        }
        return r->result;
    }
    // Run at once, every page request has ended before the group's state is
    // tested; a group that neither loads nor fails cannot wait for more.
    StepGroup(*r, false);
    // A group that loads goes from start to wait, then to loaded, and the last step ends it. An
    // invalid one skips both tests and needs only that last step.
    if (r->state == GROUP_WAIT)
        StepGroup(*r, false);
    if (r->state == GROUP_WAIT)
        r->state = GROUP_FAILED;
    StepGroup(*r, false);
    return r->result;
}

void TextureLoadManager::Update()
{
    // Held for the whole pass, so workers deliver before or after it but not between steps.
    ScopedLock lock(m_lock);
    // Pages go before groups, so a group sees the flags its pages have just refreshed in the same
    // pass.
    m_pages.StepAll([this](PageRequest& r) { StepPage(r, true); }, PAGE_DONE);
    m_spriteJobs.StepAll([this](SpriteLoadJob& job) { StepSpriteJob(job); }, SPRITEJOB_DONE);
    m_groups.StepAll([this](GroupRequest& r) { StepGroup(r, true); }, GROUP_DONE);
}

bool TextureLoadManager::LoadGroup(int group, bool prefetch, bool queue)
{
    const TextureGroup* g = TextureGroup_Get(group);
    if (!g)
    {
        g_pDebugConsole->Output("TextureLoadManager::LoadGroup(): Texture group with index %d not found\n", group);
        return false;
    }
    // A group that is already loaded, or has any request pending, also returns false; the result
    // tells whether this call loaded it. A queued load returns false as well.
    if ((g->loaded && (!prefetch || g->fetched)) || FindGroupRequest(group, false) != -1)
        return false;
    GroupRequest* r = NewGroupRequest(group, prefetch);
    ProcessGroupRequest(r, queue);
    if (queue)
        return false;
    delete r;
    return g->loaded && (!prefetch || g->fetched);
}

bool TextureLoadManager::UnloadGroup(int group)
{
    const TextureGroup* g = TextureGroup_Get(group);
    if (!g)
    {
        g_pDebugConsole->Output("TextureLoadManager::UnloadGroup(): Texture group with index %d not found\n", group);
        return false;
    }
    if (g->loadType == 0)
    {
        g_pDebugConsole->Output("TextureLoadManager::UnloadGroup(): Texture group %s is in WAD and can't be unloaded\n",
                                g->name ? g->name : "");
        return false;
    }
    // Requests are marked first, so that loads still under way do not make the textures again
    // after they are freed.
    CancelGroupRequests(group, true);
    // Drawing that is still batched may use these textures, so it is sent off before they go.
    Graphics::Flush();
    for (int p = 0; p < g->pageCount; ++p)
        if (Texture_GetSlot(g->pages[p]))
            Texture_Free(g->pages[p]);
    TextureGroup_RefreshStatus(group);
    return true;
}

bool Texture_EnsureLoaded(int page, bool anyway, bool force, bool synchronous, bool wholeGroup)
{
    const TexturePage* slot = Texture_GetSlot(page);
    TextureLoadManager* manager = g_pTextureLoadManager;
    if (!slot)
        return false;
    const bool ready = HasOwnTexture(slot);
    // What the caller gets when nothing can be finished now: true if the page is usable already or
    // if anyway asks for it regardless.
    const bool result = anyway || ready;
    if (!manager || !(force || slot->internalGroup || manager->automaticLoading))
        return result;
    const bool queue = manager->asynchronous && !synchronous;
    const TextureGroup* group = TextureGroup_Get(slot->group);
    if (wholeGroup && group && group->loadType == 1)
    {
        if (group->loaded)
            return true;
        // A prefetch of the group is already under way, so no second one is started.
        if (manager->FindGroupRequest(slot->group, true) != -1)
            return result;
        GroupRequest* r = manager->NewGroupRequest(slot->group, true);
        manager->ProcessGroupRequest(r, queue);
        if (!queue)
            delete r;
        // The texture is looked at again, because a load run at once may have just supplied it;
        // ready is out of date here.
        return anyway || HasOwnTexture(slot);
    }
    if (ready)
        return true;
    // Only a prefetching request counts. One that merely loads would leave the texture unprepared,
    // so a new request is made beside it.
    if (manager->FindPageRequestFor(page, true))
        return result;
    PageRequest* r = manager->NewPageRequest(page, true);
    manager->ProcessPageRequest(r, queue);
    if (!queue)
        delete r;
    return anyway || HasOwnTexture(slot);
}

namespace
{
// Hands a worker's result to the request with this id, or frees it when no
// such request is left.
template <typename Store>
void Deliver(int32_t id, uint8_t* block, Store store)
{
    // Keeps the request from being removed between the search and the store. FindPageRequest takes
    // the same lock again, so the mutex must allow nested locking on one thread.
    ScopedLock lock(g_pTextureLoadManager->Lock());
    if (PageRequest* r = g_pTextureLoadManager->FindPageRequest(id))
        store(*r);
    else
        MemoryManager::Free(block);
}
} // namespace

void TextureLoadManager_OnPageFileRead(uint8_t* data, uint32_t length, int32_t id)
{
    Deliver(id, data, [&](PageRequest& r) {
        r.data = data;
        r.length = length;
        // Picks the same next state as StartRead does for data it reads itself, except that a
        // failed read arrives here as null.
        r.state = !data ? PAGE_LOAD_FAILED : r.prefetch ? PAGE_DECODE : PAGE_CREATE;
    });
}

void TextureLoadManager_OnPageDecoded(uint8_t* pixels, int width, int height, int32_t id)
{
    // The file data stays in the request beside the pixels, because PAGE_UPLOAD needs both. Null
    // pixels end the request as a failed decode.
    Deliver(id, pixels, [&](PageRequest& r) {
        r.pixels = pixels;
        r.width = width;
        r.height = height;
        r.state = pixels ? PAGE_UPLOAD : PAGE_DECODE_FAILED;
    });
}

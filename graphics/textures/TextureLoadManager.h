// The texture load manager brings pages into memory and onto the GPU when
// they are needed, loads and unloads whole texture groups and runs the
// sprite-load jobs. Each request
// is a small state machine, run to its end at once or advanced one state per
// frame by Update; file reads and decodes run on job workers, which only
// store their results and the next state.
#pragma once

#include "base/threads/Mutex.h"
#include "graphics/textures/SpriteLoadJob.h"

#include <atomic>
#include <cstdint>
#include <string>


struct PageRequest
{
    ~PageRequest(); // frees the data and pixels it still holds

    int32_t id;
    int32_t page;
    uint8_t prefetch; // also make the page resident on the GPU
    std::string fileName;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    int32_t decoderKind = -1; // 1 PNG, 2 packed page, 3 GIF, 4 JPEG
    std::atomic<int32_t> state{0};
    std::atomic<uint8_t> cancelled{0};
    bool result = false;
    PageRequest* next = nullptr;
    PageRequest* prev = nullptr;
};

struct GroupRequest
{
    int32_t id;
    int32_t group;
    uint8_t prefetch;
    std::atomic<int32_t> state{0};
    std::atomic<uint8_t> cancelled{0};
    bool result = false;
    GroupRequest* next = nullptr;
    GroupRequest* prev = nullptr;
};

// A doubly linked list of requests, oldest first.
template <typename T>
struct RequestList
{
    T* head = nullptr;
    T* tail = nullptr;
    int32_t count = 0;

    void Append(T* r)
    {
        r->prev = tail;
        r->next = nullptr;
        (tail ? tail->next : head) = r;
        tail = r;
        ++count;
    }
    void Unlink(T* r)
    {
        (r->prev ? r->prev->next : head) = r->next;
        (r->next ? r->next->prev : tail) = r->prev;
        --count;
    }
    // Advances every request by one state, oldest first, and drops those
    // that reach `doneState`.
    template <typename Step>
    void StepAll(Step step, int32_t doneState)
    {
        for (T* r = head; r;)
        {
            T* next = r->next;
            step(*r);
            if (r->state == doneState)
            {
                Unlink(r);
                delete r;
            }
            r = next;
        }
    }
    void Clear()
    {
        while (head)
        {
            T* r = head;
            Unlink(r);
            delete r;
        }
    }
};

class TextureLoadManager
{
public:
    ~TextureLoadManager();
    void Init();
    void Update();
    bool LoadGroup(int group, bool prefetch, bool queue);
    bool UnloadGroup(int group);
    bool ProcessPageRequest(PageRequest* request, bool queue);
    bool ProcessGroupRequest(GroupRequest* request, bool queue);
    PageRequest* FindPageRequest(int id);
    // The first pending request for the page (prefetch ones only when asked).
    PageRequest* FindPageRequestFor(int page, bool prefetch);
    int FindGroupRequest(int group, bool prefetch);
    void CancelPageRequests(int page, bool alsoGroups);
    void CancelGroupRequests(int group, bool alsoPages);
    // Queued: a job in state 0 joins the list, later calls advance it one
    // state. At once: runs it until it ends (it stays the caller's) or waits
    // for workers (it joins the list for Update to take on). True when the
    // event was posted.
    bool ProcessSpriteJob(SpriteLoadJob* job, bool queue);
    SpriteLoadJob* FindSpriteJob(int id);
    void CancelSpriteJobs(int sprite);
    int32_t PendingSpriteJobs() const { return m_spriteJobs.count; }
    PageRequest* NewPageRequest(int page, bool prefetch);
    GroupRequest* NewGroupRequest(int group, bool prefetch);
    int32_t PendingPageRequests() const { return m_pages.count; }
    int32_t PendingGroupRequests() const { return m_groups.count; }
    Mutex* Lock() const { return m_lock; }

    bool automaticLoading = true;
    bool debug = false;
    bool asynchronous = true;
    // Sprite whose first frame stands in for pages that are not ready; -1 none.
    int32_t fallbackSprite = -1;

private:
    void StepPage(PageRequest& r, bool queue);
    void StepGroup(GroupRequest& r, bool queue);
    void StartRead(PageRequest& r, bool queue);
    void StartDecode(PageRequest& r);
    bool StoreTexture(PageRequest& r);
    bool StepSpriteJob(SpriteLoadJob& job);
    void ReadJobFiles(SpriteLoadJob& job);
    void DecodeJobFiles(SpriteLoadJob& job);

    RequestList<PageRequest> m_pages;
    RequestList<GroupRequest> m_groups;
    RequestList<SpriteLoadJob> m_spriteJobs;
    int32_t m_nextPageId = 0;
    int32_t m_nextGroupId = 0;
    Mutex* m_lock = nullptr;
    bool m_initialised = false;
};

// Null until the start-up sequence creates it.
extern TextureLoadManager* g_pTextureLoadManager;

// Runs `use` on the sprite-load job with this id under the manager's lock;
// false when the job is gone (the caller frees what it was handing over).
template <typename Use>
bool SpriteLoadJob_With(int32_t id, Use use)
{
    TextureLoadManager* manager = g_pTextureLoadManager;
    if (!manager)
        return false;
    ScopedLock lock(manager->Lock());
    SpriteLoadJob* job = manager->FindSpriteJob(id);
    if (job)
        use(*job);
    return job != nullptr;
}

// Whether the page can be drawn now (always true with `anyway`); starts its
// load when it is not and loading is allowed.
bool Texture_EnsureLoaded(int page, bool anyway, bool force, bool synchronous, bool wholeGroup);

// Worker callbacks: store the result for the request with this id.
void TextureLoadManager_OnPageFileRead(uint8_t* data, uint32_t length, int32_t id);
void TextureLoadManager_OnPageDecoded(uint8_t* pixels, int width, int height, int32_t id);

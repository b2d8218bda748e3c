/*
 * Keeps the pending request records in a singly linked list with head and tail pointers, both
 * guarded by one mutex. A record links itself at the end of its constructor, but its destructor
 * does not unlink it, so a listed record has to be unlinked before it is deleted, as
 * HttpRequestList_Remove does. Where both locks are needed, the HTTP mutex is taken before the
 * data-structure lock.
 */
#include "runtime/async/HttpRequestList.h"

#include "base/memory/CAllocation.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <cstring>
#include <string>

std::atomic<int32_t> g_RequestCounter{0};

namespace
{
HTTP_REQ_CONTEXT* s_pHead = nullptr;
// The last record: a flood of posted events appends in constant time.
HTTP_REQ_CONTEXT* s_pTail = nullptr;

// The caller holds the HTTP mutex. Head and tail are either both null or both set, so the append
// path may follow the tail once the head is known to exist.
void Link(HTTP_REQ_CONTEXT* record, bool append)
{
    if (!append || s_pHead == nullptr)
    {
        record->next = s_pHead;
        s_pHead = record;
        // An insertion at the head moves the tail only when the list was empty.
        if (s_pTail == nullptr)
            s_pTail = record;
        return;
    }
    s_pTail->next = record;
    record->next = nullptr;
    s_pTail = record;
}
} // namespace

Mutex* HttpMutex()
{
    static Mutex* s_mutex = Mutex_CreateOnCHeap("HttpMutex");
    return s_mutex;
}

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* requestUrl, int32_t receiveSize, HttpProcessCallback processCallback,
                                   HttpCleanupCallback cleanupCallback, void* data, bool append)
    : userData(data)
    , process(processCallback)
    , cleanup(cleanupCallback)
    , id(0)
    , resultMap(-1)
    , bufferSize(receiveSize)
{
    ScopedLock lock(HttpMutex());
    if (receiveSize > 0)
    {
        buffer = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(receiveSize), __FILE__, __LINE__, false));
        std::memset(buffer, 0xFF, static_cast<size_t>(receiveSize));
    }
    url = MemoryManager_StrDup(requestUrl);
    id = g_RequestCounter.fetch_add(1);
    resultMap = DsMap_CreateIndex(DS_MAP_DEFAULT_BUCKETS);
    // Linking comes last, so that a walker of the list finds this record's base fields filled in.
    Link(this, append);
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    ScopedLock lock(HttpMutex());
    MemoryManager::Free(buffer);
    MemoryManager::Free(url);
    DsLock dsLock;
    g_DsMaps.Destroy(resultMap);
}

HTTP_REQ_CONTEXT* HttpRequestList_Head()
{
    return s_pHead;
}

bool HttpRequestList_Unlink(HTTP_REQ_CONTEXT* record)
{
    ScopedLock lock(HttpMutex());
    HTTP_REQ_CONTEXT* previous = nullptr;
    // Walking the links rather than the records lets the head and later records be removed the
    // same way. The trailing pointer serves the tail: removing C from A, B, C makes B the tail,
    // and removing a sole record makes it null.
    for (HTTP_REQ_CONTEXT** link = &s_pHead; *link != nullptr; previous = *link, link = &(*link)->next)
    {
        if (*link == record)
        {
            if (s_pTail == record)
                s_pTail = previous;
            *link = record->next;
            record->next = nullptr;
            return true;
        }
    }
    return false;
}

void HttpRequestList_Remove(HTTP_REQ_CONTEXT* record)
{
    if (HttpRequestList_Unlink(record))
        delete record;
}

void HttpRequestList_Clear()
{
    ScopedLock lock(HttpMutex());
    HTTP_REQ_CONTEXT* record = s_pHead;
    // The list is detached first, so a record that a clean-up callback links goes to a new list
    // and is not touched by this loop.
    s_pHead = nullptr;
    s_pTail = nullptr;
    while (record != nullptr) {
        // Read before the clean-up and the deletion, after which the record is gone.
        HTTP_REQ_CONTEXT* next = record->next;
        if (record->cleanup != nullptr)
            record->cleanup(record, record->userData);
        delete record;
        record = next;
    }
}

void HTTP_REQ_CONTEXT::SetResponseHeaders(const char* text)
{
    DsLock dsLock;
    CDS_Map* map = DsMap_Get(resultMap);
    if (map == nullptr || text == nullptr)
        return;
    const char* line = text;
    while (*line != '\0')
    {
        const size_t length = std::strcspn(line, "\r\n");
        // The search is bounded by the line's length because the line has no terminator of its
        // own. In "Content-Type: text/html" the separator is at 12 of 23 characters, which leaves
        // 23 - 12 - 2 = 9 for the value.
        const char* separator = static_cast<const char*>(memmem(line, length, ": ", 2));
        if (separator != nullptr)
        {
            std::string name(line, static_cast<size_t>(separator - line));
            std::string value(separator + 2, static_cast<size_t>(line + length - separator - 2));
            map->AddNamed(name.c_str(), 0.0, value.c_str());
        }
        line += length;
        line += std::strspn(line, "\r\n");
    }
}

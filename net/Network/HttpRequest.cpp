/*
 * Keeps requests in a singly linked list guarded by one mutex: the constructor links a request and
 * gives it a map, and the destructor undoes both. The destructor holds the mutex while
 * HttpRequests_Unlink locks it again, so the mutex has to be re-entrant.
 */
#include "net/Network/HttpRequest.h"

#include "runtime/Code/VMString.h"
#include "runtime/Platform/Mutex.h"
#include "runtime/Support/Support_DsEventMaps.h"
#include "runtime/Support/Support_DsTables.h"

#include <atomic>

namespace
{
HTTP_REQ_CONTEXT* s_head = nullptr;
// Request ids come from one counter for every kind of request.
std::atomic<int32_t> s_nextId{0};
} // namespace

Mutex* HttpMutex()
{
    static Mutex* s_mutex = Mutex_CreateOnCHeap("HttpMutex");
    return s_mutex;
}


HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, HttpResultBuilder builder,
                                   HttpPostDispatch postDispatch, void* userData, bool append)
    : m_pURL(url != nullptr ? VM_StrDup(url) : nullptr)
    , m_id(s_nextId++)
    , m_dataSize(dataSize)
    , m_resultBuilder(builder)
    , m_postDispatch(postDispatch)
    , m_pUserData(userData)
{
    ScopedLock lock(HttpMutex());
    m_mapId = DsMap_CreateWithPairs(0);
    if (!append || s_head == nullptr)
    {
        m_pNext = s_head;
        s_head = this;
        return;
    }
    HTTP_REQ_CONTEXT* last = s_head;
    while (last->m_pNext != nullptr)
        last = last->m_pNext;
    last->m_pNext = this;
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    ScopedLock lock(HttpMutex());
    HttpRequests_Unlink(this);
    // The map may already have been destroyed elsewhere, so its index is looked up before it is
    // freed.
    if (DsMap_Get(m_mapId) != nullptr)
        DsMap_DestroyIndex(m_mapId);
    VM_Free(m_pURL);
}

HTTP_REQ_CONTEXT* HttpRequests_Head()
{
    return s_head;
}

void HttpRequests_Unlink(HTTP_REQ_CONTEXT* request)
{
    ScopedLock lock(HttpMutex());
    // Walking the links rather than the nodes lets the head and later requests be removed the same
    // way; a request not in the list changes nothing.
    for (HTTP_REQ_CONTEXT** link = &s_head; *link != nullptr; link = &(*link)->m_pNext)
    {
        if (*link == request)
        {
            *link = request->m_pNext;
            request->m_pNext = nullptr;
            return;
        }
    }
}

void HTTP_Poll() {}

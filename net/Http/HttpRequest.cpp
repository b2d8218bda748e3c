/*
 * Keeps asynchronous requests in one singly linked list that each constructor joins under the
 * mutex. The list head and the mutex are function-local statics, created on first use.
 */
#include "net/Http/HttpRequest.h"

#include "runtime/Platform/Mutex.h"

namespace
{
Mutex* HttpMutex()
{
    static Mutex* s_mutex = Mutex_CreateOnCHeap("HttpMutex");
    return s_mutex;
}

int32_t s_nextId = 0;
} // namespace

HTTP_REQ_CONTEXT*& Http_RequestList()
{
    static HTTP_REQ_CONTEXT* s_head = nullptr;
    return s_head;
}

void HttpMutex_Lock() { HttpMutex()->Lock(); }

void HttpMutex_Unlock() { HttpMutex()->Unlock(); }

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(HttpResultBuilder resultBuilder, HttpDispatchHook postDispatch, void* userData,
                                   bool append)
    : m_pResultBuilder(resultBuilder), m_pPostDispatch(postDispatch), m_pUserData(userData)
{
    HttpMutex_Lock();
    // Ids are taken under the same lock as the linking, so two threads cannot receive the same
    // one.
    m_id = s_nextId++;
    HTTP_REQ_CONTEXT*& head = Http_RequestList();
    // Appending to an empty list takes the front path, where the null head becomes the new
    // request's next pointer.
    if (append && head != nullptr)
    {
        HTTP_REQ_CONTEXT* last = head;
        while (last->m_pNext != nullptr)
            last = last->m_pNext;
        last->m_pNext = this;
    }
    else
    {
        m_pNext = head;
        head = this;
    }
    HttpMutex_Unlock();
}

#include "runner/Run/Run_DispatchHttp.h"

#include "net/Http/HttpRequest.h"
#include "runner/Run/Run_Dispatch.h"
#include "runtime/Support/Support_DsEventMaps.h"
#include "runtime/Support/Support_DsTables.h"

#include <memory>

namespace
{
// The request list's lock, released also when an event's script error
// unwinds the dispatch.
struct HttpLock
{
    HttpLock() { HttpMutex_Lock(); }
    ~HttpLock() { HttpMutex_Unlock(); }
    HttpLock(const HttpLock&) = delete;
    HttpLock& operator=(const HttpLock&) = delete;
};

// Runs the finished request's result builder, fires its event with the map
// the builder filled, then forgets the map and the request.
void Finish(HTTP_REQ_CONTEXT* finished)
{
    std::unique_ptr<HTTP_REQ_CONTEXT> request(finished);
    if (request->m_pResultBuilder != nullptr)
    {
        int32_t mapId = -1;
        const int32_t subtype = request->m_pResultBuilder(request.get(), request->m_pUserData, &mapId);
        g_AsyncMapId = mapId;
        struct MapRelease
        {
            ~MapRelease()
            {
                if (g_AsyncMapId >= 0)
                    DsMap_DestroyIndex(g_AsyncMapId);
                g_AsyncMapId = -1;
            }
        } release;
        if (subtype >= 60)
            Event_DispatchAsync(subtype);
    }
    if (request->m_pPostDispatch != nullptr)
        request->m_pPostDispatch(request.get());
}
} // namespace

void Event_DispatchHttp()
{
    HttpLock httpLock;
    DsLock dsLock;
    HTTP_REQ_CONTEXT** link = &Http_RequestList();
    while (HTTP_REQ_CONTEXT* request = *link)
    {
        if (request->m_news && request->m_pPreDispatch != nullptr)
            request->m_pPreDispatch(request);
        if (request->m_news && request->m_state == HTTP_STATE_FINISHED)
        {
            *link = request->m_pNext;
            Finish(request);
            continue;
        }
        link = &request->m_pNext;
    }
}

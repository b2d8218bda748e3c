/*
 * Delivers news of HTTP requests to the game as asynchronous events. After a poll, the request
 * list is walked once: loading requests report their progress and stay, finished ones are
 * unlinked, reported and deleted. Each event gets its data in a map whose index is in a shared
 * global only while the event is dispatched.
 */
#include "runner/Run/Run_Dispatch.h"

#include "net/Network/HttpRequest.h"
#include "runtime/Platform/Mutex.h"
#include "runtime/Support/Support_DsEventMaps.h"
#include "runtime/Support/Support_DsTables.h"

namespace
{
constexpr int32_t kAsyncHttp = 62;
constexpr int32_t kFirstAsyncSubtype = 60;

// Fires the asynchronous event with the map as async_load, then deletes
// the map.
void DispatchMap(int32_t subtype, int32_t mapId)
{
    g_AsyncMapId = mapId;
    Event_DispatchAsync(subtype);
    // The map is looked up again because it may already be gone after the event; only one that
    // still exists is destroyed.
    if (mapId >= 0 && DsMap_Get(mapId) != nullptr)
        DsMap_DestroyIndex(mapId);
    g_AsyncMapId = -1;
}

// A request still loading: its progress, without leaving the list.
void DispatchProgress(HTTP_REQ_CONTEXT* request)
{
    if (request->m_resultBuilder == nullptr)
        return;
    // Each pair is a key, a number and a text; a null text leaves the number as the value, while
    // "url" passes its text.
    const int32_t map = DsMap_CreateWithPairs(5, "id", static_cast<double>(request->m_id), nullptr, "status", 1.0,
                                              nullptr, "url", 0.0, request->m_pURL, "contentLength",
                                              static_cast<double>(request->m_contentLength), nullptr,
                                              "sizeDownloaded", static_cast<double>(request->m_received), nullptr);
    DispatchMap(kAsyncHttp, map);
}

// A finished request leaves the list, fires what its builder asks for and
// is deleted.
void DispatchFinished(HTTP_REQ_CONTEXT* request)
{
    // Unlinked first, so the list never holds a request that is about to be deleted.
    HttpRequests_Unlink(request);
    if (request->m_resultBuilder != nullptr)
    {
        // Stays -1 if the builder makes no map, and then there is nothing to destroy.
        int32_t map = -1;
        const int32_t subtype = request->m_resultBuilder(request, request->m_pUserData, &map);
        // A subtype below 60 fires no event, but its map still has to be destroyed.
        if (subtype >= kFirstAsyncSubtype)
            DispatchMap(subtype, map);
        else if (map >= 0 && DsMap_Get(map) != nullptr)
            DsMap_DestroyIndex(map);
    }
    if (request->m_postDispatch != nullptr)
        request->m_postDispatch(request);
    delete request;
}
} // namespace

void Event_DispatchHttp()
{
    HTTP_Poll();
    // Both locks are held until the function returns, so the callbacks and event dispatches below
    // run under them.
    ScopedLock http(HttpMutex());
    DsLock maps;
    HTTP_REQ_CONTEXT* next = nullptr;
    for (HTTP_REQ_CONTEXT* request = HttpRequests_Head(); request != nullptr; request = next)
    {
        // Read before the dispatch, because a finished request is deleted there and its link is
        // gone.
        next = request->m_pNext;
        if (!request->m_news)
            continue;
        if (request->m_preDispatch != nullptr)
            request->m_preDispatch(request);
        if (request->m_state == HTTP_STATE_PROGRESS)
            DispatchProgress(request);
        else if (request->m_state == HTTP_STATE_FINISHED)
            DispatchFinished(request);
    }
}

// The runner's asynchronous request list: requests made on any thread and
// finished on the main thread's per-frame dispatch, which fires their
// asynchronous events. "HttpMutex" guards the list.
#pragma once

#include <cstdint>

class HTTP_REQ_CONTEXT;

// Fills a map for the finished request, stores its index through mapId and
// returns the asynchronous event subtype to fire (below 60: none).
using HttpResultBuilder = int32_t (*)(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
using HttpDispatchHook = void (*)(HTTP_REQ_CONTEXT* request);

enum HttpRequestState : int32_t
{
    HTTP_STATE_WAITING = 1,
    HTTP_STATE_FINISHED = 7,
};

class HTTP_REQ_CONTEXT
{
public:
    // Links the request at the front of the list (the end with append), news
    // flag set, state 1, with the next request id.
    HTTP_REQ_CONTEXT(HttpResultBuilder resultBuilder, HttpDispatchHook postDispatch, void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT() = default;
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* m_pNext = nullptr;
    bool m_news = true;
    int32_t m_state = HTTP_STATE_WAITING;
    int32_t m_id = 0;
    HttpResultBuilder m_pResultBuilder;
    HttpDispatchHook m_pPreDispatch = nullptr;
    HttpDispatchHook m_pPostDispatch;
    void* m_pUserData;
};

// The first request of the list; walk it under HttpMutex.
HTTP_REQ_CONTEXT*& Http_RequestList();
void HttpMutex_Lock();
void HttpMutex_Unlock();

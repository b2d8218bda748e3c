// The runner's asynchronous request list: HTTP requests and the buffer
// saves and loads that finish like them. Workers and callbacks fill a
// request's fields under "HttpMutex"; the step's HTTP stage delivers the
// results on the main thread as asynchronous events.
#pragma once

#include <cstdint>

class HTTP_REQ_CONTEXT;
class Mutex;

// Called by the HTTP stage while the request's news flag is set.
using HttpPreDispatch = void (*)(HTTP_REQ_CONTEXT* request);
// Called once the request finished: stores the index of the map it filled
// (or -1) through mapId and returns the asynchronous event subtype to fire
// (below 60: none).
using HttpResultBuilder = int32_t (*)(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
// Called after a finished request's event.
using HttpPostDispatch = void (*)(HTTP_REQ_CONTEXT* request);

constexpr int32_t HTTP_STATE_STARTED = 1;
constexpr int32_t HTTP_STATE_PROGRESS = 3;
constexpr int32_t HTTP_STATE_FINISHED = 7;

class HTTP_REQ_CONTEXT
{
public:
    // Links the request into the list (at the front, or at the end with
    // append) with the next request id, state 1, its news flag set and a new
    // map of its own.
    HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, HttpResultBuilder builder, HttpPostDispatch postDispatch,
                     void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* m_pNext = nullptr;
    char* m_pURL = nullptr;
    int32_t m_id = 0;
    int32_t m_state = HTTP_STATE_STARTED;
    bool m_news = true;
    int32_t m_mapId = -1;
    int32_t m_dataSize = 0;
    int32_t m_contentLength = 0;
    int32_t m_received = 0;
    HttpPreDispatch m_preDispatch = nullptr;
    HttpResultBuilder m_resultBuilder = nullptr;
    HttpPostDispatch m_postDispatch = nullptr;
    void* m_pUserData = nullptr;
};

// "HttpMutex", created on first use.
Mutex* HttpMutex();

// The first request of the list; read and walked under HttpMutex.
HTTP_REQ_CONTEXT* HttpRequests_Head();
// Takes the request out of the list (under HttpMutex).
void HttpRequests_Unlink(HTTP_REQ_CONTEXT* request);
// Lets the HTTP client move its requests on; the client comes with the
// networking module and does nothing yet.
void HTTP_Poll();

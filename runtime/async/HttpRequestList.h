// The runner's list of pending asynchronous request records. HTTP requests
// and every other result that reaches game code asynchronously (posted event
// maps, dialogs) travel as records on this one list; the step's dispatcher
// completes the finished ones in list order. "HttpMutex" guards the list.
#pragma once

#include <atomic>
#include <cstdint>

class Mutex;
struct HTTP_REQ_CONTEXT;

// Completion: hands out the index of the map to deliver and returns the
// asynchronous event subtype (an event is raised only for 60 and above).
using HttpProcessCallback = int32_t (*)(HTTP_REQ_CONTEXT* record, void* userData, int32_t* mapIndex);
// Runs after the completion, before the record is deleted.
using HttpCleanupCallback = void (*)(HTTP_REQ_CONTEXT* record, void* userData);

// Record states.
constexpr int32_t HTTP_STATE_STARTED = 1;
constexpr int32_t HTTP_STATE_RECEIVING = 3;
constexpr int32_t HTTP_STATE_COMPLETE = 7;

struct HTTP_REQ_CONTEXT
{
    // Made under "HttpMutex" (and "DsMutex" for its header map): state 1,
    // active, the next request id, HTTP status 200, a receive buffer of
    // bufferSize bytes filled with 0xFF (none for 0). Linked at the tail with
    // append (at the head when the list is empty), else at the head.
    HTTP_REQ_CONTEXT(const char* url, int32_t bufferSize, HttpProcessCallback process, HttpCleanupCallback cleanup,
                     void* userData, bool append);
    // Under "HttpMutex": frees the buffer and the URL and destroys the header
    // map when it still exists. Does not unlink.
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    // Under "DsMutex": each "Name: value" line of the raw header text (lines
    // end at CR or LF) goes into the header map as a string; a name already
    // there keeps its first value; other lines (the status line) are skipped.
    void SetResponseHeaders(const char* text);

    HTTP_REQ_CONTEXT* next = nullptr;
    uint8_t* buffer = nullptr;
    void* userData;
    char* url = nullptr;
    HttpProcessCallback process;
    HttpCleanupCallback cleanup;
    uint8_t active = 1;
    // Written by workers while the dispatcher reads them.
    std::atomic<int32_t> status{HTTP_STATE_STARTED};
    int32_t id;
    int32_t httpStatus = 200;
    int32_t resultMap; // response headers
    int32_t bufferSize;
    std::atomic<int32_t> received{0};
    std::atomic<int32_t> contentLength{-1};
    // The dispatch pass that last reported this record's progress.
    uint32_t progressPass = 0;
};

// The runner-wide request id counter: each new record takes its value and
// increments it.
extern std::atomic<int32_t> g_RequestCounter;

// "HttpMutex": named, re-entrant, created on first use; hold it with
// ScopedLock.
Mutex* HttpMutex();

// The first record; read and walked under "HttpMutex".
HTTP_REQ_CONTEXT* HttpRequestList_Head();
// Unlinks the record, under "HttpMutex"; false when it is not in the list.
bool HttpRequestList_Unlink(HTTP_REQ_CONTEXT* record);
// Unlinks and deletes the record; nothing when it is not in the list.
void HttpRequestList_Remove(HTTP_REQ_CONTEXT* record);
// Empties the list without delivering anything: each record's clean-up runs
// and the record is deleted. For shutdown, after the request workers ended.
void HttpRequestList_Clear();

// Settles finished request workers before a dispatch (HttpWorkers.h).
void Http_ReapThreads();

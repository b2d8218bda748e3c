/*
 * Turns the three kinds of start call into request records and hands them to the workers. Each
 * call builds its record, passes it to Start and returns the id without waiting for the network;
 * the result comes later through the callbacks stored in the record.
 */
#include "net/http/Http_Starters.h"

#include "net/http/HttpRequest.h"
#include "net/http/HttpWorkers.h"

namespace
{
constexpr int32_t kReceiveBufferSize = 0x20000;

int32_t Start(HTTP_REQ_CONTEXT_CURL* record)
{
    // Read before the hand-off, after which a worker may already be using the record.
    const int32_t id = record->id;
    Http_StartOrQueue(record);
    return id;
}
} // namespace

int32_t Http_StartGet(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup, void* userData)
{
    return Start(new HTTP_REQ_CONTEXT_CURL(HttpMethodKind::Get, url, kReceiveBufferSize, process, cleanup, userData,
                                           nullptr, 0));
}

int32_t Http_StartPost(const char* url, const char* body, HttpProcessCallback process, HttpCleanupCallback cleanup,
                       void* userData)
{
    // Length -1 has the record measure the text itself, so a form body must hold no zero bytes.
    return Start(new HTTP_REQ_CONTEXT_CURL(HttpMethodKind::Post, url, kReceiveBufferSize, process, cleanup, userData,
                                           body, -1));
}

int32_t Http_StartRequest(const char* url, const char* method, const char* headers, const void* body,
                          int32_t bodyLength, bool noCookies, HttpProcessCallback process,
                          HttpCleanupCallback cleanup, void* userData)
{
    return Start(new HTTP_REQ_CONTEXT_FULL(url, kReceiveBufferSize, process, cleanup, userData, body, bodyLength,
                                           method, headers, noCookies));
}

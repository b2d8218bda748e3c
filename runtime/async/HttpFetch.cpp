/*
 * Passes each request to the transport in the current hook table, so callers need not know whether
 * a network layer is installed. The table's default entries all end in HttpFetch_FailAtOnce, which
 * queues a record that is already finished.
 */
#include "runtime/async/HttpFetch.h"

std::atomic<bool> Http_PendingFlag{false};

int32_t HttpFetch_FailAtOnce(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup,
                             void* userData)
{
    // New requests go to the list's head, with no receive buffer.
    auto* record = new HTTP_REQ_CONTEXT(url, 0, process, cleanup, userData, false);
    // Replaces the constructor's default of 200, and does so before the record is marked complete,
    // so whoever sees the complete state also sees status 0.
    record->httpStatus = 0;
    record->status.store(HTTP_STATE_COMPLETE);
    return record->id;
}

int32_t LoadSave_HttpGet(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup, void* userData)
{
    return HookTable<HttpFetch>::Current().get(url, process, cleanup, userData);
}

int32_t LoadSave_HttpPost(const char* url, const char* body, HttpProcessCallback process, HttpCleanupCallback cleanup,
                          void* userData)
{
    return HookTable<HttpFetch>::Current().post(url, body, process, cleanup, userData);
}

int32_t LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                             int32_t bodyLength, bool noCookies, HttpProcessCallback process,
                             HttpCleanupCallback cleanup, void* userData)
{
    return HookTable<HttpFetch>::Current().request(url, method, headers, body, bodyLength, noCookies, process, cleanup,
                                                   userData);
}

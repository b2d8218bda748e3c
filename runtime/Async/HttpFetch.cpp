/*
 * Sends HTTP requests through one replaceable table of functions. HttpFetch_Install copies a table
 * into s_fetch, and the three LoadSave calls pass their arguments on unchanged and return what the
 * table's function returns. HttpFetch_FailAtOnce bypasses the table: it makes a request that is
 * finished from the start, and returns its id.
 */
#include "runtime/Async/HttpFetch.h"

std::atomic<bool> Http_PendingFlag{false};

namespace
{
constinit HttpFetch s_fetch{};
} // namespace

int32_t HttpFetch_FailAtOnce(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup,
                             void* userData)
{
    // New requests go to the list's head, with no receive buffer.
    auto* record = new HTTP_REQ_CONTEXT(url, 0, process, cleanup, userData, false);
    record->httpStatus = 0;
    // Stored after httpStatus, so a thread that sees the complete state also sees status 0.
    record->status.store(HTTP_STATE_COMPLETE);
    return record->id;
}

void HttpFetch_Install(const HttpFetch& fetch) { s_fetch = fetch; }

const HttpFetch& HttpFetch_Installed() { return s_fetch; }

int32_t LoadSave_HttpGet(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup, void* userData)
{
    return s_fetch.get(url, process, cleanup, userData);
}

int32_t LoadSave_HttpPost(const char* url, const char* body, HttpProcessCallback process, HttpCleanupCallback cleanup,
                          void* userData)
{
    return s_fetch.post(url, body, process, cleanup, userData);
}

int32_t LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                             int32_t bodyLength, bool noCookies, HttpProcessCallback process,
                             HttpCleanupCallback cleanup, void* userData)
{
    return s_fetch.request(url, method, headers, body, bodyLength, noCookies, process, cleanup, userData);
}

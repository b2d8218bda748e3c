// Starting HTTP requests. The network layer installs its transport here
// (net/http/Http_Starters.h); until then every request fails at once: its
// record is completed with HTTP status 0 and nothing received, so the step's
// dispatcher still hands it to `process` and `cleanup`.
#pragma once

#include "base/support/HookTable.h"
#include "runtime/async/HttpRequestList.h"

#include <atomic>
#include <cstdint>

// Set by every starter of a request so that the step's HTTP pass looks for
// finished requests.
extern std::atomic<bool> Http_PendingFlag;

// A request completed at once as a failure; its id.
int32_t HttpFetch_FailAtOnce(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup,
                             void* userData);

// Installed by LayerHooks_Assets() (runner/layerhooks/LayerHooks_Assets.cpp).
struct HttpFetch
{
    int32_t (*get)(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup,
                   void* userData) = HttpFetch_FailAtOnce;
    int32_t (*post)(const char* url, const char* body, HttpProcessCallback process, HttpCleanupCallback cleanup,
                    void* userData) = [](const char* url, const char*, HttpProcessCallback process,
                                         HttpCleanupCallback cleanup, void* userData) {
        return HttpFetch_FailAtOnce(url, process, cleanup, userData);
    };
    int32_t (*request)(const char* url, const char* method, const char* headers, const void* body,
                       int32_t bodyLength, bool noCookies, HttpProcessCallback process, HttpCleanupCallback cleanup,
                       void* userData) = [](const char* url, const char*, const char*, const void*, int32_t, bool,
                                            HttpProcessCallback process, HttpCleanupCallback cleanup,
                                            void* userData) {
        return HttpFetch_FailAtOnce(url, process, cleanup, userData);
    };
};

// Each starter returns the new request's id. The receive buffer holds 128 KB
// (the network layer's records).
int32_t LoadSave_HttpGet(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup, void* userData);
// A POST of the text as a form body.
int32_t LoadSave_HttpPost(const char* url, const char* body, HttpProcessCallback process, HttpCleanupCallback cleanup,
                          void* userData);
// Any method, with "Name: value\r\n" header lines and a body of bodyLength
// bytes (a text of its own length when bodyLength is below 0, none when body
// is null); noCookies sends and keeps no cookies of the process.
int32_t LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                             int32_t bodyLength, bool noCookies, HttpProcessCallback process,
                             HttpCleanupCallback cleanup, void* userData);

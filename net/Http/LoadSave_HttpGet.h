// Starting HTTP requests. Each request is put on the pending list at its
// head with a 128 KB receive buffer and handed to a worker (HttpWorkers.h),
// or waits for one while eight run; once its worker has ended, the step's
// dispatcher completes it: `process` gets the request (HTTP status, received
// bytes, address, header map) and `cleanup` frees the user data.
#pragma once

#include "runtime/Async/HttpRequestList.h"

#include <atomic>
#include <cstdint>

// Set by every starter of a request so that the step's HTTP pass looks for
// finished requests.
extern std::atomic<bool> Http_PendingFlag;

// Each starter returns the new request's id.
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

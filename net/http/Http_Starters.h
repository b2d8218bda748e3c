// The transport behind LoadSave_HttpGet, LoadSave_HttpPost and
// LoadSave_HttpRequest (runtime/async/HttpFetch.h), installed there. Each
// request is put on the pending list at its head with a 128 KB receive buffer
// and handed to a worker (HttpWorkers.h), or waits for one while eight run;
// once its worker has ended, the step's dispatcher completes it: `process`
// gets the request (HTTP status, received bytes, address, header map) and
// `cleanup` frees the user data. Each returns the new request's id.
#pragma once

#include "runtime/async/HttpRequestList.h"

#include <cstdint>

int32_t Http_StartGet(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup, void* userData);
int32_t Http_StartPost(const char* url, const char* body, HttpProcessCallback process, HttpCleanupCallback cleanup,
                       void* userData);
int32_t Http_StartRequest(const char* url, const char* method, const char* headers, const void* body,
                          int32_t bodyLength, bool noCookies, HttpProcessCallback process,
                          HttpCleanupCallback cleanup, void* userData);

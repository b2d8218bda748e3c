// Starting GET requests. There are no request workers yet: a request is put
// on the pending list, as every started request is, and waits there until a
// worker receives its response and finishes it (status 7); the step's
// dispatcher then completes it as it completes any finished request.
#pragma once

#include "net/Http/HttpRequestList.h"

#include <atomic>

// Set by every starter of a request so that the step's HTTP pass looks for
// finished requests.
extern std::atomic<bool> Http_PendingFlag;

// Queues a GET of the address with a 128 KB receive buffer, at the head of
// the pending list. On completion `process` gets the request (HTTP status,
// received bytes, address) and `cleanup` frees the user data.
void LoadSave_HttpGet(const char* url, HttpProcessCallback process, HttpCleanupCallback cleanup, void* userData);

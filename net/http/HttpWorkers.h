// The request workers: one thread per running request, at most eight at a
// time, each running its transfer on its own libcurl easy handle. Requests
// that find eight running wait in the list (states 8, 9, 10) and start in
// the order they were made once the reaper sees a worker end.
#pragma once

#include "net/http/HttpRequest.h"

#include <atomic>

constexpr int32_t kHttpMaxWorkers = 8;

// Set by the HTTP builtins: from then on the reaper logs the error text of
// every failed request as "HttpError:%s\n".
extern std::atomic<bool> g_HttpUsed;

// False when eight workers run. Otherwise starts a worker for the record and
// returns true; a worker that cannot start finishes its record at once with
// HTTP status 0 and the error text, so its completion still reports it.
bool Http_StartThread(HTTP_REQ_CONTEXT_CURL* record);
// Starts the record now or leaves it waiting in its waiting state.
void Http_StartOrQueue(HTTP_REQ_CONTEXT_CURL* record);
// The number of workers that have not been reaped yet.
int32_t Http_RunningWorkers();
// At shutdown: asks every running transfer to stop and waits for its worker.
void Http_FreeAll();

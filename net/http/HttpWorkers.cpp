/*
 * Runs requests on a small set of threads and starts waiting ones as places fall free.
 * Http_StartOrQueue gives a record a worker or marks it as waiting; Http_ReapThreads then joins
 * finished workers, completes their records and fills the free places. The table and its count
 * have no lock, so these calls belong on one thread. Workers report back through their finished
 * flag, and s_stop reaches them through the transfer.
 */
#include "net/http/HttpWorkers.h"

#include "base/console/Console.h"
#include "base/threads/Mutex.h"
#include "net/http/HttpTransfer.h"

#include <system_error>
#include <thread>

std::atomic<bool> g_HttpUsed{false};

namespace
{
struct Worker
{
    std::thread thread;
    HTTP_REQ_CONTEXT_CURL* record = nullptr;
    std::atomic<bool> finished{false};
};

// Workers are made and reaped on the main thread only; a worker touches
// nothing of its entry but its finished flag.
Worker* s_workers[kHttpMaxWorkers] = {};
int32_t s_workerCount = 0;
std::atomic<bool> s_stop{false};

void RunWorker(Worker* worker)
{
    Http_RunTransfer(worker->record, s_stop);
    // Comes last: once it is set, the reaper may join this thread and delete the worker.
    worker->finished.store(true);
}

bool IsWaiting(int32_t status)
{
    return status == HTTP_STATE_WAIT_POST || status == HTTP_STATE_WAIT_GET || status == HTTP_STATE_WAIT_REQUEST;
}

int32_t WaitingStateOf(HttpMethodKind kind)
{
    switch (kind)
    {
    case HttpMethodKind::Get:
        return HTTP_STATE_WAIT_GET;
    case HttpMethodKind::Post:
        return HTTP_STATE_WAIT_POST;
    default:
        return HTTP_STATE_WAIT_REQUEST;
    }
}

// The request that has waited longest: new requests go to the list's head,
// so it is the last waiting one in list order.
HTTP_REQ_CONTEXT_CURL* OldestWaiting()
{
    ScopedLock lock(HttpMutex());
    HTTP_REQ_CONTEXT* oldest = nullptr;
    for (HTTP_REQ_CONTEXT* record = HttpRequestList_Head(); record != nullptr; record = record->next)
        if (IsWaiting(record->status.load()))
            oldest = record;
    // The cast holds as long as waiting states are given only to libcurl records, as
    // Http_StartOrQueue does.
    return static_cast<HTTP_REQ_CONTEXT_CURL*>(oldest);
}

void Finish(Worker* worker)
{
    // Joining first makes the worker's plain writes, such as the error text, visible here.
    // HTTP_STATE_COMPLETE is stored last, when the record is no longer in use by a worker.
    worker->thread.join();
    HTTP_REQ_CONTEXT_CURL* record = worker->record;
    if (record->errorText != nullptr && g_HttpUsed.load())
        g_pMainConsole->Output("HttpError:%s\n", record->errorText);
    record->status.store(HTTP_STATE_COMPLETE);
    delete worker;
}
} // namespace

bool Http_StartThread(HTTP_REQ_CONTEXT_CURL* record)
{
    if (s_workerCount >= kHttpMaxWorkers)
        return false;
    auto* worker = new Worker;
    worker->record = record;
    // Set before the thread exists, since the worker moves the status on itself and a later store
    // here could undo that.
    record->status.store(HTTP_STATE_STARTED);
    try
    {
        worker->thread = std::thread(RunWorker, worker);
    }
    catch (const std::system_error& error)
    {
        // The request still ends, as a failure the game hears of.
        g_pMainConsole->Output("Create Http Thread: %s\n", error.what());
        record->httpStatus = 0;
        record->SetError("Create Http Thread", error.what());
        record->status.store(HTTP_STATE_COMPLETE);
        delete worker;
        return true;
    }
    s_workers[s_workerCount++] = worker;
    return true;
}

void Http_StartOrQueue(HTTP_REQ_CONTEXT_CURL* record)
{
    if (!Http_StartThread(record))
        record->status.store(WaitingStateOf(record->methodKind));
}

void Http_ReapThreads()
{
    for (int32_t i = 0; i < s_workerCount;)
    {
        if (!s_workers[i]->finished.load())
        {
            ++i;
            continue;
        }
        Finish(s_workers[i]);
        // The last worker fills the gap and `i` stays put, so it is checked next: with three
        // workers and the first done, the third moves to index 0.
        s_workers[i] = s_workers[--s_workerCount];
        s_workers[s_workerCount] = nullptr;
    }
    while (s_workerCount < kHttpMaxWorkers)
    {
        HTTP_REQ_CONTEXT_CURL* waiting = OldestWaiting();
        if (waiting == nullptr)
            break;
        // Whether the thread starts or not, the record leaves its waiting state, so the loop
        // cannot pick it again.
        Http_StartThread(waiting);
    }
}

int32_t Http_RunningWorkers()
{
    return s_workerCount;
}

void Http_FreeAll()
{
    // Raised before the first join, so all transfers wind down together instead of one after
    // another.
    s_stop.store(true);
    for (int32_t i = 0; i < s_workerCount; ++i)
    {
        Finish(s_workers[i]);
        s_workers[i] = nullptr;
    }
    s_workerCount = 0;
    // Lowered again, or requests started later would be aborted at once.
    s_stop.store(false);
}

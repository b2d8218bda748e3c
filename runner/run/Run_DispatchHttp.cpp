/*
 * Delivers the results of HTTP requests to the game as asynchronous events. The walk looks at each
 * active record's status: a receiving one gets a progress event, a complete one is taken off the
 * list, turned into a map and a subtype by its own process callback, and deleted. Two scope guards
 * do the tidying, so it happens on early returns and errors too.
 */
#include "runner/run/Run_DispatchHttp.h"

#include "base/threads/Mutex.h"
#include "runner/run/Run_Dispatch.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/objects/Event.h"

namespace
{
constexpr int32_t kFirstDeliveredSubtype = 60;
uint32_t s_pass = 0;

// The asynchronous event of the subtype with the map as async_load; the map
// is destroyed afterwards, also when a handler's error unwinds.
class AsyncDelivery
{
public:
    explicit AsyncDelivery(int32_t map) : m_map(map) { g_AsyncMapId = map; }
    ~AsyncDelivery()
    {
        // The global id is cleared before the map goes, so it does not name a destroyed map.
        g_AsyncMapId = -1;
        g_DsMaps.Destroy(m_map);
    }
    AsyncDelivery(const AsyncDelivery&) = delete;
    AsyncDelivery& operator=(const AsyncDelivery&) = delete;

private:
    int32_t m_map;
};

void SendProgress(HTTP_REQ_CONTEXT* record)
{
    const int32_t map = DsMap_CreateWithPairs(5, "id", static_cast<double>(record->id), nullptr, "status", 1.0,
                                              nullptr, "url", 0.0, record->url, "contentLength",
                                              static_cast<double>(record->contentLength.load()), nullptr,
                                              "sizeDownloaded", static_cast<double>(record->received.load()), nullptr);
    AsyncDelivery delivery(map);
    Event_DispatchAsync(EVENT_OTHER_HTTP);
}

// Runs the clean-up and deletes the unlinked record on every exit.
class CompletedRecord
{
public:
    explicit CompletedRecord(HTTP_REQ_CONTEXT* record) : m_pRecord(record) {}
    ~CompletedRecord()
    {
        if (m_pRecord->cleanup != nullptr)
            m_pRecord->cleanup(m_pRecord, m_pRecord->userData);
        delete m_pRecord;
    }
    CompletedRecord(const CompletedRecord&) = delete;
    CompletedRecord& operator=(const CompletedRecord&) = delete;

private:
    HTTP_REQ_CONTEXT* m_pRecord;
};

void Complete(HTTP_REQ_CONTEXT* record)
{
    // Unlinked before its callbacks and events run, so a walk restarted from the head cannot meet
    // this record again.
    HttpRequestList_Unlink(record);
    // Declared before the delivery and therefore destroyed after it: the map is gone before the
    // clean-up callback runs. A record without a process callback still gets its clean-up and
    // deletion.
    CompletedRecord completed(record);
    if (record->process == nullptr)
        return;
    int32_t map = -1;
    const int32_t subtype = record->process(record, record->userData, &map);
    AsyncDelivery delivery(map);
    // A subtype below 60 raises no event, but the delivery still ends by destroying the map.
    if (subtype >= kFirstDeliveredSubtype)
        Event_DispatchAsync(subtype);
}
} // namespace

void Event_DispatchHttp()
{
    Http_ReapThreads();
    ScopedLock httpLock(HttpMutex());
    DsLock dsLock;
    ++s_pass;
    HTTP_REQ_CONTEXT* record = HttpRequestList_Head();
    while (record != nullptr)
    {
        if (!record->active)
        {
            record = record->next;
            continue;
        }
        const int32_t status = record->status.load();
        // Read once, so both tests below judge the same state even if the status changes
        // meanwhile.
        if (status == HTTP_STATE_COMPLETE)
        {
            Complete(record);
            // Complete has deleted the record, so its next pointer can't be read, and handlers may
            // have changed the list.
            record = HttpRequestList_Head();
            continue;
        }
        // The walk restarts after each completion: progress is still
        // reported once per pass.
        if (status == HTTP_STATE_RECEIVING && record->process != nullptr && record->progressPass != s_pass)
        {
            record->progressPass = s_pass;
            SendProgress(record);
        }
        record = record->next;
    }
}

/*
 * Posts async events, each carrying a ds map, and checks when they are raised, in what order, and
 * that their maps are freed. Test and worker threads queue events with PostNumbered or a builtin;
 * Event_DispatchHttp, called directly or through Run_PacedFrame, then raises the handlers of the
 * listening instance. Those copy the current map's values into s_deliveries, which the tests
 * compare afterwards. HTTP requests share the same list, so their order against posted events is
 * checked as well.
 */
#include "runtime/async/Async_PostMapEvent.h"
#include "graphics/backend/DisplaySettings.h"
#include "runtime/async/HttpRequestList.h"
#include "runner/run/Run_Frame.h"
#include "base/test/TestHooks.h"
#include "base/support/ProcessState.h"
#include "library/files/Files_Startup.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runner/run/Run_DispatchHttp.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/runner/EventTestWorld.h"

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What a handler saw while its event was being raised. The values are copied because the map is
// gone after the dispatch; its id is kept to prove that.
struct Delivery
{
    int32_t subtype;
    int32_t map;
    double thread;
    double sequence;
    std::string url;
};

// Needs no lock: workers only post, and the handlers that append run inside the dispatch on the
// test's own thread.
std::vector<Delivery> s_deliveries;

// Gives -1 for a missing map, a missing key or a value that is not a real, so the posted numbers
// avoid -1.
double MapNumber(int32_t map, const char* key)
{
    DsLock lock;
    CDS_Map* found = DsMap_Get(map);
    if (found == nullptr)
        return -1.0;
    TestValue k = Str(key);
    DsMapEntry* entry = found->Find(k.get());
    return entry != nullptr && RValue_GetKind(&entry->value) == VALUE_REAL ? entry->value.real : -1.0;
}

std::string MapText(int32_t map, const char* key)
{
    // Held until the text has been copied into the returned string, since the entry belongs to the
    // map.
    DsLock lock;
    CDS_Map* found = DsMap_Get(map);
    TestValue k = Str(key);
    DsMapEntry* entry = found != nullptr ? found->Find(k.get()) : nullptr;
    return entry != nullptr && RValue_GetKind(&entry->value) == VALUE_STRING ? RValue_GetStringText(&entry->value)
                                                                            : "";
}

// An event function is not told its subtype, so each registration gets its own instantiation with
// the number built in.
template <int Subtype>
void Listen(ZqObjectBase*, ZqObjectBase*)
{
    s_deliveries.push_back({Subtype, g_AsyncMapId, MapNumber(g_AsyncMapId, "thread"),
                            MapNumber(g_AsyncMapId, "seq"), MapText(g_AsyncMapId, "url")});
}

// A system-event handler that answers the first event with one more,
// posted through the builtin from inside the dispatch.
void AnswerOnce(ZqObjectBase* self, ZqObjectBase* other)
{
    Listen<EVENT_OTHER_SYSTEM_EVENT>(self, other);
    // Listen has already added this event, so the size is 1 for the first and 2 for the answer,
    // which ends the chain.
    if (s_deliveries.size() == 1)
    {
        const int32_t map = DsMap_CreateWithPairs(1, "seq", 99.0, nullptr);
        CallBuiltin("event_perform_async", {Num(EVENT_OTHER_SYSTEM_EVENT), Num(map)}, self, other);
    }
}

// The returned id is only for later lookups. Once posted, the map belongs to the event and is
// freed with it, whether the event is raised, dropped or discarded at shutdown.
int32_t PostNumbered(double thread, double sequence, int32_t subtype)
{
    const int32_t map = DsMap_CreateWithPairs(2, "thread", thread, nullptr, "seq", sequence, nullptr);
    Async_PostMapEvent(map, subtype);
    return map;
}

class AsyncPost : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        DS_FreeAll();
        s_deliveries.clear();
    }
    void TearDown() override
    {
        // Nothing may stay queued for the next test.
        Event_DispatchHttp();
        EXPECT_EQ(HttpRequestList_Head(), nullptr);
        DS_FreeAll();
        EventTestWorld::TearDown();
    }

    // Subtypes 65 and 77 get handlers too, so that their absence from s_deliveries shows the event
    // was dropped and not merely unhandled.
    CInstance* Listener(EventFunction systemEvent = Listen<EVENT_OTHER_SYSTEM_EVENT>)
    {
        const int32_t object = AddObject();
        AddEvent(object, EVENT_OTHER, EVENT_OTHER_SYSTEM_EVENT, systemEvent);
        AddEvent(object, EVENT_OTHER, EVENT_OTHER_HTTP, Listen<EVENT_OTHER_HTTP>);
        AddEvent(object, EVENT_OTHER, 65, Listen<65>);
        AddEvent(object, EVENT_OTHER, 77, Listen<77>);
        PrepareEvents();
        return AddInstance(object);
    }

    LibraryTable m_table;
};

TEST_F(AsyncPost, EventsFromFourThreadsArriveCompleteAndInEachThreadsOrder)
{
    Listener();
    constexpr int32_t kThreads = 4;
    constexpr int32_t kPerThread = 250;
    std::atomic<int32_t> running{kThreads};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t, &running]
            {
                for (int32_t i = 0; i < kPerThread; ++i)
                    PostNumbered(t, i, EVENT_OTHER_SYSTEM_EVENT);
                // Counted down only after the worker's last post, so zero means that all 1000
                // events have been queued.
                --running;
            });
    // The main thread's steps drain the queue while the workers post.
    while (running.load() > 0)
        Event_DispatchHttp();
    for (std::thread& thread : threads)
        thread.join();
    // A worker can post after the loop's last drain and then count itself out, so one more pass
    // picks up the remainder.
    Event_DispatchHttp();

    ASSERT_EQ(s_deliveries.size(), static_cast<size_t>(kThreads * kPerThread));
    std::map<double, double> nextOf;
    for (const Delivery& d : s_deliveries)
    {
        EXPECT_EQ(d.subtype, EVENT_OTHER_SYSTEM_EVENT);
        // nextOf starts at 0 for a thread not seen before, so each thread's deliveries must run 0,
        // 1, 2 up to 249. No order between threads is required.
        EXPECT_EQ(d.sequence, nextOf[d.thread]) << "thread " << d.thread;
        nextOf[d.thread] = d.sequence + 1;
        // The map went with its event.
        EXPECT_EQ(DsMap_Get(d.map), nullptr);
    }
    EXPECT_EQ(nextOf.size(), static_cast<size_t>(kThreads));
    EXPECT_EQ(g_AsyncMapId, -1);
}

TEST_F(AsyncPost, EventsPostedBetweenStepsArriveAtTheNextStepInOrder)
{
    Listener();
    g_DisplaySettings = DisplaySettings{};
    g_RunnerProcess.running = 1;
    TestHooks_SetUnpacedFrames(true);
    Run_PacedFrame();
    std::thread worker([] {
        PostNumbered(7, 0, EVENT_OTHER_SYSTEM_EVENT);
        PostNumbered(7, 1, EVENT_OTHER_SYSTEM_EVENT);
    });
    worker.join();
    EXPECT_TRUE(s_deliveries.empty());
    Run_PacedFrame();
    // The global switches go back before the ASSERT, which leaves the test at once when it fails.
    TestHooks_SetUnpacedFrames(false);
    g_RunnerProcess.running = 0;
    ASSERT_EQ(s_deliveries.size(), 2u);
    EXPECT_EQ(s_deliveries[0].sequence, 0.0);
    EXPECT_EQ(s_deliveries[1].sequence, 1.0);
}

TEST_F(AsyncPost, DroppedSubtypesRaiseNothingAndFreeTheirMaps)
{
    Listener();
    std::vector<int32_t> maps;
    // 59, 81 and 200 have no listener, so for them the freed map is the telling check.
    for (int32_t subtype : {65, 77, 59, 81, 200})
        maps.push_back(PostNumbered(0, subtype, subtype));
    // Posted through the builtin too.
    const int32_t viaBuiltin = DsMap_CreateWithPairs(1, "seq", 1.0, nullptr);
    CallBuiltin("event_perform_async", {Num(65), Num(viaBuiltin)});
    maps.push_back(viaBuiltin);
    Event_DispatchHttp();
    EXPECT_TRUE(s_deliveries.empty());
    for (int32_t map : maps)
        EXPECT_EQ(DsMap_Get(map), nullptr) << map;
    EXPECT_EQ(HttpRequestList_Head(), nullptr);
}

TEST_F(AsyncPost, AnEventPostedByAHandlerArrivesInTheSamePass)
{
    Listener(AnswerOnce);
    PostNumbered(0, 1, EVENT_OTHER_SYSTEM_EVENT);
    // One call must deliver both: the pass carries on to an entry added while it runs.
    Event_DispatchHttp();
    ASSERT_EQ(s_deliveries.size(), 2u);
    EXPECT_EQ(s_deliveries[0].sequence, 1.0);
    EXPECT_EQ(s_deliveries[1].sequence, 99.0);
}

TEST_F(AsyncPost, ShutdownDropsPendingEventsWithTheirMapsAndBuffers)
{
    Listener();
    const int32_t plain = PostNumbered(0, 1, EVENT_OTHER_SYSTEM_EVENT);
    const int32_t withBufferMap = DsMap_CreateWithPairs(1, "seq", 2.0, nullptr);
    const int32_t buffer = BufferManager_Create(16, 1, 1);
    Async_PostMapEventWithBuffer(withBufferMap, buffer, EVENT_OTHER_SYSTEM_EVENT);
    // The constructor links the record into the list, so the pointer need not be kept; the
    // shutdown has to take it off.
    new HTTP_REQ_CONTEXT("http://a/e", 0, nullptr, nullptr, nullptr, false);

    FileModule_Shutdown();

    EXPECT_EQ(HttpRequestList_Head(), nullptr);
    EXPECT_EQ(DsMap_Get(plain), nullptr);
    EXPECT_EQ(DsMap_Get(withBufferMap), nullptr);
    EXPECT_EQ(BufferManager_Get(buffer), nullptr);
    // Nothing of the ended run reaches the next one.
    Event_DispatchHttp();
    EXPECT_TRUE(s_deliveries.empty());
}

// A finished HTTP request: linked at the head, completing as subtype 62.
int32_t CompleteAsHttp(HTTP_REQ_CONTEXT*, void*, int32_t* map)
{
    *map = DsMap_CreateWithPairs(1, "seq", -5.0, nullptr);
    // The returned number is the subtype to raise, and the map goes out through the pointer. Its
    // seq of -5 identifies the completion among the deliveries.
    return EVENT_OTHER_HTTP;
}

TEST_F(AsyncPost, RequestsAtTheHeadComeFirstAndReceivingOnesReportProgress)
{
    Listener();
    // The posted event goes in first and each new request is linked in front, so the list reads
    // started, receiving, finished, posted.
    PostNumbered(0, 0, EVENT_OTHER_SYSTEM_EVENT);
    auto* finished = new HTTP_REQ_CONTEXT("http://a/b", 0, CompleteAsHttp, nullptr, nullptr, false);
    finished->status.store(HTTP_STATE_COMPLETE);
    auto* receiving = new HTTP_REQ_CONTEXT("http://a/c", 64, CompleteAsHttp, nullptr, nullptr, false);
    receiving->status.store(HTTP_STATE_RECEIVING);
    receiving->received.store(10);
    auto* started = new HTTP_REQ_CONTEXT("http://a/d", 0, CompleteAsHttp, nullptr, nullptr, false);
    EXPECT_EQ(receiving->id, finished->id + 1);

    Event_DispatchHttp();

    // Head first: the started record is skipped, the receiving one reports
    // progress and stays, the finished one completes; the posted event last.
    ASSERT_EQ(s_deliveries.size(), 3u);
    EXPECT_EQ(s_deliveries[0].subtype, EVENT_OTHER_HTTP);
    EXPECT_EQ(s_deliveries[0].url, "http://a/c");
    EXPECT_EQ(s_deliveries[1].subtype, EVENT_OTHER_HTTP);
    EXPECT_EQ(s_deliveries[1].sequence, -5.0);
    EXPECT_EQ(s_deliveries[2].subtype, EVENT_OTHER_SYSTEM_EVENT);
    EXPECT_EQ(HttpRequestList_Head(), started);
    EXPECT_EQ(started->next, receiving);
    EXPECT_EQ(receiving->next, nullptr);
    // These two never complete here, and TearDown expects an empty list.
    HttpRequestList_Remove(started);
    HttpRequestList_Remove(receiving);
}
} // namespace

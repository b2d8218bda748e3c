// The job manager: worker queues driven by hand (a manager whose threads are
// not started) for order, growth and tokens, and the process's manager with
// its running workers for volume and cross-thread dependencies.
#include "base/threads/JobManager.h"
#include "base/threads/JobManager_Startup.h"
#include "base/threads/JobWorker.h"
#include "base/threads/Thread.h"
#include "tests/support/ScriptObjectTestSupport.h"

#include <atomic>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Tags of the jobs run so far, in running order. It has no lock, so RecordOrder may only be used
// for jobs that the test thread runs itself through RunOneJob.
std::vector<intptr_t> s_order;

void RecordOrder(void* data)
{
    s_order.push_back(reinterpret_cast<intptr_t>(data));
}

// Packs a small number into a job's data pointer. RecordOrder casts it back and never dereferences
// it.
void* Tag(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

class JobManagerTest : public ScriptObjectTest
{
protected:
    void SetUp() override
    {
        ScriptObjectTest::SetUp();
        s_order.clear();
        m_manager = std::make_unique<JobManager>();
        m_manager->Init();
    }

    JobWorker& Worker0() { return *m_manager->Worker(0); }

    // Runs worker 0's queue to the end by hand.
    void Drain()
    {
        // The assertion also ends the loop: if only blocked jobs remain, RunOneJob returns false
        // while Pending stays above 0, and the loop would otherwise never finish.
        while (Worker0().Pending() > 0)
            ASSERT_TRUE(Worker0().RunOneJob());
    }

    std::unique_ptr<JobManager> m_manager;
};

// The expected values fit two processors left free with a minimum of one worker: 16 gives 14,
// while 2 would give 0 and is raised to 1.
TEST(JobManagerWorkers, TwoProcessorsGiveOneWorkerAndSixteenGiveFourteen)
{
    EXPECT_EQ(JobManager_WorkerCountFor(1), 1);
    EXPECT_EQ(JobManager_WorkerCountFor(2), 1);
    EXPECT_EQ(JobManager_WorkerCountFor(16), 14);
}

TEST_F(JobManagerTest, AWrappedRingGrowsOnTheEighthJobAndKeepsQueueOrder)
{
    JobWorker& worker = Worker0();
    for (intptr_t i = 0; i < 5; ++i)
        worker.AddJob(RecordOrder, 0, Tag(i), -1, nullptr, 0);
    Drain();
    s_order.clear();
    // Head and tail now sit at 5: the next jobs wrap past the ring's end.
    for (intptr_t i = 0; i < 8; ++i)
    {
        // From slot 5 the first seven jobs fill 5, 6, 7, 0, 1, 2 and 3. An eighth would bring the
        // tail back round to the head at 5, so the ring doubles to 16 on that job, and the order
        // must survive the move.
        worker.AddJob(RecordOrder, 0, Tag(i), -1, nullptr, 0);
        EXPECT_EQ(worker.Capacity(), i < 7 ? 8 : 16) << "job " << i;
    }
    // Peak is the most jobs pending together, not the thirteen added in all.
    EXPECT_EQ(worker.Peak(), 8);
    Drain();
    EXPECT_EQ(s_order, (std::vector<intptr_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(JobManagerTest, AJobWaitingForATokenIsOvertakenAndRunsOnceItIsReleased)
{
    const int32_t token = m_manager->CreateTaskToken();
    JobWorker& worker = Worker0();
    worker.AddJob(RecordOrder, 0, Tag(1), -1, &token, 1);
    // The new token starts with one reference, the creator's. A worker's own AddJob takes none for
    // the job's token, so the test adds it by hand; JobManager::AddJob does this itself. The
    // release below then takes the count from 2 to 1, and running job 2 takes it to 0.
    m_manager->AcquireTaskToken(token);
    worker.AddJob(RecordOrder, 0, Tag(2), token, nullptr, 0);
    m_manager->ReleaseTaskToken(token);
    EXPECT_TRUE(m_manager->TokenHeld(token));
    ASSERT_TRUE(worker.RunOneJob());
    // The token job ran and released the last reference.
    EXPECT_EQ(s_order, (std::vector<intptr_t>{2}));
    EXPECT_FALSE(m_manager->TokenHeld(token));
    ASSERT_TRUE(worker.RunOneJob());
    EXPECT_EQ(s_order, (std::vector<intptr_t>{2, 1}));
}

TEST_F(JobManagerTest, OnlyBlockedJobsLeaveTheWorkerWithNothingToRun)
{
    const int32_t held = m_manager->CreateTaskToken();
    const int32_t neverMade = 999;
    Worker0().AddJob(RecordOrder, 0, Tag(1), -1, &held, 1);
    // A blocked job is left in the queue and RunOneJob returns false instead of waiting.
    EXPECT_FALSE(Worker0().RunOneJob());
    // Waiting for a token that does not exist counts as already satisfied, so job 2 runs past the
    // blocked job 1.
    Worker0().AddJob(RecordOrder, 0, Tag(2), -1, &neverMade, 1);
    EXPECT_TRUE(Worker0().RunOneJob());
    EXPECT_EQ(s_order, (std::vector<intptr_t>{2}));
    m_manager->ReleaseTaskToken(held);
    Drain();
}

TEST_F(JobManagerTest, TokenMisuseIsReportedAndLeavesTheTokensAlone)
{
    const int32_t token = m_manager->CreateTaskToken();
    m_manager->ReleaseTaskToken(token);
    EXPECT_EQ(ReportedError([&] { m_manager->ReleaseTaskToken(token); }),
              "JobManager::ReleaseTaskToken() - token " + std::to_string(token) + " doesn't exist\n");
    EXPECT_EQ(ReportedError([&] { m_manager->AcquireTaskToken(77); }),
              "JobManager::AcquireTaskToken() - token 77 doesn't exist\n");
    // A job with a missing token is still queued and runs.
    EXPECT_EQ(ReportedError([&] { m_manager->AddJob(RecordOrder, 0, Tag(5), 77, nullptr, 0); }),
              "JobManager::AcquireTaskToken() - token 77 doesn't exist\n");
    // The manager chooses the worker, so the test adds up all the queues rather than looking into
    // one.
    int32_t queued = 0;
    for (int32_t i = 0; i < m_manager->WorkerCount(); ++i)
        queued += m_manager->Worker(i)->Pending();
    EXPECT_EQ(queued, 1);
    for (int32_t i = 0; i < m_manager->WorkerCount(); ++i)
    {
        if (m_manager->Worker(i)->Pending() > 0)
        {
            EXPECT_EQ(ReportedError([&] { m_manager->Worker(i)->RunOneJob(); }),
                      "JobManager::ReleaseTaskToken() - token 77 doesn't exist\n");
        }
    }
    EXPECT_EQ(s_order, (std::vector<intptr_t>{5}));
}

TEST_F(JobManagerTest, NoFunctionIsRefused)
{
    EXPECT_EQ(m_manager->AddJob(nullptr, 0, nullptr, -1, nullptr, 0), -1);
    // A manager without Init refuses even a valid function, with the same -1.
    EXPECT_EQ(JobManager().AddJob(RecordOrder, 0, nullptr, -1, nullptr, 0), -1);
}

TEST_F(JobManagerTest, IdleHookNeverGivesANegativeWait)
{
    EXPECT_EQ(m_manager->IdleHook(1000), 1000);
    EXPECT_EQ(m_manager->IdleHook(-5), 0);
    // With a job queued the exact wait is left open and only the range 0 to 1000 is checked.
    Worker0().AddJob(RecordOrder, 0, Tag(1), -1, nullptr, 0);
    EXPECT_LE(m_manager->IdleHook(1000), 1000);
    EXPECT_GE(m_manager->IdleHook(1000), 0);
    Drain();
}

// The process's manager, with running workers.
struct RunCounts
{
    // One counter for each job: a lost run shows as 0 and a double run as 2, which a single total
    // could cancel out.
    std::atomic<int32_t> runs[10000];
};

void CountRun(void* data)
{
    auto* slot = static_cast<std::atomic<int32_t>*>(data);
    slot->fetch_add(1);
}

// Polls about once a millisecond. The last call of done gives the verdict, so done runs again
// after it has first returned true and must be repeatable.
template <typename Done>
bool WaitFor(Done done)
{
    // A bound against a hang, not a timing requirement.
    for (int i = 0; i < 60000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST(JobManagerThreads, TenThousandSmallJobsAllRunOnce)
{
    JobManager_Start();
    ASSERT_NE(g_pJobManager, nullptr);
    auto counts = std::make_unique<RunCounts>();
    for (auto& run : counts->runs)
        run.store(0);
    for (auto& run : counts->runs)
        ASSERT_GE(g_pJobManager->AddJob(CountRun, 0, &run, -1, nullptr, 0), 0);
    // Empty queues alone are not enough: a worker may still have a job in hand, and counts must
    // not be read or freed before it ends.
    EXPECT_TRUE(WaitFor([&] {
        for (int32_t i = 0; i < g_pJobManager->WorkerCount(); ++i)
            if (g_pJobManager->Worker(i)->Pending() > 0 || g_pJobManager->Worker(i)->CurrentJob() != -1)
                return false;
        return true;
    }));
    for (const auto& run : counts->runs)
        ASSERT_EQ(run.load(), 1);
}

// Voluntary context switches of each job worker thread of this process, by
// thread id: each is one wake from a wait.
std::map<std::string, long> WorkerWakes()
{
    std::map<std::string, long> wakes;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return wakes;
    while (const dirent* entry = readdir(tasks)) {
        const std::string dir = std::string("/proc/self/task/") + entry->d_name;
        std::string name;
        std::getline(std::ifstream(dir + "/comm"), name);
        // Filtering by name also drops the "." and ".." entries and any thread that ended during
        // the scan, whose name reads as empty.
        if (name.rfind("Job Worker", 0) != 0)
            continue;
        std::ifstream status(dir + "/status");
        // Matching at position 0 keeps out the nonvoluntary_ctxt_switches line, which contains the
        // same words.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                wakes[entry->d_name] = std::stol(line.substr(line.find(':') + 1));
    }
    closedir(tasks);
    return wakes;
}

TEST(JobManagerThreads, IdleWorkersSleepUntilAJobIsQueuedThenRunIt)
{
    JobManager_Start();
    ASSERT_TRUE(WaitFor([] {
        for (int32_t i = 0; i < g_pJobManager->WorkerCount(); ++i)
            if (g_pJobManager->Worker(i)->State() != 2)
                return false;
        return true;
    })) << "a worker never went idle: check the worker loop's empty-queue path";
    const std::map<std::string, long> before = WorkerWakes();
    // Makes sure that every worker thread was found; an unreadable /proc would give an empty map
    // and let the loop below pass without checking anything.
    ASSERT_EQ(static_cast<int32_t>(before.size()), g_pJobManager->WorkerCount());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // One switch is allowed for a worker that reported itself idle just before it really blocked.
    // A worker polling every 10 ms would add about 30 in the 300 ms pause.
    for (const auto& [thread, wakes] : WorkerWakes())
        EXPECT_LE(wakes - before.at(thread), 1)
            << "idle worker thread " << thread
            << " kept waking up: its empty-queue wait must block until a job is queued";
    std::atomic<int32_t> runs{0};
    for (int32_t i = 0; i < g_pJobManager->WorkerCount(); ++i)
        ASSERT_GE(g_pJobManager->AddJob(CountRun, 0, &runs, -1, nullptr, 0), 0);
    EXPECT_TRUE(WaitFor([&] { return runs.load() == g_pJobManager->WorkerCount(); }))
        << "a sleeping worker missed the wake for its queued job";
}

struct Batch
{
    std::atomic<int32_t> finished{0};
    // The -1 means that the final job has not run, which keeps it apart from a final job that saw
    // 0 finished parts.
    std::atomic<int32_t> seenByFinal{-1};
};

void SlowPart(void* data)
{
    // The delay makes it likely that parts are still unfinished when the final job is queued, so a
    // broken dependency shows as a count below 64.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    static_cast<Batch*>(data)->finished.fetch_add(1);
}

void FinalPart(void* data)
{
    auto* batch = static_cast<Batch*>(data);
    batch->seenByFinal.store(batch->finished.load());
}

TEST(JobManagerThreads, AFinalJobStartsAfterEveryJobOfItsTokenOnAnyWorker)
{
    JobManager_Start();
    Batch batch;
    const int32_t token = g_pJobManager->CreateTaskToken();
    // The creator's reference must last until all the parts are queued. Without it, early parts
    // could finish and drop the count to 0, and the next AddJob would name a token that no longer
    // exists.
    for (int i = 0; i < 64; ++i)
        g_pJobManager->AddJob(SlowPart, 0, &batch, token, nullptr, 0);
    g_pJobManager->AddJob(FinalPart, 0, &batch, -1, &token, 1);
    // From here only the parts hold the token, so the last one to finish lets the final job start.
    g_pJobManager->ReleaseTaskToken(token);
    EXPECT_TRUE(WaitFor([&] { return batch.seenByFinal.load() != -1; }));
    EXPECT_EQ(batch.seenByFinal.load(), 64);
}
} // namespace

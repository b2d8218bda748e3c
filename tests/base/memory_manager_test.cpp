#include "base/memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/console/Console.h"
#include "base/memory/Bucket.h"
#include "base/memory/MemoryUsage.h"
#include "base/memory/SizeLimit.h"
#include "runtime/objects/MemberCellPool.h"

namespace
{
constexpr bool kPools = MemoryManager::kUsesPools;

bool AlignedTo(const void* p, uintptr_t alignment)
{
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

bool AllZero(const void* p, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// What a request really holds: its class with the pools, else its size.
uint64_t PooledSize(uint64_t size)
{
    if (!kPools || size > 512)
        return size;
    uint64_t element = 8;
    while (element < size)
        element *= 2;
    return element;
}

void* Alloc(uint64_t size, bool clear = false)
{
    return MemoryManager::Alloc(size, __FILE__, __LINE__, clear);
}

// Collects console lines in place of one of the process-wide consoles.
class RecordingConsole : public tagIConsole
{
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        lines.emplace_back(line);
    }
    std::vector<std::string> lines;
};

class ConsoleSwap
{
public:
    ConsoleSwap(tagIConsole** slot, tagIConsole* console) : m_slot(slot), m_saved(*slot) { *slot = console; }
    ~ConsoleSwap() { *m_slot = m_saved; }

private:
    tagIConsole** m_slot;
    tagIConsole* m_saved;
};

class StderrConsole : public tagIConsole
{
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
    }
};

// Pools enabled and each class holding free elements, so that the small
// allocations of a test (its own and the test framework's) do not grow a
// pool and move the heap counters under it.
class MemoryManagerPools : public testing::Test
{
protected:
    void SetUp() override
    {
        MemoryManager::EnablePools();
        for (uint64_t size : {8, 16, 32, 64, 128, 256, 512, 16384})
            MemoryManager::Free(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    }
};
} // namespace

TEST(MemoryManager, ZeroSizeReturnsNullWithoutReport)
{
    static int reports = 0;
    MemoryManager::SetOutOfMemoryHandler([](const char*, bool) { ++reports; });
    EXPECT_EQ(Alloc(0), nullptr);
    EXPECT_EQ(MemoryManager::AllocAligned(0, 64, __FILE__, __LINE__, true), nullptr);
    MemoryManager::SetOutOfMemoryHandler(nullptr);
    EXPECT_EQ(reports, 0);
}

TEST(MemoryManager, HeapBlockBeforeEnablePoolsPoolElementAfter)
{
    void* before = nullptr;
    if (!MemoryManager::PoolsEnabled())
    {
        before = Alloc(8);
        EXPECT_TRUE(MemoryManager::IsAllocated(before));
    }
    MemoryManager::EnablePools();
    void* after = Alloc(8);
    // With the pools an 8-byte request carries no header; without them it is
    // a heap block like every other request.
    EXPECT_EQ(MemoryManager::IsAllocated(after), !kPools);

    const uint64_t inUse = MemoryManager::HeapBytesInUse();
    MemoryManager::Free(before);
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse - (before != nullptr ? 8 : 0));
    MemoryManager::Free(after);
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse - (before != nullptr ? 8 : 0) - (kPools ? 0 : 8));
}

struct SizeCase
{
    uint64_t size;
    uint64_t poolElement; // 0: always a heap block
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.size << " bytes";
}

class PoolOrHeap : public MemoryManagerPools, public testing::WithParamInterface<SizeCase>
{
};

TEST_P(PoolOrHeap, ServesBySizeClass)
{
    const SizeCase c = GetParam();
    const bool pooled = kPools && c.poolElement != 0;
    auto* p = static_cast<uint8_t*>(Alloc(c.size, true));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, c.size));
    std::memset(p, 0xA5, c.size);
    EXPECT_EQ(MemoryManager::IsAllocated(p), !pooled);
    if (pooled)
    {
        EXPECT_TRUE(AlignedTo(p, c.poolElement)) << p;
        // A pool element's size is its class: a resize to it keeps the element.
        EXPECT_EQ(MemoryManager::ReAlloc(p, c.poolElement, __FILE__, __LINE__), p);
    }
    else
    {
        EXPECT_TRUE(AlignedTo(p, 16)) << p;
    }
    MemoryManager::Free(p);
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimits, PoolOrHeap,
                         testing::Values(SizeCase{1, 8}, SizeCase{8, 8}, SizeCase{9, 16}, SizeCase{100, 128},
                                         SizeCase{511, 512}, SizeCase{512, 512}, SizeCase{513, 0},
                                         SizeCase{16383, 0}, SizeCase{16384, 16384}, SizeCase{16385, 0}),
                         [](const testing::TestParamInfo<SizeCase>& param) {
                             return "Size" + std::to_string(param.param.size);
                         });

TEST_F(MemoryManagerPools, FreedElementIsReusedFirst)
{
    const uint64_t inUse = MemoryManager::HeapBytesInUse();
    void* p = Alloc(24);
    if (kPools)
    {
        MemoryManager::Free(p);
        EXPECT_EQ(Alloc(24), p);
        MemoryManager::Free(p);
    }
    else
    {
        // Without pools every block is a headed heap block counted in use.
        EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse + 24);
        MemoryManager::Free(p);
    }
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse);
}

struct ReAllocCase
{
    const char* name;
    uint64_t from;
    uint64_t to;
    bool samePointerWithPools;
    bool samePointerWithoutPools;
};

void PrintTo(const ReAllocCase& c, std::ostream* out)
{
    *out << c.from << " to " << c.to << " bytes";
}

class ReAllocCases : public MemoryManagerPools, public testing::WithParamInterface<ReAllocCase>
{
};

TEST_P(ReAllocCases, KeepsOrMovesAndCopies)
{
    const ReAllocCase c = GetParam();
    auto* p = static_cast<uint8_t*>(Alloc(c.from));
    for (uint64_t i = 0; i < c.from; ++i)
        p[i] = static_cast<uint8_t>(i * 7 + 1);

    auto* q = static_cast<uint8_t*>(MemoryManager::ReAlloc(p, c.to, __FILE__, __LINE__));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q == p, kPools ? c.samePointerWithPools : c.samePointerWithoutPools);
    const uint64_t kept = c.from < c.to ? c.from : c.to;
    for (uint64_t i = 0; i < kept; ++i)
        ASSERT_EQ(q[i], static_cast<uint8_t>(i * 7 + 1)) << i;
    // A moved block is a cleared allocation: what lies past the old block
    // (a pool element's size is its class) is zero.
    const uint64_t oldSize = PooledSize(c.from);
    if (q != p && c.to > oldSize)
    {
        EXPECT_TRUE(AllZero(q + oldSize, c.to - oldSize));
    }
    MemoryManager::Free(q);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReAllocCases,
    testing::Values(ReAllocCase{"PoolToItsElementSize", 5, 8, true, false},
                    ReAllocCase{"PoolShrinkWithinClass", 5, 6, false, false},
                    ReAllocCase{"PoolToNextClass", 8, 9, false, false},
                    ReAllocCase{"HeapSameSize", 1000, 1000, true, true},
                    ReAllocCase{"HeapGrow", 1000, 2000, false, false},
                    ReAllocCase{"HeapShrink", 2000, 1000, false, false},
                    ReAllocCase{"HeapToPool", 1000, 100, false, false}),
    [](const testing::TestParamInfo<ReAllocCase>& param) { return std::string(param.param.name); });

TEST_F(MemoryManagerPools, ReAllocToZeroFreesAndNullAllocatesCleared)
{
    const uint64_t inUse = MemoryManager::HeapBytesInUse();
    void* p = Alloc(1000);
    EXPECT_EQ(MemoryManager::ReAlloc(p, 0, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse);

    void* fresh = nullptr;
    ASSERT_NE(MemoryManager::ReAllocInto(&fresh, 3000, __FILE__, __LINE__), nullptr);
    EXPECT_TRUE(AllZero(fresh, 3000));
    MemoryManager::Free(fresh);
}

TEST_F(MemoryManagerPools, AlignedHeapBlockIsRecognisedAndFreedWhole)
{
    const uint64_t inUse = MemoryManager::HeapBytesInUse();
    auto* a = static_cast<uint8_t*>(MemoryManager::AllocAligned(1000, 64, __FILE__, __LINE__, true));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(AlignedTo(a, 64));
    EXPECT_TRUE(AllZero(a, 1000));
    EXPECT_TRUE(MemoryManager::IsAllocated(a));
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse + 1000 + 63);
    MemoryManager::Free(a);
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse);
}

TEST_F(MemoryManagerPools, SmallAlignedRequestUsesAnAlignedPoolElement)
{
    // Pool elements are aligned to their size: a request whose own class is
    // aligned enough takes an element of it (512 bytes at 64), one whose class
    // is not takes a class that holds the request with room to align it
    // (10 + 63 bytes, the 128-byte class).
    struct Case
    {
        uint64_t size;
        int alignment;
        uint64_t elementBytes;
    };
    for (const Case& c : {Case{10, 64, 128}, Case{512, 64, 512}, Case{100, 128, 128}}) {
        void* a = MemoryManager::AllocAligned(c.size, c.alignment, __FILE__, __LINE__, true);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(AlignedTo(a, c.alignment)) << c.size;
        EXPECT_TRUE(AllZero(a, c.size)) << c.size;
        // No marker, so the manager does not call it a heap block.
        EXPECT_EQ(MemoryManager::IsAllocated(a), !kPools) << c.size;
        if (kPools) {
            EXPECT_EQ(MemoryManager::ReAlloc(a, c.elementBytes, __FILE__, __LINE__), a) << c.size;
        }
        MemoryManager::Free(a);
    }
}

TEST_F(MemoryManagerPools, AlignedBlocksAtManyAlignments)
{
    for (int alignment : {8, 16, 32, 64, 256, 4096, 65536})
    {
        for (uint64_t size : {1u, 100u, 600u, 20000u})
        {
            auto* a = static_cast<uint8_t*>(MemoryManager::AllocAligned(size, alignment, __FILE__, __LINE__, true));
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(AlignedTo(a, alignment)) << alignment << " " << size;
            EXPECT_TRUE(AllZero(a, size));
            std::memset(a, 0x5A, size);
            MemoryManager::Free(a);
        }
    }
    EXPECT_EQ(MemoryManager::AllocAligned(100, 48, __FILE__, __LINE__, false), nullptr);
}

TEST_F(MemoryManagerPools, ReAllocOfAnAlignedBlockKeepsItsBytes)
{
    auto* a = static_cast<uint8_t*>(MemoryManager::AllocAligned(1000, 256, __FILE__, __LINE__, false));
    for (int i = 0; i < 1000; ++i)
        a[i] = static_cast<uint8_t>(i);
    auto* b = static_cast<uint8_t*>(MemoryManager::ReAlloc(a, 4000, __FILE__, __LINE__));
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(b[i], static_cast<uint8_t>(i)) << i;
    MemoryManager::Free(b);
}

TEST_F(MemoryManagerPools, FreeAcceptsForeignCHeapMemory)
{
    RecordingConsole console;
    ConsoleSwap main(&g_pMainConsole, &console);
    const uint64_t inUse = MemoryManager::HeapBytesInUse();
    void* foreign = std::malloc(100);
    std::memset(foreign, 0xEE, 100);
    EXPECT_FALSE(MemoryManager::IsAllocated(foreign));
    MemoryManager::Free(foreign); // the sanitizer build's leak check sees it released
    EXPECT_EQ(MemoryManager::HeapBytesInUse(), inUse);
    EXPECT_TRUE(console.lines.empty());
}

#if !BRAWLMARK_SANITIZE
namespace
{
// Whether the mapping that holds p is one the kernel was asked to back with
// huge pages ("hg" among its flags in /proc/self/smaps).
bool AdvisedAsHugePages(const void* p)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (smaps == nullptr)
        return false;
    bool inside = false, advised = false;
    char line[512];
    while (!advised && std::fgets(line, sizeof line, smaps) != nullptr) {
        unsigned long first = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx ", &first, &end) == 2)
            inside = address >= first && address < end;
        else if (inside && std::strncmp(line, "VmFlags:", 8) == 0)
            advised = std::strstr(line, " hg") != nullptr;
    }
    std::fclose(smaps);
    return advised;
}
} // namespace

// A heap that has grown large (a room of many instances) asks for huge pages
// for what it grows by; what a small game allocates stays on small pages.
// (The sanitizer build's C heap is the sanitizer's own.)
TEST(MemoryManager, AHeapGrownLargeIsAdvisedAsHugePages)
{
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    std::vector<void*> blocks;
    for (int i = 0; i < 8192; ++i)
        blocks.push_back(MemoryManager::Alloc(8192, __FILE__, __LINE__, false));
    EXPECT_TRUE(AdvisedAsHugePages(blocks.back()));
    for (void* block : blocks)
        MemoryManager::Free(block);
}
#endif

TEST(MemoryManagerDeathTest, ReAllocOfForeignMemoryStops)
{
    EXPECT_DEATH(
        {
            StderrConsole console;
            g_pMainConsole = &console;
            void* foreign = std::malloc(64);
            MemoryManager::ReAlloc(foreign, 128, __FILE__, __LINE__);
        },
        "Why are we reallocing a block that we didn't alloc\\?!");
}

TEST(MemoryManager, OutOfMemoryReportsUsageAndCallsTheHandler)
{
    static std::string message;
    static bool fatal = false;
    RecordingConsole console;
    ConsoleSwap second(&g_pSecondMainConsole, &console);
    void* keep = Alloc(4096); // makes the peak non-zero
    MemoryManager::SetOutOfMemoryHandler([](const char* text, bool isFatal) {
        message = text;
        fatal = isFatal;
    });
    EXPECT_EQ(Alloc(UINT64_MAX - 4), nullptr);
    MemoryManager::SetOutOfMemoryHandler(nullptr);
    MemoryManager::Free(keep);

    EXPECT_EQ(message, "Memory allocation failed: Attempting to allocate 18446744073709551611 bytes\n");
    EXPECT_TRUE(fatal);
    ASSERT_FALSE(console.lines.empty());
    EXPECT_EQ(console.lines.back().rfind("Peak memory used = ", 0), 0u) << console.lines.back();
}

// When memory has truly run out, the report's own allocations fail too: the
// message goes to standard error and the game ends, where the report once
// reported itself again until the stack overflowed.
TEST(MemoryManager, OutOfMemoryInsideTheReportEndsTheGameWithTheMessage)
{
    EXPECT_EXIT(
        {
            MemoryManager::SetOutOfMemoryHandler([](const char*, bool) { Alloc(UINT64_MAX - 8); });
            Alloc(UINT64_MAX - 4);
        },
        testing::ExitedWithCode(1), "Memory allocation failed: Attempting to allocate 18446744073709551607 bytes\n");
}

// A report that a script catches leaves the next one to report as well.
TEST(MemoryManager, OutOfMemoryReportedAgainAfterTheHandlerThrew)
{
    static int reports = 0;
    MemoryManager::SetOutOfMemoryHandler([](const char*, bool) {
        ++reports;
        throw std::runtime_error("caught");
    });
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(Alloc(UINT64_MAX - 4), std::runtime_error);
    MemoryManager::SetOutOfMemoryHandler(nullptr);
    EXPECT_EQ(reports, 2);
}

TEST(MemoryManager, OutOfMemoryWithoutHandlerIsSilent)
{
    RecordingConsole console;
    ConsoleSwap second(&g_pSecondMainConsole, &console);
    EXPECT_EQ(Alloc(UINT64_MAX), nullptr);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(MemoryManagerPools, DumpMemoryReportsNonZeroNumbers)
{
    struct Entry
    {
        std::string name;
        uint64_t value;
    };
    std::vector<Entry> entries;
    RecordingConsole console;
    ConsoleSwap second(&g_pSecondMainConsole, &console);
    void* keep = Alloc(4096);

    MemoryManager::DumpMemory(
        [](void* user, const char* name, uint64_t value) {
            static_cast<std::vector<Entry>*>(user)->push_back({name, value});
        },
        &entries, true);
    EXPECT_TRUE(console.lines.empty());
    ASSERT_FALSE(entries.empty());
    const char* order[] = {"totalUsed", "free", "peakUsage"};
    size_t next = 0;
    for (const Entry& entry : entries)
    {
        EXPECT_NE(entry.value, 0u);
        while (next < 3 && entry.name != order[next])
            ++next;
        EXPECT_LT(next, 3u) << entry.name << " out of order";
    }
    EXPECT_EQ(entries.back().name, "peakUsage");

    MemoryManager::DumpMemory(nullptr, nullptr, false);
    EXPECT_EQ(console.lines.size(), entries.size());
    char expected[128];
    const uint64_t peak = entries.back().value;
    std::snprintf(expected, sizeof expected, "Peak memory used = %lld (0x%08llx) bytes %.2fMB\n",
                  static_cast<long long>(peak), static_cast<unsigned long long>(peak),
                  static_cast<double>(static_cast<float>(peak) * (1.0f / 1024.0f) * (1.0f / 1024.0f)));
    EXPECT_EQ(console.lines.back(), expected);
    MemoryManager::Free(keep);
}

TEST_F(MemoryManagerPools, PoolFreeBytesCountAsFree)
{
    void* element = Alloc(8); // sets the pools up when they are used
    uint64_t total = 0;
    uint64_t free = 0;
    uint64_t peak = 0;
    Debug_GetMemoryUsage(total, free, peak);
    // Free member cells of script objects count as free too.
    const auto poolFree = static_cast<uint64_t>(MemoryManager::BucketFreeBytes() + MemberCellPool_FreeBytes());
    const uint64_t inUse = MemoryManager::HeapBytesInUse();
    MemoryManager::Free(element);

    EXPECT_EQ(free, poolFree);
    EXPECT_GE(peak, inUse);
    if (kPools) {
        EXPECT_NE(free, 0u);
    }
}

// Runs body(blocks) on a new thread and waits for it. A plain POSIX thread,
// so that starting it allocates nothing through the manager on this thread.
void RunOnThread(void* (*body)(void*), std::vector<void*>& blocks)
{
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, body, &blocks), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

void* AllocateAll(void* blocks)
{
    for (void*& p : *static_cast<std::vector<void*>*>(blocks))
        p = Alloc(200);
    return nullptr;
}

void* FreeAll(void* blocks)
{
    for (void* p : *static_cast<std::vector<void*>*>(blocks))
        MemoryManager::Free(p);
    return nullptr;
}

// Threads keep freed small elements for themselves; when a thread ends they
// go back to the pools, whichever thread allocated them, and count as free
// again.
TEST_F(MemoryManagerPools, ElementsHeldByEndedThreadsCountAsFreeAgain)
{
    std::vector<void*> blocks(1000);
    RunOnThread(AllocateAll, blocks); // grows the 256-byte pool if it must
    RunOnThread(FreeAll, blocks);
    const int64_t before = MemoryManager::BucketFreeBytes();
    RunOnThread(AllocateAll, blocks);
    RunOnThread(FreeAll, blocks);
    EXPECT_EQ(MemoryManager::BucketFreeBytes(), before);
}

TEST_F(MemoryManagerPools, ConcurrentAllocationsKeepTheirContents)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([t, &failures] {
            const uint64_t sizes[] = {8, 24, 100, 512, 700, 16384, 3000};
            std::vector<std::pair<uint8_t*, uint64_t>> live;
            for (int round = 0; round < kRounds; ++round)
            {
                const uint64_t size = sizes[(round + t) % 7];
                auto* p = static_cast<uint8_t*>(Alloc(size));
                std::memset(p, t + 1, size);
                live.emplace_back(p, size);
                if (round % 3 == 2)
                {
                    p = static_cast<uint8_t*>(MemoryManager::ReAlloc(live.front().first, size + 40, __FILE__, __LINE__));
                    live.front() = {p, size + 40};
                    std::memset(p, t + 1, size + 40);
                }
                if (live.size() > 16)
                {
                    auto [q, qsize] = live.front();
                    for (uint64_t i = 0; i < qsize; ++i)
                        failures[t] += q[i] != t + 1;
                    MemoryManager::Free(q);
                    live.erase(live.begin());
                }
            }
            for (auto [q, qsize] : live)
                MemoryManager::Free(q);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

// Sizes asked for by scripts: within their representation and within the
// machine's memory, or refused.
TEST(SizeLimit, CountsFitTheirRepresentationAndTheMachinesMemory)
{
    EXPECT_TRUE(Size_Fits(0, INT32_MAX, 16));
    EXPECT_TRUE(Size_Fits(1 << 20, INT32_MAX, 16));
    EXPECT_TRUE(Size_Fits(INT32_MAX, INT32_MAX, 0));
    EXPECT_FALSE(Size_Fits(-1, INT32_MAX, 1));
    EXPECT_FALSE(Size_Fits(int64_t{INT32_MAX} + 1, INT32_MAX, 1));
    // One unit bigger than any machine's memory.
    EXPECT_FALSE(Size_Fits(1, INT64_MAX, INT64_MAX / 2));
}

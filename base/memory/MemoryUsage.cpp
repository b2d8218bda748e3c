/*
 * Gathers process memory figures and reports them to a callback, the console or both. The C
 * library's count of busy bytes includes memory that the pools and a hooked source hold free, so
 * those amounts are moved from the total to the free count before anything is reported.
 */
#include "base/memory/MemoryUsage.h"

#include <malloc.h>

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"

namespace
{
void PrintUsageLine(const char* format, uint64_t bytes)
{
    if (bytes == 0 || g_pSecondMainConsole == nullptr)
        return;
    // 1572864 bytes, for example, print as 0x00180000 and 1.50MB.
    const float megabytes = static_cast<float>(bytes) * (1.0f / 1024.0f) * (1.0f / 1024.0f);
    g_pSecondMainConsole->Output(format, static_cast<long long>(bytes), static_cast<unsigned long long>(bytes),
                                 static_cast<double>(megabytes));
}

// Moves bytes held free inside busy heap memory from the total to the free count.
void CountAsFree(uint64_t bytes, uint64_t& total, uint64_t& freeBytes)
{
    // Clamped because the figures are sampled at different moments: a total of 100 less 150 gives
    // 0 instead of wrapping, while freeBytes still grows by 150.
    total -= bytes < total ? bytes : total;
    freeBytes += bytes;
}
} // namespace

int64_t MemoryUsage_NoExtraFreeBytes()
{
    return 0;
}

// The pool counts are read under the pools' own locks, never while holding
// "MemoryManagerMutex" (pools take that lock when they grow).
void Debug_GetMemoryUsage(uint64_t& total, uint64_t& freeBytes, uint64_t& peak)
{
    // Peak tracks requested sizes while total comes from the allocator's own figures, so peak can
    // be the smaller of the two.
    peak = MemoryManager::PeakHeapBytes();
    const struct mallinfo2 heap = mallinfo2();
    // Directly mapped blocks are counted in hblkhd, not uordblks, so large allocations would be
    // missed without the sum.
    total = heap.uordblks + heap.hblkhd;
    freeBytes = 0;
    CountAsFree(static_cast<uint64_t>(MemoryManager::BucketFreeBytes()), total, freeBytes);
    CountAsFree(static_cast<uint64_t>(HookTable<MemoryUsageSource>::Current().extraFreeBytes()), total, freeBytes);
}

void MemoryUsage_Print(uint64_t total, uint64_t freeBytes, uint64_t peak)
{
    PrintUsageLine("Total memory used = %lld (0x%08llx) bytes %.2fMB\n", total);
    PrintUsageLine("Free memory = %lld (0x%08llx) bytes %.2fMB\n", freeBytes);
    PrintUsageLine("Peak memory used = %lld (0x%08llx) bytes %.2fMB\n", peak);
}

void MemoryManager::DumpMemory(DumpCallback callback, void* userData, bool quiet)
{
    uint64_t total = 0;
    uint64_t freeBytes = 0;
    uint64_t peak = 0;
    Debug_GetMemoryUsage(total, freeBytes, peak);
    if (callback != nullptr)
    {
        const struct
        {
            const char* name;
            uint64_t value;
        } numbers[] = {{"totalUsed", total}, {"free", freeBytes}, {"peakUsage", peak}};
        for (const auto& number : numbers)
        {
            if (number.value != 0)
                callback(userData, number.name, number.value);
        }
    }
    // Quiet silences only the console lines; the callback has already had its numbers.
    if (!quiet)
        MemoryUsage_Print(total, freeBytes, peak);
}

void MemoryTrace_Event(const char* /*format*/, ...)
{
}

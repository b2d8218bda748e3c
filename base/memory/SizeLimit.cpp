/*
 * Checks a requested count against the caller's limit and physical memory.
 */
#include "base/memory/SizeLimit.h"

#include <unistd.h>

namespace
{
int64_t PhysicalMemory()
{
    static const int64_t bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        return pages > 0 && pageSize > 0 ? int64_t{pages} * pageSize : INT64_MAX;
    }();
    return bytes;
}
} // namespace

bool Size_Fits(int64_t count, int64_t largest, int64_t unitBytes)
{
    // Dividing avoids overflow in count * unitBytes: with 1000 bytes of memory and 16-byte units,
    // 62 passes and 63 fails.
    return count >= 0 && count <= largest && (unitBytes <= 0 || count <= PhysicalMemory() / unitBytes);
}

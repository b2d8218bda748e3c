/*
 * Spends spare time deleting pooled objects, list by list, and stops once the elapsed time exceeds
 * the budget. The caller's heads are updated in place, so a later call continues where this one
 * stopped.
 */
#include "runtime/objects/ObjectPoolDrain.h"

#include "base/time/Timing.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/ObjectPool.h"

#include <algorithm>

namespace
{
constexpr int32_t kDeletionsPerClockRead = 8;
} // namespace

int64_t ObjectPools_DrainLists(ZqObjectBase** heads, int32_t listCount, int64_t budget)
{
    if (budget <= 0)
        return 0;
    const int64_t start = Timing_GetTime();
    // Counts across lists: after 5 deletions in one list, the third in the next triggers the clock
    // read.
    int32_t deletions = 0;
    for (int32_t kind = 0; kind < listCount; ++kind)
    {
        ZqObjectBase* object = heads[kind];
        while (object != nullptr)
        {
            // Read before the deletion, which destroys the link.
            ZqObjectBase* next = object->m_pPoolNext;
            delete object;
            object = next;
            if (++deletions % kDeletionsPerClockRead != 0)
                continue;
            const int64_t spent = Timing_GetTime() - start;
            if (spent > budget)
            {
                // The rest starts a list of its own, so its first object must not point back at a
                // deleted one.
                if (next != nullptr)
                    next->m_pPoolPrev = nullptr;
                heads[kind] = next;
                return 0;
            }
        }
        heads[kind] = nullptr;
    }
    // With a budget of 500, 120 spent returns 380, while 620 spent returns 0.
    return std::max<int64_t>(budget - (Timing_GetTime() - start), 0);
}

int64_t ObjectPools_DrainFor(int64_t budget)
{
    return ObjectPools_DrainLists(ZqObjectBase_PoolHeads(), OBJECT_KIND_COUNT, budget);
}

// Deleting pooled freed script objects while the frame waits anyway.
#pragma once

#include <cstdint>

class ZqObjectBase;

// Deletes pooled objects from the lists (one head per object kind, walked in
// kind order) until the budget in microseconds is spent, reading the clock
// after every 8th deletion. A list cut short keeps its rest with a clean
// head. Returns the budget left, never negative.
int64_t ObjectPools_DrainLists(ZqObjectBase** heads, int32_t listCount, int64_t budget);

// The same over the runtime's object pools. Graphics pacing calls it too.
int64_t ObjectPools_DrainFor(int64_t budget);

// Statistics of the pool of 16-byte member cells that script objects keep
// their members in.
#pragma once

#include <cstdint>

// Bytes held by free member cells (pool and fast free list), 16 per cell.
int64_t MemberCellPool_FreeBytes();

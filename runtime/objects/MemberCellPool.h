// The 16-byte cells that script objects keep their member values in. Cells
// come from a fast free list (main thread, no lock) and, when it is empty,
// from a block pool of 65535 cells per 1 MB block guarded by "BucketMutex".
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Prepares the pool and its lock; called by the first object construction.
void MemberCellPool_Init();
// An uninitialised cell.
RValue* MemberCell_Alloc();
// Puts a cell (its value already released) on the free list.
void MemberCell_Free(RValue* cell);

// Bytes held by free member cells (pool and fast free list), 16 per cell.
int64_t MemberCellPool_FreeBytes();

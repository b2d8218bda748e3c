// Memory usage numbers of the memory manager, for the debugger, the
// "DumpMemory" report and the out-of-memory report.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

// Bytes held free inside busy heap memory besides the memory manager's
// pools: the script objects' member cells, installed at start-up. The
// fallback counts none.
int64_t MemoryUsage_NoExtraFreeBytes();

// Installed by LayerHooks_Process() (runner/layerhooks/LayerHooks_Process.cpp).
struct MemoryUsageSource
{
    int64_t (*extraFreeBytes)() = MemoryUsage_NoExtraFreeBytes;
};

// Total bytes busy in the C heap less what the pools and the member cells
// hold free, those free bytes, and the peak of heap bytes in use.
void Debug_GetMemoryUsage(uint64_t& total, uint64_t& freeBytes, uint64_t& peak);

// Prints each non-zero number as a line on the second main console.
void MemoryUsage_Print(uint64_t total, uint64_t freeBytes, uint64_t peak);

// Hook for a memory-trace log; nothing opens one, so it does nothing.
void MemoryTrace_Event(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The identifier of this machine, stable across runs.
#pragma once

// A new memory-managed text (MemoryManager::Free it): the system's machine
// id, or a fixed placeholder when none can be read.
char* Os_GetMachineId();

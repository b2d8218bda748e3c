// Freeing the buffers of the script buffer table.
#pragma once

#include <cstdint>

// Deletes the buffer in a valid slot and clears the slot. The table is not in
// place yet: no index names a buffer, so there is nothing to delete.
void BufferManager_Free(int32_t index);
// Deletes every buffer and clears every slot. The table is not in place yet:
// there is nothing to delete.
void BufferManager_FreeAll();

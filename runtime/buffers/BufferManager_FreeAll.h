// Freeing the buffers of the script buffer table.
#pragma once

#include <cstdint>

// Deletes the buffer in a valid slot and clears the slot.
void BufferManager_Free(int32_t index);
// Deletes every buffer and clears every slot.
void BufferManager_FreeAll();

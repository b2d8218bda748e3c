// Shutdown of the script buffer table.
#pragma once

// Deletes every buffer and clears every slot.
void BufferManager_FreeAll();

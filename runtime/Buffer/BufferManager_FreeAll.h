// Shutdown of the script buffer table.
#pragma once

// Deletes every buffer and clears every slot. The table is not in place yet:
// there is nothing to delete.
void BufferManager_FreeAll();

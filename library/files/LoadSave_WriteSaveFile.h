// Whole-file writes into the save area.
#pragma once

#include <cstdint>

// Resolves the name in the save area, creates its missing folders and writes
// the block as the whole file; false when the file cannot be written.
bool LoadSave_WriteSaveFile(const char* name, const void* data, int32_t size, void* context);

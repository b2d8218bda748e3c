// Whole-file writes and deletions in the save area.
#pragma once

#include <cstdint>

// Resolves the name in the save area, creates its missing folders and writes
// the block as the whole file; false when the file cannot be written. The
// bytes go to a new file beside the old one, which then replaces it, so a
// crash mid-write leaves the old file or the new one, never a part.
bool LoadSave_WriteSaveFile(const char* name, const void* data, int32_t size, void* context);
// The same, for writers whose script learns nothing of a failure (ini files,
// text files, buffers, images, the high scores): the log then names the file
// lost and why.
bool LoadSave_WriteSaveFileOrWarn(const char* name, const void* data, int32_t size);
// Resolves the name in the save area and deletes that file; true when it went.
bool LoadSave_DeleteSaveFile(const char* name);

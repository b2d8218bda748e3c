// Whole-file reads from the save area and from the game's own folder.
#pragma once

#include <cstdint>

// True when the name, resolved in the save area, can be opened for reading.
bool LoadSave_SaveFileExists(const char* name);
// True when the name can be opened from the save area or the game's folder.
bool LoadSave_FileExists(const char* name);
// A new memory block with the whole file and a terminating zero byte
// (MemoryManager::Free it), or null; size excludes the zero byte.
uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* size);
// Like LoadSave_ReadSaveFile, resolved in the game's folder.
uint8_t* LoadSave_ReadBundleFile(const char* name, int32_t* size);

// Existence tests and whole-file reads, through the file areas.
#pragma once

#include <cstdint>
#include <string>

// True when the name, resolved in the save area, opens for reading.
bool LoadSave_SaveFileExists(const char* name);
// True when the name, resolved in the bundle area, opens for reading.
bool LoadSave_FileExists(const char* name);
// The full path of an existing file: in the save area when the name exists
// there, else in the bundle when it exists there, else empty.
std::string LoadSave_ResolveExisting(const char* name);
// Reads the whole file at path (no resolution) into a new memory block with
// a zero byte after its end (MemoryManager::Free it); size (optional)
// receives the length. Null, with size untouched, when the file cannot be
// read or is 2 GB or longer.
uint8_t* LoadSave_ReadWholeFile(const char* path, int32_t* size);
// The whole file of the name resolved in the save area.
uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* size);
// The whole file of the name resolved in the bundle area.
uint8_t* LoadSave_ReadBundleFile(const char* name, int32_t* size);

// Receives an asynchronous read's block (null when the file could not be
// read; the callback owns the block) on a job worker.
using LoadSaveReadCallback = void (*)(uint8_t* data, int32_t size, void* user);
// Resolves the name in the bundle area now and reads the whole file on a job
// worker, which then calls the callback. False when nothing was queued (no
// name, no callback, no workers).
bool LoadSave_ReadBundleFileAsync(const char* name, LoadSaveReadCallback callback, void* user);

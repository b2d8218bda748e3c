// Binary file handles of the file builtins.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileHandle;

// Null when the file cannot be opened.
FileHandle* FileHandle_Open(const char* path, const char* mode);
// origin 0 start, 1 current, 2 end; the new position, or -1.
int64_t FileHandle_Seek(FileHandle* handle, int64_t offset, int origin);
int64_t FileHandle_Tell(FileHandle* handle);
// Bytes read.
size_t FileHandle_Read(void* dest, size_t size, size_t count, FileHandle* handle);
void FileHandle_Close(FileHandle* handle);

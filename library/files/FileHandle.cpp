/*
 * Wraps a C stream in a heap-allocated handle that owns it from FileHandle_Open until
 * FileHandle_Close. Seek, tell and read need a non-null handle.
 */
#include "library/files/FileHandle.h"

#include <cstdio>

struct FileHandle
{
    FILE* file;
};

FileHandle* FileHandle_Open(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    FILE* file = std::fopen(path, mode);
    return file != nullptr ? new FileHandle{file} : nullptr;
}

int64_t FileHandle_Seek(FileHandle* handle, int64_t offset, int origin)
{
    static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The range test comes first because origin indexes the table. fseek reports only success, so
    // the new position is asked for separately.
    if (origin < 0 || origin > 2 || std::fseek(handle->file, static_cast<long>(offset), kOrigins[origin]) != 0)
        return -1;
    return std::ftell(handle->file);
}

int64_t FileHandle_Tell(FileHandle* handle) { return std::ftell(handle->file); }

size_t FileHandle_Read(void* dest, size_t size, size_t count, FileHandle* handle)
{
    // fread counts whole items: with size 4, ten remaining bytes give 2 items and a result of 8.
    return std::fread(dest, size, count, handle->file) * size;
}

void FileHandle_Close(FileHandle* handle)
{
    if (handle == nullptr)
        return;
    std::fclose(handle->file);
    delete handle;
}

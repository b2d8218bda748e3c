// Small file-system services on UTF-8 names, used beneath the file areas:
// none of them resolves its name, callers hand in resolved paths.
#pragma once

#include <cstdio>
#include <string>

std::FILE* File_OpenUtf8(const char* path, const char* mode);
// True when the path opens for reading and is no folder.
bool File_ExistsUtf8(const char* path);
// 0 on success, as the C runtime's rename.
int File_RenameUtf8(const char* oldPath, const char* newPath);
bool Directory_ExistsUtf8(const char* path);
// True for an existing file that is neither a folder nor a device.
bool File_IsRegularUtf8(const char* path);
// Creates one folder; true when it was made.
bool Directory_CreateUtf8(const char* path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool Directory_CreatePath(const char* path);
// Creates the folders above a file name (the text up to its last separator).
void File_CreateParentDirectories(const char* path);
// Removes the folder with everything in it. Stops at the first entry that
// cannot be removed, which then stays with its folders.
void Directory_DestroyUtf8(const char* path);
// The process's current folder, without a trailing separator.
std::string GetWorkingDirectoryUtf8();

/*
 * Turns a name into a save-area or game-folder path, then tests or reads the file there. The
 * existence checks open the file for reading, so one that exists but cannot be opened counts as
 * absent. The two read functions differ only in how they build the path.
 */
#include "library/files/LoadSave_ReadFile.h"

#include "library/files/LoadSave_ResolveSavePath.h"
#include "runner/Win32/ForgeloomM/SaveArea.h"
#include "runtime/Platform/MemoryManager.h"

#include <climits>
#include <cstdio>
#include <string>

namespace
{
std::string BundlePath(const char* name)
{
    // The empty path makes Readable and ReadWhole fail without opening anything.
    if (name == nullptr)
        return {};
    return name[0] == '/' ? std::string(name) : GetGameFileDirectory() + name;
}

std::string SavePath(const char* name)
{
    char path[2048];
    LoadSave_ResolveSavePath(path, sizeof path, name);
    return path;
}

bool Readable(const std::string& path)
{
    if (path.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

uint8_t* ReadWhole(const std::string& path, int32_t* size)
{
    *size = 0;
    if (path.empty())
        return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    uint8_t* block = nullptr;
    // Stays -1 when the seek fails, so the range check below also catches that case.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    // Files that a 32-bit size cannot describe are not read.
    if (length >= 0 && length < INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0)
    {
        // One byte more than the file for the terminating zero: 5 bytes take a block of 6. An
        // empty file still gives a non-null block with size 0.
        block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(length) + 1, __FILE__, __LINE__, false));
        if (std::fread(block, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length))
        {
            block[length] = 0;
            *size = static_cast<int32_t>(length);
        }
        else
        {
            // A short read counts as failure, so the caller gets null and size 0, not part of a
            // file.
            MemoryManager::Free(block);
            block = nullptr;
        }
    }
    std::fclose(file);
    return block;
}
} // namespace

bool LoadSave_SaveFileExists(const char* name) { return Readable(SavePath(name)); }

// The save area is tried first; the game's folder is checked only when that fails.
bool LoadSave_FileExists(const char* name) { return LoadSave_SaveFileExists(name) || Readable(BundlePath(name)); }

uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* size) { return ReadWhole(SavePath(name), size); }

uint8_t* LoadSave_ReadBundleFile(const char* name, int32_t* size) { return ReadWhole(BundlePath(name), size); }

/*
 * Tests for files and reads them whole, after mapping a name to a full path in the save or bundle
 * area. The readers by name all end in LoadSave_ReadWholeFile, which hands its caller a block from
 * MemoryManager. The asynchronous read resolves the path on the calling thread and passes it to a
 * job worker in an AsyncRead, which the worker deletes after the callback.
 */
#include "base/files/LoadSave_ReadFile.h"

#include "base/files/LoadSave_Resolve.h"
#include "base/files/Support_FileM.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/JobManager.h"

#include <climits>
#include <cstdio>
#include <string>

namespace
{
constexpr int kPathSize = 2048;

struct ResolvedPath
{
    char text[kPathSize];
};

// The resolver's result code is not needed: a null or refused name, or a path too long for the
// buffer, leaves the text empty.
ResolvedPath SavePath(const char* name)
{
    ResolvedPath path;
    LoadSave_ResolveSavePath(path.text, kPathSize, name);
    return path;
}

ResolvedPath BundlePath(const char* name)
{
    ResolvedPath path;
    LoadSave_ResolveBundlePath(path.text, kPathSize, name);
    return path;
}

struct AsyncRead
{
    std::string path;
    LoadSaveReadCallback callback;
    void* user;
};

void AsyncRead_Run(void* data)
{
    auto* job = static_cast<AsyncRead*>(data);
    int32_t size = 0;
    uint8_t* block = LoadSave_ReadWholeFile(job->path.c_str(), &size);
    // After a failed read the callback still runs, with a null block and size 0.
    job->callback(block, size, job->user);
    delete job;
}
} // namespace

bool LoadSave_SaveFileExists(const char* name) { return File_ExistsUtf8(SavePath(name).text); }

std::string LoadSave_ResolveExisting(const char* name)
{
    const ResolvedPath save = SavePath(name);
    if (File_ExistsUtf8(save.text))
        return save.text;
    const ResolvedPath bundle = BundlePath(name);
    return File_ExistsUtf8(bundle.text) ? bundle.text : std::string();
}

bool LoadSave_FileExists(const char* name) { return File_ExistsUtf8(BundlePath(name).text); }

uint8_t* LoadSave_ReadWholeFile(const char* path, int32_t* size)
{
    std::FILE* file = File_OpenUtf8(path, "rb");
    if (file == nullptr)
        return nullptr;
    uint8_t* block = nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    // Files that a 32-bit size cannot describe are not read.
    if (length >= 0 && length < INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0)
    {
        // One byte more than the file for the closing zero, so a 10-byte file takes 11. An empty
        // file therefore gives a block too, with size 0, and stays distinct from a failed read.
        block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<uint64_t>(length) + 1, __FILE__, __LINE__, false));
        if (std::fread(block, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length))
        {
            block[length] = 0;
            if (size != nullptr)
                *size = static_cast<int32_t>(length);
        }
        else
        {
            MemoryManager::Free(block);
            block = nullptr;
        }
    }
    std::fclose(file);
    return block;
}

uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* size) { return LoadSave_ReadWholeFile(SavePath(name).text, size); }

uint8_t* LoadSave_ReadBundleFile(const char* name, int32_t* size)
{
    return LoadSave_ReadWholeFile(BundlePath(name).text, size);
}

bool LoadSave_ReadBundleFileAsync(const char* name, LoadSaveReadCallback callback, void* user)
{
    if (name == nullptr || callback == nullptr || g_pJobManager == nullptr)
        return false;
    auto* job = new AsyncRead{BundlePath(name).text, callback, user};
    // Once queued, the job belongs to the worker and may already be deleted when AddJob returns,
    // so it must not be touched here. Only a negative result leaves it to be deleted below.
    if (g_pJobManager->AddJob(AsyncRead_Run, 0, job, -1, nullptr, 0) >= 0)
        return true;
    delete job;
    return false;
}

/*
 * Replaces or deletes whole files in the save area. Write checks its arguments and resolves the
 * name, then WriteResolved creates the folders, fills a temporary sibling, flushes it to disk and
 * renames it over the target. That order matters: the old file keeps its name until the new
 * content is complete. On failure the sibling is removed and the errno goes back to Write for the
 * optional warning.
 */
#include "base/files/LoadSave_WriteSaveFile.h"

#include "base/files/LoadSave_Resolve.h"
#include "base/console/Console.h"
#include "base/files/SaveTempFiles.h"
#include "base/files/Support_FileM.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
// Atomic, so threads saving at once draw different numbers; the process id is passed along with it
// for the name.
std::atomic<uint32_t> s_tempCounter{0};

// write may take only part of the block: if 60 of 100 bytes go, the loop continues with the other
// 40. An interrupted call is repeated.
bool WriteAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A new file beside path that no other writer uses; -1 when none can be made.
int CreateSibling(const std::string& path, std::string* temp)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        *temp = SaveTemp_Name(path, ::getpid(), s_tempCounter++);
        // O_EXCL makes open fail when the name is already taken, so another writer's file is never
        // opened; only that case tries the next number.
        const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}
} // namespace

namespace
{
// The write itself; on failure *error holds the reason's errno.
bool WriteResolved(const char* path, const void* data, int32_t size, int* error)
{
    File_CreateParentDirectories(path);
    std::string temp;
    const int fd = CreateSibling(path, &temp);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bool written = WriteAll(fd, static_cast<const uint8_t*>(data), static_cast<size_t>(size));
    // The bytes reach the disk before the name moves over to them.
    written = ::fsync(fd) == 0 && written;
    // close stands on the left of the && so that it runs even after a failed write.
    written = ::close(fd) == 0 && written;
    if (written && File_RenameUtf8(temp.c_str(), path) == 0)
        return true;
    *error = errno;
    ::unlink(temp.c_str());
    return false;
}

bool Write(const char* name, const void* data, int32_t size, bool warn)
{
    // Null data is accepted with size 0 and makes an empty file.
    if (size < 0 || (data == nullptr && size > 0))
        return false;
    char path[2048];
    LoadSave_ResolveSavePath(path, sizeof(path), name);
    if (path[0] == '\0')
        return false;
    int error = 0;
    if (WriteResolved(path, data, size, &error))
        return true;
    if (warn)
        g_pMainConsole->Output("WARNING: %s could not be saved (%s); what was written to it is lost. Check that its "
                               "folder exists and that you may write to it.\n",
                               path, std::strerror(error));
    return false;
}
} // namespace

bool LoadSave_WriteSaveFile(const char* name, const void* data, int32_t size, void*)
{
    return Write(name, data, size, false);
}

bool LoadSave_WriteSaveFileOrWarn(const char* name, const void* data, int32_t size)
{
    return Write(name, data, size, true);
}

bool LoadSave_DeleteSaveFile(const char* name)
{
    char path[2048];
    LoadSave_ResolveSavePath(path, sizeof(path), name);
    return path[0] != '\0' && ::unlink(path) == 0;
}

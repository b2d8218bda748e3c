/*
 * Wraps C runtime and POSIX file calls, turning away null names before they reach the system.
 * Results come back as plain values, and the two void functions report no failure at all. Removing
 * a folder tree recurses through a helper that empties a folder before its parent call removes it.
 */
#include "base/files/Support_FileM.h"

#include "host/paths/HostPaths.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace
{
// Follows links, so a link to a folder counts as a folder. The info is filled only when this
// returns true.
bool Stat(const char* path, struct stat* info) { return path != nullptr && ::stat(path, info) == 0; }

// Removes the entries of a folder depth first; false at the first failure.
bool DestroyContents(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    // All names are gathered and the folder is closed before anything is removed, so the listing
    // does not change while it is read and the recursion does not pile up open folders.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names)
    {
        const std::string path = folder + "/" + name;
        struct stat info;
        // Links are removed themselves, never followed out of the folder.
        if (::lstat(path.c_str(), &info) != 0)
            return false;
        if (S_ISDIR(info.st_mode))
        {
            if (!DestroyContents(path) || ::rmdir(path.c_str()) != 0)
                return false;
        }
        else if (::unlink(path.c_str()) != 0)
            return false;
    }
    return true;
}
} // namespace

std::FILE* File_OpenUtf8(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr || path[0] == '\0')
        return nullptr;
    return std::fopen(path, mode);
}

bool File_ExistsUtf8(const char* path)
{
    std::FILE* file = File_OpenUtf8(path, "rb");
    if (file == nullptr)
        return false;
    // A folder opens for reading here, but is no file.
    struct stat info;
    // Asks about the open file rather than the path, so the answer concerns what was really
    // opened.
    const bool folder = ::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
    std::fclose(file);
    return !folder;
}

int File_RenameUtf8(const char* oldPath, const char* newPath)
{
    if (oldPath == nullptr || newPath == nullptr)
        return -1;
    // By POSIX rules an existing file at the new path is replaced in one step.
    return std::rename(oldPath, newPath);
}

bool Directory_ExistsUtf8(const char* path)
{
    struct stat info;
    return Stat(path, &info) && S_ISDIR(info.st_mode);
}

bool File_IsRegularUtf8(const char* path)
{
    struct stat info;
    return Stat(path, &info) && S_ISREG(info.st_mode);
}

// An existing folder gives false, and so does a missing parent. The process's umask narrows the
// 0777.
bool Directory_CreateUtf8(const char* path) { return path != nullptr && ::mkdir(path, 0777) == 0; }

bool Directory_CreatePath(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    return HostPaths_CreateFolders(path);
}

void File_CreateParentDirectories(const char* path)
{
    if (path == nullptr)
        return;
    const char* cut = std::strrchr(path, '/');
    // "a/b/c.txt" creates "a/b"; a bare name or "/c.txt" has no folder to create.
    if (cut != nullptr && cut != path)
        Directory_CreatePath(std::string(path, cut).c_str());
}

void Directory_DestroyUtf8(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    // rmdir takes only an empty folder, so it runs once the contents are gone.
    if (DestroyContents(path))
        ::rmdir(path);
}

std::string GetWorkingDirectoryUtf8()
{
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        // ERANGE means that the buffer is too small, and it doubles from 256 to 512 and on;
        // another error gives an empty string.
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    std::string folder(buffer.data());
    // The root "/" keeps its separator, as it would otherwise become empty.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

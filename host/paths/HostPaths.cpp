/*
 * Finds the program and the user's data folder, creates folder chains and tells why a file cannot
 * be read. Failure gives an empty string or false, except in HostPaths_ReadProblem, where an empty
 * string means success.
 */
#include "host/paths/HostPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    // Stops at one character, so the root stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

bool MakeFolder(const std::string& path)
{
    // EEXIST also comes up for a plain file of that name, hence the stat.
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
        struct stat st{};
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

} // namespace

std::string HostPaths_ExecutablePath()
{
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without an error, so a full buffer counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= path.size())
        return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

std::string HostPaths_UserDataFolder()
{
    // Relative values of XDG_DATA_HOME are invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return WithoutTrailingSlashes(xdg);
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    return WithoutTrailingSlashes(home) + "/.local/share";
}

bool HostPaths_CreateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Failures on the way are passed over, as the last step decides: "/a/b/c" tries /a, /a/b and
    // then the whole path.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        MakeFolder(path.substr(0, slash));
    return MakeFolder(WithoutTrailingSlashes(path));
}

std::string HostPaths_ReadProblem(const char* path)
{
    struct stat st{};
    if (stat(path, &st) != 0)
        return std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return std::strerror(EISDIR);
    // Checked before open, which could block on a FIFO.
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    // stat needs no read permission on the file itself, so only opening shows whether it is
    // granted.
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    return {};
}

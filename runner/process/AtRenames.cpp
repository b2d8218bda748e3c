/*
 * Turns '@' in file names into folders. MoveAtNamedFiles collects the names whose text passes
 * AtName_IsMovable, then checks each entry on disk just before MoveOne moves it. The file
 * operations go through one open folder descriptor, so they don't depend on the working directory.
 */
#include "runner/process/AtRenames.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsUsablePart(const char* begin, const char* end)
{
    // An empty part comes from a leading, trailing or doubled '@', as in "a@@b". Refusing ".."
    // stops a name from climbing out of the folder.
    const size_t length = static_cast<size_t>(end - begin);
    if (length == 0)
        return false;
    return !(length == 1 && begin[0] == '.') && !(length == 2 && begin[0] == '.' && begin[1] == '.');
}

// Hidden (dot) files, read-only files, links and anything but plain files stay.
bool IsMovableFile(int folderFd, const char* name)
{
    if (name[0] == '.')
        return false;
    // Not following links makes a link report itself, so the plain file test rejects it.
    struct stat st{};
    if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
}

// Moves without replacing a file that already has the target name.
bool MoveWithoutReplacing(int folderFd, const char* from, const char* to)
{
    if (renameat2(folderFd, from, folderFd, to, RENAME_NOREPLACE) == 0)
        return true;
    // These two mean the flag or the call is unsupported; other errors, such as an existing
    // target, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name.
    if (linkat(folderFd, from, folderFd, to, 0) != 0)
        return false;
    return unlinkat(folderFd, from, 0) == 0;
}

void MoveOne(int folderFd, const char* name)
{
    std::string target(name);
    for (size_t at = target.find('@'); at != std::string::npos; at = target.find('@', at + 1)) {
        // Cuts the text short for mkdirat: "a@b@c" creates "a", then "a/b". An existing folder is
        // fine, and after a real failure the move fails too.
        target[at] = '\0';
        mkdirat(folderFd, target.c_str(), 0755);
        target[at] = '/';
    }
    MoveWithoutReplacing(folderFd, name, target.c_str());
}

} // namespace

bool AtName_IsMovable(const char* name)
{
    if (std::strchr(name, '@') == nullptr)
        return false;
    const char* partStart = name;
    for (const char* p = name;; ++p) {
        if (*p == '@' || *p == '\0') {
            if (!IsUsablePart(partStart, p))
                return false;
            if (*p == '\0')
                return true;
            partStart = p + 1;
        }
    }
}

void MoveAtNamedFiles(const char* folder)
{
    const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    // closedir closes the descriptor it was given, so the listing gets a duplicate and folderFd
    // stays open for the moves.
    const int listingFd = dup(folderFd);
    DIR* listing = listingFd >= 0 ? fdopendir(listingFd) : nullptr;
    if (listing == nullptr) {
        if (listingFd >= 0)
            close(listingFd);
        close(folderFd);
        return;
    }
    // Names are taken first: the moves create folders while the listing runs.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        if (AtName_IsMovable(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    closedir(listing);
    for (const std::string& name : names) {
        if (IsMovableFile(folderFd, name.c_str()))
            MoveOne(folderFd, name.c_str());
    }
    close(folderFd);
}

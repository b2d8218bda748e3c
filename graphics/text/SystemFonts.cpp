/*
 * Turns a font name into a file path by trying a fixed list of folders, and reads that file on
 * request. The existence check and the reader both go through Font_FindSystemFont, so they agree
 * on which file a name means. Nothing is cached: each call searches the disk again.
 */
#include "graphics/text/SystemFonts.h"

#include "base/files/LoadSave_ReadFile.h"
#include "host/paths/HostPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The order is the priority: the user's folders come before the machine's, and an unset or empty
// HOME drops its entry.
std::vector<fs::path> Folders()
{
    std::vector<fs::path> folders;
    folders.emplace_back(fs::path(HostPaths_UserDataFolder()) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home)
        folders.emplace_back(fs::path(home) / ".fonts");
    folders.emplace_back("/usr/local/share/fonts");
    folders.emplace_back("/usr/share/fonts");
    return folders;
}

bool IsFile(const fs::path& path)
{
    // With an error code, a missing or unreadable path gives false instead of an exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A file of this exact name in the folder or below it.
std::string FindBelow(const fs::path& folder, const std::string& fileName)
{
    std::error_code error;
    // A folder that cannot be opened sets error, so the loop never starts.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error))
        if (it->path().filename() == fileName && IsFile(it->path()))
            return it->path().string();
    return {};
}
} // namespace

std::string Font_FindSystemFont(const char* name)
{
    if (!name || !*name)
        return {};
    const std::string candidates[2] = {name, std::string(name) + ".ttf"};
    const std::vector<fs::path> folders = Folders();
    for (const std::string& candidate : candidates)
    {
        // An absolute name replaces the folder when joined, so a full path finds itself.
        for (const fs::path& folder : folders)
            if (IsFile(folder / candidate))
                return (folder / candidate).string();
        // Plain file names are also looked for in the folders' subfolders,
        // where packaged fonts live.
        if (candidate.find('/') == std::string::npos)
            for (const fs::path& folder : folders)
                if (std::string found = FindBelow(folder, candidate); !found.empty())
                    return found;
    }
    return {};
}

bool Font_SystemFontExists(const char* name)
{
    return !Font_FindSystemFont(name).empty();
}

uint8_t* Font_ReadSystemFont(const char* name, int32_t* size)
{
    const std::string path = Font_FindSystemFont(name);
    return path.empty() ? nullptr : LoadSave_ReadWholeFile(path.c_str(), size);
}

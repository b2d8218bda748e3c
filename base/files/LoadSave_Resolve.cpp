#include "base/files/LoadSave_Resolve.h"

#include "base/console/Console.h"
#include "base/files/PathWhitelist.h"
#include "base/files/SaveArea.h"
#include "base/files/Support_FileM.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"

#include <cstring>
#include <vector>

namespace
{
// The rest of path after the folder root when path lies in it (the rest is
// empty or starts with '/'); false otherwise. A root that merely shares a
// name prefix ("/a/game" and "/a/games") is another folder.
bool Within(const std::string& path, std::string root, std::string* rest)
{
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root.empty())
        return false;
    if (root == "/")
    {
        *rest = path;
        return true;
    }
    if (path.compare(0, root.size(), root) != 0 || (path.size() > root.size() && path[root.size()] != '/'))
        return false;
    *rest = path.substr(root.size());
    return true;
}

// folder ends with '/'; rest is empty or starts with '/'.
std::string Join(const std::string& folder, const std::string& rest)
{
    return rest.empty() ? folder : folder + rest.substr(1);
}

int Output(char* out, int size, const std::string& path)
{
    // A path that does not fit is refused rather than cut to another name.
    if (path.size() + 1 > static_cast<size_t>(size))
        out[0] = '\0';
    else
        std::memcpy(out, path.c_str(), path.size() + 1);
    return 0;
}

bool FreeAccess() { return g_Options.freeFileAccess != 0; }
} // namespace

std::string LoadSave_FullPath(const char* name)
{
    std::string text = name != nullptr ? name : "";
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (text.empty() || text[0] != '/')
        text = GetWorkingDirectoryUtf8() + "/" + text;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string full;
    for (const std::string& part : parts)
        full += "/" + part;
    return full.empty() ? std::string("/") : full;
}

std::string LoadSave_BundleFolder()
{
    const std::string& gameFile = g_RunnerSettings.gameFile;
    if (gameFile.empty())
        return {};
    std::string folder = LoadSave_FullPath(gameFile.c_str());
    folder.erase(folder.find_last_of('/'));
    return folder + "/";
}

int LoadSave_ResolveBundlePath(char* out, int size, const char* name)
{
    if (out == nullptr || size <= 0)
        return name == nullptr ? -1 : 0;
    out[0] = '\0';
    if (name == nullptr)
        return -1;
    if (name[0] == '\0')
        return 0;
    const std::string full = LoadSave_FullPath(name);
    const std::string bundle = LoadSave_BundleFolder();
    std::string rest;
    if (Within(full, bundle, &rest))
        return Output(out, size, full);
    if (Within(full, GetWorkingDirectoryUtf8(), &rest))
        return bundle.empty() ? 0 : Output(out, size, Join(bundle, rest));
    if (FreeAccess() || PathWhitelist_Allows(BundleWhitelist, full.c_str()))
        return Output(out, size, full);
    return 0;
}

int LoadSave_ResolveSavePath(char* out, int size, const char* name)
{
    if (out != nullptr && size > 0)
        out[0] = '\0';
    if (name == nullptr || name[0] == '\0')
        return -1;
    if (out == nullptr || size <= 0)
        return 0;
    const std::string full = LoadSave_FullPath(name);
    const std::string& save = GetSavePrePend();
    const bool allowed = PathWhitelist_Allows(SaveWhitelist, full.c_str());
    std::string rest;
    std::string resolved;
    // The save area is tested first: it often lies under the working folder
    // (a game started from the home folder), and a path already in it stays.
    if (Within(full, save, &rest))
        resolved = full;
    else if (!save.empty() && Within(full, LoadSave_BundleFolder(), &rest))
        resolved = Join(save, rest);
    else if (!save.empty() && Within(full, GetWorkingDirectoryUtf8(), &rest))
        resolved = Join(save, rest);
    if (!resolved.empty())
    {
        if (allowed)
            g_pMainConsole->Output("Warning! Save location - redirected to: '%s'\n", resolved.c_str());
        return Output(out, size, resolved);
    }
    if (FreeAccess() || allowed)
        return Output(out, size, full);
    g_pMainConsole->Output("Error! not allowing file operation with filename '%s'.\n", full.c_str());
    return 0;
}

/*
 * Runs one file search at a time for scripts. file_find_first collects all matching names into
 * s_search, from the save area and then the bundle, and returns the first; file_find_next only
 * moves a cursor along that stored list. Files made or deleted meanwhile therefore do not alter a
 * running search, while a new file_find_first replaces it.
 */
#include "library/files/Builtins_FileFind.h"

#include "base/files/LoadSave_Resolve.h"
#include "library/files/File_Attributes.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <vector>

namespace
{
struct Search
{
    std::vector<std::string> names;
    // Index of the name handed out last, or the size of names once the search has run out.
    size_t cursor = 0;
    bool active = false;
};

Search s_search;

// Folders pass only when the folder bit is asked for. Other entries pass when no other bit is
// asked for, or when they share one: wanted 0 lists files but no folders.
bool Taken(uint32_t bits, uint32_t wanted)
{
    if ((bits & kFileAttributeFolder) != 0)
        return (wanted & kFileAttributeFolder) != 0;
    return (wanted & ~kFileAttributeFolder) == 0 || (bits & wanted) != 0;
}

void SetText(RValue& result, const char* text) { RValue_InitString(&result, text); }

// Appends to names the entries of the pattern's folder that match its last
// part ("*" and "?" as wildcards, "*.*" for every name) and pass the
// attribute filter; "." and ".." and names already listed are skipped.
void List(const std::string& pattern, uint32_t wanted, std::vector<std::string>& names)
{
    const size_t slash = pattern.rfind('/');
    if (pattern.empty() || slash == std::string::npos)
        return;
    const std::string folder = pattern.substr(0, slash + 1);
    std::string match = pattern.substr(slash + 1);
    // fnmatch would insist on a dot in the name, so "README" would be missed.
    if (match == "*.*")
        match = "*";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir))
    {
        // Copied, because the next readdir call may overwrite the entry.
        const std::string name = entry->d_name;
        // FNM_NOESCAPE makes a backslash in the pattern an ordinary character.
        if (name == "." || name == ".." || ::fnmatch(match.c_str(), name.c_str(), FNM_NOESCAPE) != 0)
            continue;
        const uint32_t bits = File_GetAttributes((folder + name).c_str()) & kFileAttributeMask;
        if (Taken(bits, wanted) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    ::closedir(dir);
}
} // namespace

LIBRARY_BUILTIN(F_FileFindFirst)
{
    s_search = {};
    const char* pattern = Arg_GetString(args, 0);
    const uint32_t wanted = static_cast<uint32_t>(Arg_GetInt32(args, 1));
    char save[1024];
    char bundle[1024];
    LoadSave_ResolveSavePath(save, sizeof save, pattern);
    LoadSave_ResolveBundlePath(bundle, sizeof bundle, pattern);
    List(save, wanted, s_search.names);
    List(bundle, wanted, s_search.names);
    s_search.active = !s_search.names.empty();
    SetText(result, s_search.active ? s_search.names[0].c_str() : "");
}

LIBRARY_BUILTIN(F_FileFindNext)
{
    // With three names the cursor goes 0, 1, 2; the call after that fails this test and parks it
    // at 3, so further calls keep giving the empty string.
    if (s_search.active && s_search.cursor + 1 < s_search.names.size())
        SetText(result, s_search.names[++s_search.cursor].c_str());
    else
    {
        s_search.cursor = s_search.names.size();
        SetText(result, "");
    }
}

LIBRARY_BUILTIN(F_FileFindClose) { s_search = {}; }

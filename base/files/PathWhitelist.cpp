/*
 * Keeps two lists of paths, one for the bundle area and one for the save area, and tells whether a
 * path is on them. Folder entries match as a case-sensitive prefix, file entries as the whole path
 * with case ignored.
 */
#include "base/files/PathWhitelist.h"

#include "base/encoding/Utf8.h"

#include <cstring>
#include <cwctype>

PathWhitelist BundleWhitelist{nullptr};
PathWhitelist SaveWhitelist{nullptr};

namespace
{
// A folder entry covers the path when its bytes start the path: comparing
// whole UTF-8 sequences byte for byte is comparing their code points.
bool IsPrefix(const char* prefix, const char* path) { return std::strncmp(prefix, path, std::strlen(prefix)) == 0; }

bool SameIgnoringCase(const char* a, const char* b)
{
    for (;;)
    {
        const uint32_t ca = Utf8_GetChar(a);
        const uint32_t cb = Utf8_GetChar(b);
        if (std::towlower(static_cast<wint_t>(ca)) != std::towlower(static_cast<wint_t>(cb)))
            return false;
        // Both characters are equal here, so a zero means both strings ended together.
        if (ca == 0)
            return true;
    }
}
} // namespace

const char* PathWhitelist_Add(PathWhitelist& list, const char* path, bool is_directory)
{
    if (path == nullptr)
        return nullptr;
    auto* entry = new PathWhitelistEntry{list.load(), strdup(path), static_cast<uint8_t>(is_directory ? 1 : 0)};
    // The entry is complete before it becomes the list head. When another thread changed the head
    // first, the failed exchange stores the current head in entry->next, so the empty loop body
    // simply tries again.
    while (!list.compare_exchange_weak(entry->next, entry))
    {
    }
    return entry->path;
}

bool PathWhitelist_CoversDirectory(const PathWhitelist& list, const char* path)
{
    if (path == nullptr)
        return false;
    for (const PathWhitelistEntry* e = list.load(); e != nullptr; e = e->next)
        if (e->is_directory != 0 && IsPrefix(e->path, path))
            return true;
    return false;
}

bool PathWhitelist_Allows(const PathWhitelist& list, const char* path)
{
    if (path == nullptr)
        return false;
    for (const PathWhitelistEntry* e = list.load(); e != nullptr; e = e->next)
        if (e->is_directory != 0 ? IsPrefix(e->path, path) : SameIgnoringCase(e->path, path))
            return true;
    return false;
}

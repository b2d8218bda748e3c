// Paths let through the file areas although they lie outside them: a file the
// user picked in a dialog, a folder an extension registered. Entries are
// pushed at the front and live until the process ends; readers on any thread
// walk the list without a lock.
#pragma once

#include <atomic>
#include <cstdint>

struct PathWhitelistEntry
{
    PathWhitelistEntry* next;
    char* path;           // owned UTF-8 copy
    uint8_t is_directory; // 1: a folder prefix, 0: an exact file name
};

using PathWhitelist = std::atomic<PathWhitelistEntry*>;

extern PathWhitelist BundleWhitelist; // consulted by the bundle resolver
extern PathWhitelist SaveWhitelist;   // consulted by the save resolver

// Pushes a new entry with a copy of the path; returns the copy.
const char* PathWhitelist_Add(PathWhitelist& list, const char* path, bool is_directory);
// True when some folder entry is a prefix of the path (letter case significant).
bool PathWhitelist_CoversDirectory(const PathWhitelist& list, const char* path);
// True when some folder entry is a prefix of the path, or some file entry is
// the path with letter case ignored.
bool PathWhitelist_Allows(const PathWhitelist& list, const char* path);

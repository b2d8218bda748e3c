// The temporary files a whole-file write fills before it renames them over
// their target: "<target>.~<pid>-<n>", n counting the process's writes.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

std::string SaveTemp_Name(const std::string& target, pid_t pid, uint32_t n);
// Deletes, anywhere under the folder, the temporary files of processes that
// no longer run: a write killed midway leaves its file behind. Those of
// running processes stay, since another runner may be filling them.
void SaveTemp_RemoveStale(const std::string& folder);

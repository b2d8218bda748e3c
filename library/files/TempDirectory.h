// The temporary folder, found once at runner initialisation.
#pragma once

#include <string>

// Caches $TMPDIR, else "/tmp" (no trailing separator); returns the cache.
const std::string& TempDirectory_Init();
// A copy of the cached folder (empty before TempDirectory_Init).
std::string TempDirectory_Get();

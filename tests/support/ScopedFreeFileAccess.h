// Free file access for one test, as a game's options may turn it on: the
// file areas then let absolute paths (such as a test's temporary folder)
// through unchanged.
#pragma once

#include "base/options/Options.h"

class ScopedFreeFileAccess
{
public:
    ScopedFreeFileAccess() : m_saved(g_Options.freeFileAccess) { g_Options.freeFileAccess = 1; }
    ~ScopedFreeFileAccess() { g_Options.freeFileAccess = m_saved; }
    ScopedFreeFileAccess(const ScopedFreeFileAccess&) = delete;
    ScopedFreeFileAccess& operator=(const ScopedFreeFileAccess&) = delete;

private:
    uint8_t m_saved;
};

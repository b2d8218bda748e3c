/*
 * Keeps the temporary folder in one shared string that TempDirectory_Init sets and
 * TempDirectory_Get copies.
 */
#include "library/files/TempDirectory.h"

#include <cstdlib>

namespace
{
std::string s_tempDirectory;
}

const std::string& TempDirectory_Init()
{
    const char* folder = std::getenv("TMPDIR");
    s_tempDirectory = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
    // "/tmp//" becomes "/tmp"; the size test keeps a lone "/" whole.
    while (s_tempDirectory.size() > 1 && s_tempDirectory.back() == '/')
        s_tempDirectory.pop_back();
    return s_tempDirectory;
}

std::string TempDirectory_Get() { return s_tempDirectory; }

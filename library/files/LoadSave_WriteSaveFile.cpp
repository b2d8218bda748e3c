#include "library/files/LoadSave_WriteSaveFile.h"

#include "host/paths/HostPaths.h"
#include "library/files/LoadSave_ResolveSavePath.h"

#include <cstdio>
#include <string>

namespace
{
// Creates the folders above a file name: the text up to its last separator.
void CreateParentFolders(const std::string& path)
{
    const size_t cut = path.find_last_of("/\\");
    if (cut != std::string::npos && cut > 0)
        HostPaths_CreateFolders(path.substr(0, cut));
}
} // namespace

bool LoadSave_WriteSaveFile(const char* name, const void* data, int32_t size, void*)
{
    if (size < 0 || (data == nullptr && size > 0))
        return false;
    char path[2048];
    LoadSave_ResolveSavePath(path, sizeof(path), name);
    if (path[0] == '\0')
        return false;
    CreateParentFolders(path);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    // A short write or a failed flush is reported: the file is not whole.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

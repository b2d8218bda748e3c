/*
 * Builds the attribute bits from one stat call, which follows links, and from the name.
 */
#include "library/files/File_Attributes.h"

#include <cstring>
#include <sys/stat.h>

uint32_t File_GetAttributes(const char* path)
{
    struct stat info;
    if (path == nullptr || ::stat(path, &info) != 0)
        return 0;
    uint32_t bits = 0;
    if (S_ISDIR(info.st_mode))
        bits |= kFileAttributeFolder;
    if ((info.st_mode & S_IWUSR) == 0)
        bits |= kFileAttributeReadOnly;
    const char* slash = std::strrchr(path, '/');
    // Tests the first character after the last slash, so "/a/.b" is hidden and "/.a/b" is not.
    if ((slash != nullptr ? slash[1] : path[0]) == '.')
        bits |= kFileAttributeHidden;
    return bits;
}

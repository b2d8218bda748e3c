/*
 * Passes the single argument to write as the output path. Help is tested first, because a lone
 * "-h" has the right count and would otherwise become the path.
 */
#include "tools/common/ToolMain.h"

#include <cstdio>
#include <cstring>

int ToolMain_WriteOne(int argc, char** argv, const char* name, const char* usage, bool (*write)(const char* path))
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (!write(argv[1])) {
        std::fprintf(stderr, "%s: cannot write %s (check that its folder exists and is writable)\n", name, argv[1]);
        return 1;
    }
    return 0;
}

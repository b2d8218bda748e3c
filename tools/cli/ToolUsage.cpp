/*
 * Looks for a help word before it considers argumentsFit, so help wins over a wrong count. When
 * the tool may go on, exitCode stays untouched.
 */
#include "tools/cli/ToolUsage.h"

#include <cstdio>
#include <cstring>

bool Tool_EndsAtUsage(int argc, char** argv, bool argumentsFit, const char* usage, int& exitCode)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            exitCode = 0;
            return true;
        }
    }
    if (argumentsFit)
        return false;
    std::fputs(usage, stderr);
    exitCode = 2;
    return true;
}

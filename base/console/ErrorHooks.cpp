/*
 * Fallback error hooks: both print functions ignore their flags and return to the caller, even for
 * a fatal error.
 */
#include "base/console/ErrorHooks.h"

#include "base/console/Console.h"

#include <cstdio>
#include <cstdlib>

namespace {

void PrintError(const char* text)
{
    g_pSecondMainConsole->Output("ERROR!!! :: %s\n", text != nullptr ? text : "");
}

} // namespace

void ErrorHooks_PrintRaisedError(const char* text, bool /*fatal*/, bool /*noThrow*/)
{
    PrintError(text);
}

void ErrorHooks_PrintShownError(const char* text, bool /*abort*/)
{
    PrintError(text);
}

void ErrorHooks_ExitProcess(int32_t exitCode)
{
    // _Exit skips the normal exit clean-up, so buffered output could be lost without these
    // flushes.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

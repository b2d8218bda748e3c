#include "base/console/ErrorHooks.h"

#include "base/console/Console.h"

#include <cstdio>
#include <cstdlib>

namespace {

void PrintError(const char* text)
{
    g_pSecondMainConsole->Output("ERROR!!! :: %s\n", text != nullptr ? text : "");
}

void PrintRaisedError(const char* text, bool /*fatal*/, bool /*noThrow*/)
{
    PrintError(text);
}

void PrintShownError(const char* text, bool /*abort*/)
{
    PrintError(text);
}

[[noreturn]] void ExitProcess(int32_t exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

constexpr ErrorHooks kFallback = {PrintRaisedError, PrintShownError, ExitProcess};
constinit ErrorHooks s_hooks = kFallback;

} // namespace

void ErrorHooks_Install(const ErrorHooks& hooks)
{
    s_hooks = hooks;
}

const ErrorHooks& ErrorHooks_Installed()
{
    return s_hooks;
}

const ErrorHooks& ErrorHooks_Fallback()
{
    return kFallback;
}

/*
 * Turns an error into a bounded message on the stack and passes it to the installed handle hook,
 * or only sets g_ErrorRaised while errors are silenced. Nothing here clears that flag.
 */
#include "base/console/ReportError.h"

#include "base/console/ErrorHooks.h"

#include <cstdarg>
#include <cstdio>

uint8_t g_ErrorsSilenced = 0;
uint8_t g_ErrorRaised = 0;

namespace {
constexpr int kMaxErrorMessage = 1024;
} // namespace

void ReportError(const char* format, ...)
{
    if (g_ErrorsSilenced) {
        g_ErrorRaised = 1;
        return;
    }
    char message[kMaxErrorMessage];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (!g_ErrorsSilenced)
        HookTable<ErrorHooks>::Current().handle(message, true, false);
}

void ReportError_Plain(const char* text)
{
    if (g_ErrorsSilenced) {
        g_ErrorRaised = 1;
        return;
    }
    char message[kMaxErrorMessage];
    // Going through "%s" keeps percent signs in the text literal; null is reported as an empty
    // message.
    std::snprintf(message, sizeof message, "%s", text != nullptr ? text : "");
    HookTable<ErrorHooks>::Current().handle(message, true, false);
}

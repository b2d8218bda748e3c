#include "runtime/Code/ReportError.h"

#include "runtime/Code/RValue.h"
#include "runtime/Code/ZqTSLException.h"

#include <cstdarg>
#include <cstdio>

uint8_t g_ErrorsSilenced = 0;
uint8_t g_ErrorRaised = 0;

namespace
{
constexpr int kMaxErrorMessage = 1024;

// The message travels as the thrown value until the central error handler
// builds the full exception struct around it.
[[noreturn]] void RaiseError(const char* message)
{
    RValue value;
    value.flags = 0;
    RValue_InitString(&value, message);
    ZqTSLException exception(&value);
    RValue_Destroy(&value);
    throw exception;
}
} // namespace

void ReportError(const char* format, ...)
{
    if (g_ErrorsSilenced)
    {
        g_ErrorRaised = 1;
        return;
    }
    char message[kMaxErrorMessage];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    RaiseError(message);
}

void ReportError_Plain(const char* text)
{
    if (g_ErrorsSilenced)
    {
        g_ErrorRaised = 1;
        return;
    }
    RaiseError(text);
}

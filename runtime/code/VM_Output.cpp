/*
 * Formats console output and supplies two small text helpers.
 */
#include "runtime/code/VM_Output.h"

#include "base/console/Console.h"

#include <cstdarg>
#include <cstdio>

void VM_OutputPrintf(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Passed through "%s" so that percent signs in the finished text are not formatted again.
    g_pSecondMainConsole->Output("%s", text);
}

int32_t String_BoundedLength(const char* bytes, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (bytes[i] == '\0')
            return i;
    return n;
}

const char* VM_EmptyText()
{
    static const char s_empty[1] = {'\0'};
    return s_empty;
}

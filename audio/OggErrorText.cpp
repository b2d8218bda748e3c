/*
 * Collects messages under a lock until Flush prints and empties them; the flag tells Flush whether
 * anything was appended since.
 */
#include "audio/OggErrorText.h"

#include "base/console/Console.h"
#include "base/threads/Mutex.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void OggErrorText::Append(Mutex* lock, const char* format, ...)
{
    char message[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    ScopedLock hold(lock);
    const size_t used = std::strlen(text);
    // A message that no longer fits is cut: after 2040 characters, 7 more and the terminator go
    // in.
    std::snprintf(text + used, sizeof text - used, "%s", message);
    flagged = true;
}

void OggErrorText::Flush(Mutex* lock, int index)
{
    ScopedLock hold(lock);
    if (!flagged)
        return;
    g_pDebugConsole->Output("Error (thread index %d): %s", index, text);
    text[0] = '\0';
    flagged = false;
}

/*
 * Takes the machine id from the first of two system files that yields a non-empty first line,
 * otherwise the placeholder, and returns it as a copy.
 */
#include "base/support/Os_MachineId.h"

#include "base/memory/VMString.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kPlaceholder = "ForgeloomUnknownMachine";

// The first line of the file, without its line break; false when unreadable or empty.
bool ReadFirstLine(const char* path, char* out, size_t capacity)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    const bool read = std::fgets(out, static_cast<int>(capacity), file) != nullptr;
    std::fclose(file);
    if (!read)
        return false;
    // Cuts at the first CR or LF; a blank first line becomes empty and counts as a failure, so the
    // caller moves on to its next path.
    out[std::strcspn(out, "\r\n")] = '\0';
    return out[0] != '\0';
}
} // namespace

char* Os_GetMachineId()
{
    char line[256];
    if (ReadFirstLine("/etc/machine-id", line, sizeof(line)) ||
        ReadFirstLine("/var/lib/dbus/machine-id", line, sizeof(line)))
        return VM_StrDup(line);
    return VM_StrDup(kPlaceholder);
}

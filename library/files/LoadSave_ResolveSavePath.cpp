/*
 * Joins the save-area prefix and a relative name without adding a separator, so the prefix has to
 * bring its own.
 */
#include "library/files/LoadSave_ResolveSavePath.h"

#include "runner/Win32/ForgeloomM/SaveArea.h"

#include <cstdio>

void LoadSave_ResolveSavePath(char* buffer, int capacity, const char* name)
{
    if (capacity <= 0)
        return;
    if (name == nullptr)
        name = "";
    const char* folder = name[0] == '/' ? "" : GetSavePrePend().c_str();
    std::snprintf(buffer, static_cast<size_t>(capacity), "%s%s", folder, name);
}

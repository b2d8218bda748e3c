/*
 * Shows the open dialog and returns a MemoryManager_StrDup copy of the chosen path, or null
 * without a choice.
 */
#include "library/files/LoadSave_PickGameFile.h"

#include "platform/dialog/FileDialog.h"
#include "runtime/Platform/CAllocation.h"

char* PickGameFileDialog()
{
    const std::optional<std::string> chosen = Dialog_GetOpenFileName("All Files (*.*)|*.*", nullptr, "", nullptr);
    return chosen ? MemoryManager_StrDup(chosen->c_str()) : nullptr;
}

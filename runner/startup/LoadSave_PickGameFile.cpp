/*
 * Shows an open-file dialog and duplicates the chosen name, since the optional holding it dies on
 * return.
 */
#include "runner/startup/LoadSave_PickGameFile.h"

#include "base/memory/CAllocation.h"
#include "platform/dialog/FileDialog.h"

char* PickGameFileDialog()
{
    const std::optional<std::string> chosen = Dialog_GetOpenFileName("All Files (*.*)|*.*", nullptr, "", nullptr);
    return chosen ? MemoryManager_StrDup(chosen->c_str()) : nullptr;
}

#include "library/files/Files_Startup.h"

#include "library/files/Builtins_FileBinary.h"
#include "library/files/Builtins_FileText.h"

void Files_CloseAll()
{
    FileBin_CloseAll();
    FileText_CloseAll();
}

void SavePath_ClearOverride() {}

#include "library/files/Files_Startup.h"

#include "library/files/File_BinBuiltins.h"
#include "library/files/File_TextBuiltins.h"

void Files_CloseAll()
{
    FileBin_CloseAll();
    FileText_CloseAll();
}

void SavePath_ClearOverride() {}

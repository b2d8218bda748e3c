/*
 * Closes binary handles, then text handles; module shutdown does this before it clears the HTTP
 * request list.
 */
#include "library/files/Files_Startup.h"

#include "library/files/Builtins_FileBinary.h"
#include "library/files/Builtins_FileText.h"
#include "runtime/async/HttpRequestList.h"

void Files_CloseAll()
{
    FileBin_CloseAll();
    FileText_CloseAll();
}

void FileModule_Shutdown()
{
    Files_CloseAll();
    HttpRequestList_Clear();
}

void SavePath_ClearOverride() {}

#include "library/files/Files_Startup.h"

void TempFolder_Init() {}

void Files_CloseAll() {}

void SavePath_ClearOverride() {}

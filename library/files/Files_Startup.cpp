#include "library/files/Files_Startup.h"

void Files_CloseAll() {}

void SavePath_ClearOverride() {}

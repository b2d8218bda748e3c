/*
 * Has no effect when called, so g_pJobManager stays as it was.
 */
#include "runtime/Platform/JobManager_Startup.h"

void JobManager_Start() {}

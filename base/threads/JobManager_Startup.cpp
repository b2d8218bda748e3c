#include "base/threads/JobManager_Startup.h"

#include "base/threads/JobManager.h"

void JobManager_Start()
{
    // The manager lives until the process ends; a restart keeps it.
    if (g_pJobManager != nullptr)
        return;
    g_pJobManager = new JobManager();
    g_pJobManager->Init();
    g_pJobManager->StartThreads();
}

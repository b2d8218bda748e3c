#include "runtime/Platform/JobManager.h"

JobManager* g_pJobManager = nullptr;

// The workers are not in place yet: no job can be queued.
int64_t JobManager::AddJob(JobFunction, intptr_t, void*, int32_t, const int32_t*, int32_t)
{
    return -1;
}

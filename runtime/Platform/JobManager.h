// Short background jobs (image decoding, file reads) on worker threads.
#pragma once

#include <cstdint>

class JobManager
{
public:
    typedef void (*JobFunction)(void* data);

    // Queues function(data) on a worker, holding a reference on the task token
    // (-1: none) while it runs; the job waits for the listed tokens to be
    // released. The job id, or -1 when it cannot be queued.
    int64_t AddJob(JobFunction function, intptr_t reserved, void* data, int32_t token, const int32_t* dependencies,
        int32_t dependencyCount);
};

// The one job manager; null until the start-up sequence creates it.
extern JobManager* g_pJobManager;

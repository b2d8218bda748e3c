// Creation of the one job manager by the start-up sequence: the manager,
// its workers and their threads.
#pragma once

// Creates g_pJobManager and starts its workers, once per process.
void JobManager_Start();

// Creation of the one job manager by the start-up sequence: the manager,
// its workers and their threads. The workers are not in place yet, so no
// manager is made and every job runs where it is asked for.
#pragma once

// Creates g_pJobManager and starts its workers.
void JobManager_Start();

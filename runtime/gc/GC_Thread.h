// "GC Thread": releases the dead objects that the main thread's sweep hands
// over in batches, pacing itself to the game speed (at most 40 ms a turn).
#pragma once

#include <cstdint>
#include <vector>

class ZqObjectBase;

// Starts the thread once.
void GC_StartThread();
// Stops and joins the thread (shutdown and tests); batches still pending
// are released first.
void GC_StopThread();
bool GC_ThreadRunning();

// The sweep's dead-object list for the next batch.
std::vector<ZqObjectBase*>& GC_ThreadDeadList();
// Hands the dead-object list over as one batch.
void GC_ThreadHandOver();
// The thread still has an unprocessed batch.
bool GC_ThreadBusy();
// Waits until every batch has been processed.
void GC_ThreadWait();

// The maps that the running asynchronous or data-carrying event reads.
#pragma once

#include <cstdint>

// The map the running asynchronous event reads as async_load; -1 when none.
extern int32_t g_AsyncMapId;
// The map of the sequence, animation or gesture event being dispatched, read
// as event_data; -1 when none. The dispatcher of those events sets it around
// each delivery.
extern int32_t g_EventDataMapId;

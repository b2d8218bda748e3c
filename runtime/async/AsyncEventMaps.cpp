/*
 * Both map indices start at -1, meaning that no event map is current.
 */
#include "runtime/async/AsyncEventMaps.h"

int32_t g_AsyncMapId = -1;
int32_t g_EventDataMapId = -1;

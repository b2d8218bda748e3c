/*
 * Defines the running event's state, with -1 in each field at start.
 */
#include "runtime/code/CurrentEvent.h"

int32_t g_EventObjectIndex = -1;
int32_t g_EventType = -1;
int32_t g_EventSubtype = -1;

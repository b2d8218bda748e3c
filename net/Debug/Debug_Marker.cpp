/*
 * Accepts markers and drops them, reading neither argument.
 */
#include "net/Debug/Debug_Marker.h"

void Debug_AddMarker(int32_t, const char*) {}

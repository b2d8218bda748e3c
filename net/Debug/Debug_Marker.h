// Markers queued for the remote debugger: texts shown on its timeline by
// category. Nothing is queued until the debugger link carries them.
#pragma once

#include <cstdint>

// The text is data, never a format.
void Debug_AddMarker(int32_t category, const char* text);

// Markers queued for the remote debugger: texts shown on its timeline by
// category (1 dialogs and errors, 2 game flow, 4 graphics resources). At
// most 4,096 wait for the debugger's next status request; later ones are
// dropped. Nothing is queued without a debug server. Debug_AddMarker
// (base/console/RemoteDebugger.h) forwards here.
#pragma once

#include <cstdint>

// The text is data, never a format; it is cut to 511 characters.
void Debug_QueueMarker(int32_t category, const char* text);

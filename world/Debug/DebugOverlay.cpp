#include "world/Debug/DebugOverlay.h"

// The overlay draws nothing until its drawing and timing bar are built; the
// graphics frame already calls it where it will run.
void DebugOverlay_Init() {}

void DebugTiming_BeginFrame() {}

void DebugOverlay_Frame() {}

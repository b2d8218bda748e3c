#include "world/Debug/DebugOverlay.h"

#include "audio/ZqOpenAL/Mixer_DebugOverlay.h"
#include "runner/Option/Option_Main.h"

// The overlay's own lines and timing bar are not built yet; the graphics
// frame already calls it where it will run, and the audio overlay draws
// from it.
void DebugOverlay_Init() {}

void DebugTiming_BeginFrame() {}

namespace
{
constexpr int32_t kAudioOverlayFlag = 0x10;
}

void DebugOverlay_Frame()
{
    if ((g_DebugFlags & kAudioOverlayFlag) != 0)
        Mixer_DrawDebugOverlay();
}

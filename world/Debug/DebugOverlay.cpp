#include "world/Debug/DebugOverlay.h"

#include "audio/Audio_SyncGroup.h"
#include "audio/ZqOpenAL/Mixer_DebugOverlay.h"
#include "graphics/textures/TextureGroupDebug.h"
#include "runner/Option/Option_Main.h"
#include "runner/Run/Timing.h"
#include "world/Debug/DebugDraw.h"

// The overlay's own lines and timing bar are not built yet; the graphics
// frame already calls it where it will run, and the audio, sync-group and
// texture-group overlays draw from it. The frame's total span is timed
// already: fps_real reads it.
namespace
{
constexpr int32_t kAudioOverlayFlag = 0x10;
constexpr int32_t kSyncGroupOverlayFlag = 0x20;
constexpr int32_t kTextureGroupOverlayFlag = 0x80;

bool s_frameBegun = false;
int64_t s_frameStart = 0;
float s_realFrameRate = 0.0f;
} // namespace

// Start-up also makes the debug font's texture, once.
void DebugOverlay_Init()
{
    s_frameBegun = false;
    DebugFont_Texture();
}

void DebugTiming_BeginFrame()
{
    s_frameBegun = true;
    s_frameStart = Timing_GetTime();
}

void DebugOverlay_Frame()
{
    if (!s_frameBegun)
        DebugTiming_BeginFrame();
    const int64_t length = Timing_GetTime() - s_frameStart;
    // A frame shorter than the clock's resolution keeps the last rate.
    if (length > 0)
        s_realFrameRate = 1000000.0f / static_cast<float>(length);
    if ((g_DebugFlags & kAudioOverlayFlag) != 0)
        Mixer_DrawDebugOverlay();
    if ((g_DebugFlags & kSyncGroupOverlayFlag) != 0)
        Audio_DrawSyncGroupDebug();
    if ((g_DebugFlags & kTextureGroupOverlayFlag) != 0)
        TextureGroup_DrawDebugInfo();
    s_frameBegun = false;
}

float DebugOverlay_RealFrameRate()
{
    return s_realFrameRate;
}

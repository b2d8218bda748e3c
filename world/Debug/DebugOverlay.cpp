#include "world/Debug/DebugOverlay.h"

#include "audio/Audio_SyncGroup.h"
#include "audio/ZqOpenAL/Mixer_DebugOverlay.h"
#include "graphics/textures/TextureGroupDebug.h"
#include "runner/Option/Option_Main.h"
#include "world/Debug/DebugDraw.h"

// The overlay's own lines and timing bar are not built yet; the graphics
// frame already calls it where it will run, and the audio, sync-group and
// texture-group overlays draw from it. Start-up makes the debug font's
// texture once.
void DebugOverlay_Init()
{
    DebugFont_Texture();
}

void DebugTiming_BeginFrame() {}

namespace
{
constexpr int32_t kAudioOverlayFlag = 0x10;
constexpr int32_t kSyncGroupOverlayFlag = 0x20;
constexpr int32_t kTextureGroupOverlayFlag = 0x80;
}

void DebugOverlay_Frame()
{
    if ((g_DebugFlags & kAudioOverlayFlag) != 0)
        Mixer_DrawDebugOverlay();
    if ((g_DebugFlags & kSyncGroupOverlayFlag) != 0)
        Audio_DrawSyncGroupDebug();
    if ((g_DebugFlags & kTextureGroupOverlayFlag) != 0)
        TextureGroup_DrawDebugInfo();
}

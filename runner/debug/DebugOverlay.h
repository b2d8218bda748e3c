// The debug overlay drawn over each presented frame in window pixels: the
// fps line with the frame timing bar, a panel with the runner's banner, the
// game's name and two toggle buttons, and the audio, sync-group and
// texture-group views of other modules. The panel opens on a sequence of
// taps on a 10 x 10 grid over the window; a second sequence shows the
// buttons.
#pragma once

// What the overlay shows (kDebugOverlay*) is declared with the back end's
// view of the overlay.
#include "graphics/backend/GraphicsOverlay.h"

#include <cstdint>

// At graphics start-up: the timing state, the font's texture and line height.
void DebugOverlay_Init();
// Once per drawn frame, before presenting: ends the frame's timing, takes
// the taps of the frame and draws what the flags show.
void DebugOverlay_Frame();
// fps_real: a second divided by the last frame's "Total" span.
float DebugOverlay_RealFrameRate();
// Frames the overlay has seen; the camera cache's stamp clock.
int32_t DebugOverlay_FrameCounter();
// Where the tap sequences stand (0: at their start).
int32_t DebugOverlay_TapProgress();

// The tap sequences: each step packs a grid column (bits 0-7), row (bits
// 8-15) and tolerance (bits 16-23).
constexpr uint32_t DebugOverlay_TapStep(uint32_t column, uint32_t row, uint32_t tolerance)
{
    return column | row << 8 | tolerance << 16;
}
extern const uint32_t kDebugPanelTaps[7];
extern const uint32_t kDebugButtonTaps[8];

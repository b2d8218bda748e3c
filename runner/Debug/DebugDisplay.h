// The runner's debug-display flags: one word of bits, each showing one of
// the debug overlays drawn over the game.
#pragma once

#include <cstdint>

// Bit of the general debug overlay.
constexpr uint32_t DEBUG_DISPLAY_OVERLAY = 0x2;

extern uint32_t g_DebugDisplayFlags;

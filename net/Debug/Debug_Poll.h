// The remote-debugger link's per-frame service, and the pause flag it sets
// while the debugger halts the game.
#pragma once

#include <cstdint>

// Set while the remote debugger halts the game: the frame then runs only
// audio, the debugger poll and pacing.
extern uint8_t g_DebuggerPaused;

// Services the link; nothing happens until the debugger link exists.
void Debug_Poll();

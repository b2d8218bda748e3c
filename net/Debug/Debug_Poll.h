// The remote-debugger link's per-frame service, and the pause flag it sets
// while the debugger halts the game.
#pragma once

#include <cstdint>

// Set while the remote debugger halts the game: the frame then runs only
// audio, the debugger poll and pacing.
extern uint8_t g_DebuggerPaused;

// Services the link; until the link exists it only notes the time of the
// poll, which the interpreter reads to space its own polls.
void Debug_Poll();

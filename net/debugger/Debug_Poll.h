// The remote-debugger link's per-frame service, and the pause flag it sets
// while the debugger halts the game.
#pragma once

#include <cstdint>

// Set while the remote debugger halts the game: the frame then runs only
// audio, the debugger poll and pacing.
extern uint8_t g_DebuggerPaused;
// Set by a debugger's status request to run the frames without pacing.
extern uint8_t g_DebuggerUnpaced;

// Notes the time of the poll (the interpreter spaces its own polls by it)
// and, with a debug server, handles its packets, collects a frame-rate
// sample and deletes the server once a quitting debugger has gone.
void Debug_Poll();

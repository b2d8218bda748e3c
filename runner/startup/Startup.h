// The runner's life in one restart turn: initialisation of what needs no
// game data, the start-up sequence that loads the game and brings it to its
// first room, and the shutdown, clean-up and relaunch after the main loop.
#pragma once

// False ends the process.
bool InitRunner();
// Each step logs one line before it runs. A failed step leaves the game
// unstarted (the main loop does not run) and sets the exit code to 1.
void Runner_Startup();
// Stops input and the profiler.
void Runner_Shutdown();
// Frees every table of the turn, in a fixed order.
void Runner_FreeAll();
// With an exit target ("-exit"), makes the next restart turn load it.
void Runner_PrepareRelaunch();

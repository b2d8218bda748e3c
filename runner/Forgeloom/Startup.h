// The runner's life in one restart turn: initialisation, start-up, and the
// shutdown, clean-up and relaunch after the main loop. Start-up does not
// load the game yet: it opens the main window and starts input.
#pragma once

// False ends the process.
bool InitRunner();
void Runner_Startup();
void Runner_Shutdown();
void Runner_FreeAll();
// With an exit target ("-exit"), makes the next restart turn load it.
void Runner_PrepareRelaunch();

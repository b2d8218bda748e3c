// Entry points of the file builtins that runner initialisation, shutdown and
// the relaunch call.
#pragma once

// Closes the files the game left open, saving those opened for writing.
void Files_CloseAll();
// Forgets a save path chosen by the game (a relaunch loads another game).
// Nothing chooses one yet: it does nothing.
void SavePath_ClearOverride();

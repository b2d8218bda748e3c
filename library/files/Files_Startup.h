// Entry points of the file builtins that runner initialisation, shutdown and
// the relaunch call. They do nothing yet.
#pragma once

// Closes the files the game left open.
void Files_CloseAll();
// Forgets a save path chosen by the game (a relaunch loads another game).
void SavePath_ClearOverride();

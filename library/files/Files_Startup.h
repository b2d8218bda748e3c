// Entry points of the file builtins that runner initialisation, shutdown and
// the relaunch call.
#pragma once

// Closes the files the game left open, saving those opened for writing.
void Files_CloseAll();
// Shutdown: closes the files as above and drops the asynchronous events and
// requests still pending, so a restarted game never receives them.
void FileModule_Shutdown();
// Forgets a save path chosen by the game (a relaunch loads another game).
// Nothing chooses one yet: it does nothing.
void SavePath_ClearOverride();

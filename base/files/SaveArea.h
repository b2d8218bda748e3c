// Folders that file paths are built from: the save area (a folder named
// after the game under the user's data folder) and the working directory
// (the game data file's folder).
#pragma once

#include <string>

// "<user data folder>/<project name>/", cached once built; empty while the
// game's project name is unknown or no user data folder exists.
const std::string& GetSavePrePend();
// Forgets the cached save area (a relaunch loads another game).
void SaveArea_Reset();
// The working directory: the game data file's folder with its separator,
// set by the first call of a start-up turn (and announced on the console);
// empty when the path names no folder.
void WorkingDirectory_Init(const char* gameFile);
// Forgets it at shutdown, so that the next turn sets it again.
void WorkingDirectory_Free();
const std::string& WorkingDirectory_Get();
// The project name as a single folder name: separators become '_' and a
// name of dots alone becomes "_".
std::string SaveArea_FolderName(const char* projectName);

// Folders that file paths are built from: the save area (a folder named
// after the game under the user's data folder) and the game data file's folder.
#pragma once

#include <string>

// "<user data folder>/<project name>/", cached once built; empty while the
// game's project name is unknown or no user data folder exists.
const std::string& GetSavePrePend();
// Forgets the cached save area (a relaunch loads another game).
void SaveArea_Reset();
// The folder of the game data file with its trailing '/', computed once;
// "/" alone when the path has no folder.
const std::string& GetGameFileDirectory();
// The project name as a single folder name: separators become '_' and a
// name of dots alone becomes "_".
std::string SaveArea_FolderName(const char* projectName);

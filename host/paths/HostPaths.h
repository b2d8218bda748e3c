// Well-known folders of the user and the process, and folder creation.
#pragma once

#include <string>

// Absolute path of the running executable; empty when it cannot be read.
std::string HostPaths_ExecutablePath();

// Per-user data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the home folder from the password database when HOME
// is unset); empty when neither is known. Never ends in '/'.
std::string HostPaths_UserDataFolder();

// Creates the folder and every missing parent; an existing folder is fine.
bool HostPaths_CreateFolders(const std::string& path);

// Why the file cannot be read as a plain file: the system's error text
// ("No such file or directory", "Is a directory", "Permission denied"...);
// empty when it can be opened for reading.
std::string HostPaths_ReadProblem(const char* path);

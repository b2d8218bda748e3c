// Small services of the runner's platform module: the executable's path,
// the display's refresh rate and the user-interface start-up.
#pragma once

#include <string>

// Clears the live pointer table and enables the memory manager's pools.
void Platform_InitUI();
// Absolute path of the executable, read once.
const std::string& GetExecutablePath();
// The executable's folder with its trailing '/'.
std::string GetExecutableFolder();
// Refresh rate of the current display mode; 0 when it cannot be read.
float Display_GetRefreshRate();

// The main window's icon: "icon.png" beside the runner (the build writes it
// from the demo game's art), as a program carries its icon with it.
#pragma once

#include "host/window/HostWindow.h"

#include <string>

// The icon file's path beside the runner.
std::string Window_IconPath();
// Gives the window the icon; false when the file is missing or no PNG.
bool Window_LoadIcon(HostWindow* window);

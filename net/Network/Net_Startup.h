// Entry points of networking that the runner's start-up and shutdown call.
// They do nothing yet.
#pragma once

// Starts the wallpaper-mode link.
void WallpaperNetwork_Start();
void Sockets_FreeAll();

// Entry points of networking that the runner's start-up and shutdown call.
#pragma once

// Starts the wallpaper-mode link to the companion application.
void WallpaperNetwork_Start();
// Frees every socket and server and the reliable-UDP state.
void Sockets_FreeAll();

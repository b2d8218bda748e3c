// The two start-up steps around the chunk walk: the graphics device for the
// main window (before the chunks, whose textures go to it) and the
// preparation of the loaded game (audio, timing, scripts, timelines,
// objects, rooms, sequences) before its first room.
#pragma once

// "GR_D3D_Init()", then the background and sprite textures; false when the
// device cannot be made.
bool InitGraphics();
// Each step logs a line on the second main console; a failing step shows its
// message and returns false.
bool PrepareGame();

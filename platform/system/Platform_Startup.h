// Entry points of the window layer and platform services that runner
// initialisation and shutdown call. They do nothing yet.
#pragma once

// Builds the table of built-in data blobs.
void EmbeddedBlobs_Init();
void Gestures_FreeAll();

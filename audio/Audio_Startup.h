// Entry points of the audio engine that the runner's game preparation, start
// and shutdown call. They do nothing yet.
#pragma once

// First step of the game preparation.
void Audio_Init();
// After the sequences are prepared.
void Audio_Prepare();
// Posts the system event that reports the audio system's status.
void Audio_PostSystemStatus();
void Audio_FreeAll();

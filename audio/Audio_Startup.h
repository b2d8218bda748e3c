// Start-up and shutdown of the audio engine, which the runner's game
// preparation, start and clean-up call.
#pragma once

#include <cstdint>

// First step of the game preparation: opens the mixer with its output device
// (unless audio is off) and generates the voices' sources.
void Audio_Init();
// After the sequences are prepared: gives every sound of the default group
// its mixer buffer.
void Audio_Prepare();
// Right after the game starts: posts the system event that reports the
// audio system as available.
void Audio_PostSystemStatus();
// Stops every voice, closes the device and the mixer, and empties every
// audio table.
void Audio_FreeAll();

// The output device's channel count and sample rate while a context and its
// device exist; 2 and 48000 otherwise.
int32_t Audio_GetOutputChannels();
int32_t Audio_GetOutputSampleRate();

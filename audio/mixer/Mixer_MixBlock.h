// The device mixing pass: one block of every playing source through the
// kernels, the gain ramps and the bus stage into the device's format, then
// the advance of every playing source by the same block.
#pragma once

#include "audio/mixer/Mixer_Clock.h"

#include <cstdint>

class ALCdevice_struct;

// Writes frames x device channels samples in the device's format (16-bit
// or float) to out. Returns false, writing nothing, when there is no
// context or no bus stage. The clock stamps the end of the block.
bool Mixer_MixBlock(ALCdevice_struct* device, void* out, uint32_t frames, MixerClock clock);

// Moves every playing source on by the block just mixed, following loops
// and queues; sources that ran out of data stop and are reported to the
// end-of-playback manager.
void Mixer_AdvanceSources(ALCdevice_struct* device, uint32_t frames);

// What a playing source sends to each output channel: the per-channel
// gains from distance, cone, listener gain and panning, and the doppler
// pitch factor. Recomputed for every source at every block.
#pragma once

#include "audio/mixer/ALmixer_source.h"

#include <cstdint>

struct ALCmixer_context;
class ALCdevice_struct;

struct MixerSourceParams
{
    float gains[kMixerMaxChannels];
    float pitchFactor;
};

void Mixer_CalcSourceParams(const ALmixer_source* source, const ALCmixer_context* context,
                            const ALCdevice_struct* device, float gain, MixerSourceParams* out);

// Distance attenuation of a source's model at distance d (1 when the model
// or its parameters do not apply).
float Mixer_DistanceAttenuation(uint32_t model, float distance, float reference, float maxDistance,
                                float rolloff);

// Scales v to length 1 in place; a zero vector stays zero.
void Mixer_Normalise(float* v);

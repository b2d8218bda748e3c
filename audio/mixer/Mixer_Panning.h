// Speaker layouts of the output devices and the 512-entry panning table
// each device builds when it opens: one row of speaker gains for every
// direction around the listener.
#pragma once

#include <cstdint>

class ALCdevice_struct;

enum MixerSpeaker : int32_t
{
    kSpeakerFrontLeft = 0,
    kSpeakerFrontRight = 1,
    kSpeakerFrontCentre = 2,
    kSpeakerLowFrequency = 3,
    kSpeakerBackLeft = 4,
    kSpeakerBackRight = 5,
    kSpeakerBackCentre = 6,
    kSpeakerSideLeft = 7,
    kSpeakerSideRight = 8,
};

// Sets the panning layout of the device's format, applies the configured
// "layout" text, builds the panning table and the output channel order.
void Mixer_InitPanning(ALCdevice_struct* device);
// The same with an explicit "layout" text ("fl=-60, fr=60"; empty: none).
void Mixer_InitPanningWithLayout(ALCdevice_struct* device, const char* layout);

// Table index of a direction: 0 ahead, 128 right, 256 behind, 384 left.
int32_t Mixer_PanIndex(float forward, float right);

// The mixer's configuration lookup; there is no store, so it answers the
// default.
const char* Mixer_ConfigValue(const char* key, const char* defaultValue);

// The seven effect types: their script class names and parameter tables
// (entry 0 is always bypass), and the making of a DSP object of a type.
#pragma once

#include <cstddef>
#include <cstdint>

class AudioEffect;

enum AudioEffectType : int32_t
{
    AUDIO_EFFECT_BITCRUSHER = 0,
    AUDIO_EFFECT_DELAY = 1,
    AUDIO_EFFECT_GAIN = 2,
    AUDIO_EFFECT_HPF2 = 3,
    AUDIO_EFFECT_LPF2 = 4,
    AUDIO_EFFECT_REVERB1 = 5,
    AUDIO_EFFECT_TREMOLO = 6,
    AUDIO_EFFECT_TYPE_COUNT = 7,
};

struct AudioEffectParamDesc
{
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
    bool integer; // stored values are floored
};

struct AudioEffectTypeDesc
{
    const char* className;
    const char* prototypeName;
    const AudioEffectParamDesc* params;
    size_t paramCount;
};

// The type's description, or null outside 0..6.
const AudioEffectTypeDesc* AudioEffect_TypeDesc(int32_t type);

// A DSP object of the type built from its parameter values (in table
// order), for the output device's current rate and channel count; null
// outside 0..6.
AudioEffect* AudioEffect_Create(int32_t type, const float* values);

/*
 * Maps a type number to its constant description and to a new DSP object. Position carries the
 * meaning: a type number picks its row of kTypes, and a parameter's place in its table is the
 * index at which the effect finds its value. AudioEffect_Create hands the caller's array on
 * without looking at names, so tables, enum and effect constructors have to keep the same order.
 */
#include "audio/effects/AudioEffectTypes.h"

#include "audio/Audio_Startup.h"
#include "audio/effects/BitcrusherEffect.h"
#include "audio/effects/DelayEffect.h"
#include "audio/effects/GainEffect.h"
#include "audio/effects/Reverb1Effect.h"
#include "audio/effects/SecondOrderFilter.h"
#include "audio/effects/TremoloEffect.h"

#include <cfloat>
#include <iterator>

namespace
{
// First in each table, so values[0] is the bypass flag whatever the type. As an integer entry it
// is floored: 0.7 is stored as 0.
constexpr AudioEffectParamDesc kBypass = {"bypass", 0.0f, 1.0f, 0.0f, true};

constexpr AudioEffectParamDesc kBitcrusher[] = {
    kBypass,
    {"gain", 0.0f, FLT_MAX, 1.0f, false},
    {"factor", 1.0f, 100.0f, 20.0f, true},
    {"resolution", 2.0f, 16.0f, 8.0f, true},
    {"mix", 0.0f, 1.0f, 0.8f, false},
};
constexpr AudioEffectParamDesc kDelay[] = {
    kBypass,
    {"time", 0.0f, 5.0f, 0.2f, false},
    {"feedback", 0.0f, 1.0f, 0.5f, false},
    {"mix", 0.0f, 1.0f, 0.35f, false},
};
constexpr AudioEffectParamDesc kGain[] = {
    kBypass,
    {"gain", 0.0f, FLT_MAX, 0.5f, false},
};
constexpr AudioEffectParamDesc kHighPass[] = {
    kBypass,
    {"cutoff", 10.0f, 20000.0f, 1500.0f, false},
    {"q", 1.0f, 100.0f, 1.5f, false},
};
constexpr AudioEffectParamDesc kLowPass[] = {
    kBypass,
    {"cutoff", 10.0f, 20000.0f, 500.0f, false},
    {"q", 1.0f, 100.0f, 1.5f, false},
};
constexpr AudioEffectParamDesc kReverb[] = {
    kBypass,
    {"size", 0.0f, 1.0f, 0.7f, false},
    {"damp", 0.0f, 1.0f, 0.1f, false},
    {"mix", 0.0f, 1.0f, 0.35f, false},
};
constexpr AudioEffectParamDesc kTremolo[] = {
    kBypass,
    {"rate", 0.0f, 20.0f, 5.0f, false},
    {"intensity", 0.0f, 1.0f, 1.0f, false},
    {"offset", 0.0f, 1.0f, 0.0f, false},
    {"shape", 0.0f, 4.0f, 0.0f, true},
};

// Rows follow the AudioEffectType values, since the type is the subscript; std::size keeps each
// count in step with its table.
constexpr AudioEffectTypeDesc kTypes[AUDIO_EFFECT_TYPE_COUNT] = {
    {"BitcrusherEffect", "BitcrusherEffectPrototype", kBitcrusher, std::size(kBitcrusher)},
    {"DelayEffect", "DelayEffectPrototype", kDelay, std::size(kDelay)},
    {"GainEffect", "GainEffectPrototype", kGain, std::size(kGain)},
    {"HPF2Effect", "HPF2EffectPrototype", kHighPass, std::size(kHighPass)},
    {"LPF2Effect", "LPF2EffectPrototype", kLowPass, std::size(kLowPass)},
    {"Reverb1Effect", "Reverb1EffectPrototype", kReverb, std::size(kReverb)},
    {"TremoloEffect", "TremoloEffectPrototype", kTremolo, std::size(kTremolo)},
};
} // namespace

const AudioEffectTypeDesc* AudioEffect_TypeDesc(int32_t type)
{
    return type >= 0 && type < AUDIO_EFFECT_TYPE_COUNT ? &kTypes[type] : nullptr;
}

// The caller receives a new object and has to delete it. The array's length is not checked: it
// needs one value per table entry, so five for a bitcrusher.
AudioEffect* AudioEffect_Create(int32_t type, const float* values)
{
    const auto rate = static_cast<uint64_t>(Audio_GetOutputSampleRate());
    switch (type) {
    case AUDIO_EFFECT_BITCRUSHER: return new BitcrusherEffect(values);
    case AUDIO_EFFECT_DELAY:
        return new DelayEffect(values, rate, static_cast<size_t>(Audio_GetOutputChannels()));
    // The GainEffect constructor takes the gain alone, so bypass is set separately.
    case AUDIO_EFFECT_GAIN: {
        auto* gain = new GainEffect(values[GainEffect::kParamGain]);
        gain->SetBypass(values[0]);
        return gain;
    }
    case AUDIO_EFFECT_HPF2: return new HPF2Effect(values, static_cast<float>(rate));
    case AUDIO_EFFECT_LPF2: return new LPF2Effect(values, static_cast<float>(rate));
    case AUDIO_EFFECT_REVERB1: return new Reverb1Effect(values);
    case AUDIO_EFFECT_TREMOLO: return new TremoloEffect(values, rate);
    default: return nullptr;
    }
}

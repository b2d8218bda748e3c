// The mixing kernels: each resamples one source's current buffer (with its
// queue and loop) into float frames of the source's own channel count,
// reading a copy of the source's position; and the accumulation of those
// frames into an output buffer with per-channel gain ramps.
#pragma once

#include <cstdint>

struct ALmixer_buffer;
struct ALmixer_source;
class ALCdevice_struct;

constexpr uint32_t kMixerFractionBits = 14;
constexpr uint32_t kMixerFractionOne = 1u << kMixerFractionBits;

// Returns the frames produced (fewer than wanted when the data ran out).
using MixerKernel = uint32_t (*)(float* out, uint32_t wanted, const ALmixer_buffer* buffer,
                                 const ALmixer_source* source, const ALCdevice_struct* device);

// The kernel for a buffer shape, or null (more than two channels, or
// 64-bit samples).
MixerKernel Mixer_GetKernel(uint32_t channels, uint32_t bytesPerSample);

// Read-position step per output frame in 14-bit fixed point.
uint32_t Mixer_Step(float pitchFactor, float pitch, uint32_t bufferFrequency, uint32_t deviceFrequency);

// Adds sc-channel frames of src into oc-channel frames of out (from frame
// startFrame), ramping each output channel's gain from startGains to
// targetGains over rampLength frames; startGains is left at where the ramp
// ended.
void Mixer_Accumulate(const ALCdevice_struct* device, uint32_t sourceChannels, const float* src,
                      uint32_t outputChannels, float* out, float* startGains, const float* targetGains,
                      uint32_t rampLength, uint32_t startFrame, uint32_t frames);

// How much of source channel j reaches output channel k.
float Mixer_StereoCoefficient(const ALCdevice_struct* device, uint32_t sourceChannels, uint32_t outputChannels,
                              uint32_t j, uint32_t k);

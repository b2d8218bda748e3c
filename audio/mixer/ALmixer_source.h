// One mixing channel of the mixer layer: a buffer queue, a current buffer
// with a fixed-point read position, 3D properties and the gains of the last
// mix. Deleted sources are recycled with every property they had.
#pragma once

#include "audio/mixer/ALEnums.h"

#include <cfloat>
#include <cstdint>

struct ALmixer_buffer;
class AudioBus;

constexpr int kMixerMaxChannels = 9;

struct ALmixer_source
{
    ALmixer_source* next = nullptr; // active list, and the free list
    ALmixer_source* previous = nullptr;
    ALmixer_buffer* queueHead = nullptr;
    ALmixer_buffer* queueTail = nullptr;
    uint32_t buffersQueued = 0;
    uint32_t buffersProcessed = 0;
    uint32_t listenerMask = 1;
    uint32_t id = 0;
    uint32_t state = AL_INITIAL;
    uint8_t justStarted = 0;
    uint8_t noPanning = 0;
    float currentGains[kMixerMaxChannels] = {};
    float currentPitchFactor = 0.0f;
    int64_t playTime = 0;     // microseconds
    int32_t framesThisBlock = 0; // 0: the whole block
    float pitch = 1.0f;
    float gainAtLastMix = 1.0f;
    float gain = 1.0f;
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = FLT_MAX;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    uint8_t relative = 0;
    uint8_t looping = 0;
    uint32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t readPosition = 0; // frames into the current buffer
    uint32_t fraction = 0;     // 14-bit sub-frame position
    float dopplerFactor = 1.0f;
    ALmixer_buffer* currentBuffer = nullptr;
    uint32_t sourceType = AL_UNDETERMINED;
    float kernelPitchFactor = 0.0f;
    AudioBus* bus = nullptr; // none: the main bus
};

// The mixer layer's one context: the listener, the source and buffer lists
// and the lock "ALC" that every mixer operation holds. The last error is
// process-wide, not per context or thread.
#pragma once

#include "base/threads/Mutex.h"

#include <cstdint>

struct ALmixer_buffer;
struct ALmixer_source;
class ALCdevice_struct;

struct ALCmixer_context
{
    uint32_t distanceModel = 0;
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    float listenerUp[3] = {0.0f, 1.0f, 0.0f};
    float listenerAt[3] = {0.0f, 0.0f, -1.0f};
    float listenerGain = 1.0f;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    uint32_t playListenerMask = 1;
    Mutex lock{"ALC"};
    ALmixer_source* activeHead = nullptr;
    ALmixer_source* activeTail = nullptr;
    ALmixer_source* freeHead = nullptr;
    uint32_t nextSourceId = 1;
    ALmixer_buffer* bufferHead = nullptr;
    ALmixer_buffer* bufferTail = nullptr;
    uint32_t nextBufferId = 1;
    ALCdevice_struct* device = nullptr;
};

// Creates a context that plays through device (not made current).
ALCmixer_context* alcCreateMixerContext(ALCdevice_struct* device);
// Frees every source and buffer (and owned sample data) and the context;
// clears the current context when it is this one. The device stays.
void alcDestroyMixerContext(ALCmixer_context* context);
bool alcMakeContextCurrent(ALCmixer_context* context);
ALCmixer_context* alcGetCurrentContext();

// The last error of any mixer operation; alGetError reads and clears it.
uint32_t alGetError();
void Mixer_SetError(uint32_t code);

ALmixer_source* Mixer_FindSource(ALCmixer_context* context, uint32_t id);
// A getter answers only with somewhere to write (else AL_INVALID_VALUE) and
// a record that exists (else AL_INVALID_NAME).
bool Mixer_GetterMayAnswer(const void* out, const void* record);
ALmixer_buffer* Mixer_FindBuffer(ALCmixer_context* context, uint32_t id);

// Holds the current context's lock for a scope; context() is null (and
// nothing is locked) when there is no current context.
class ContextLock
{
public:
    ContextLock();
    ~ContextLock();
    ContextLock(const ContextLock&) = delete;
    ContextLock& operator=(const ContextLock&) = delete;
    ALCmixer_context* context() const { return m_context; }

private:
    ALCmixer_context* m_context;
};

// The context-wide distance model: 0 or AL_INVERSE_DISTANCE to
// AL_EXPONENT_DISTANCE_FADE, else AL_INVALID_VALUE. Mixing uses each
// source's own model.
void alDistanceModel(uint32_t model);

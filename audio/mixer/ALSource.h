// Source operations of the mixer layer. An id that names no active source
// makes a setter do nothing; only the getters report AL_INVALID_NAME.
#pragma once

#include <cstdint>

class AudioBus;

void alGenSources(int32_t count, uint32_t* ids);
void alDeleteSources(int32_t count, const uint32_t* ids);
void alSourcePlay(uint32_t id);
void alSourcePause(uint32_t id);
void alSourceStop(uint32_t id);
void alSourcef(uint32_t id, uint32_t param, float value);
void alSourcei(uint32_t id, uint32_t param, int32_t value);
void alSource3f(uint32_t id, uint32_t param, float x, float y, float z);
void alGetSourcef(uint32_t id, uint32_t param, float* value);
void alGetSourcei(uint32_t id, uint32_t param, int32_t* value);
// Several integer values of one source read under one hold of the context
// lock, so that no mixing step falls between them.
void alGetSourceiValues(uint32_t id, int32_t count, const uint32_t* params, int32_t* values);
void alSourceQueueBuffers(uint32_t id, int32_t count, const uint32_t* bufferIds);
void alSourceUnqueueBuffers(uint32_t id, int32_t count, uint32_t* bufferIds);
void alSetListenerMask(uint32_t mask);
void alSourceSetListenerMask(uint32_t id, uint32_t mask);
void alSourceSetBus(uint32_t id, AudioBus* bus);
// Every source (in use or free) routed to `from` is routed to `to` instead.
void alReplaceSourceBus(AudioBus* from, AudioBus* to);
void alSourceSetLoopPoint(uint32_t id, uint32_t param, double seconds);

// Emitters: points in space that voices played on them follow. The list
// only grows; a freed emitter keeps its record, inactive, until it is
// handed out again.
#pragma once

#include "base/containers/cArray.h"

#include <cstdint>
#include <vector>

class AudioBus;
class CNoise;

class CEmitter
{
public:
    CEmitter();
    ~CEmitter();
    CEmitter(const CEmitter&) = delete;
    CEmitter& operator=(const CEmitter&) = delete;

    // Every default back, no voices, on the main bus.
    void Reset();
    // The first slot that is empty or holds a voice not in use takes it.
    void AddVoice(CNoise* voice);
    // Empties the voice's slot and clears its emitter.
    void RemoveVoice(CNoise* voice);
    // Stores the bus and routes every voice in the list to it.
    void SetBus(AudioBus* newBus);
    // The voice plays on this emitter: the list only points at voices, and
    // the voice's own emitter field says whose it is.
    bool Owns(const CNoise* voice) const;

    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    uint8_t active = 0;
    float falloffRef = 100.0f;
    float falloffMax = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    cArray<CNoise*> voices;
    AudioBus* bus = nullptr;

private:
    // Empties the voice list; its voices no longer name this emitter.
    void ForgetVoices();
};

extern cOwningArrayDelete<CEmitter*> g_AudioEmitters;

// The record in the slot, active or not; null outside the list.
CEmitter* Audio_EmitterRecord(int32_t index);

int32_t Audio_EmitterCreate();
void Audio_EmitterFree(int32_t index);
bool Audio_EmitterExists(int32_t index);

// The getters answer 0 (position, velocity, gain) or 1 (pitch, mask) for a
// missing emitter, after reporting it.
float Audio_EmitterGetPosition(int32_t index, int axis);
float Audio_EmitterGetVelocity(int32_t index, int axis);
void Audio_EmitterSetPosition(int32_t index, float x, float y, float z);
void Audio_EmitterSetVelocity(int32_t index, float vx, float vy, float vz);
void Audio_EmitterSetFalloff(int32_t index, float reference, float maximum, float factor);
void Audio_EmitterSetGain(int32_t index, float gain);
float Audio_EmitterGetGain(int32_t index);
void Audio_EmitterSetPitch(int32_t index, float pitch);
float Audio_EmitterGetPitch(int32_t index);
void Audio_EmitterSetListenerMask(int32_t index, uint32_t mask);
uint32_t Audio_EmitterGetListenerMask(int32_t index);

void Audio_EmitterSetBus(int32_t index, AudioBus* bus);
AudioBus* Audio_EmitterGetBus(int32_t index);
// Indices of the active emitters on the bus, ascending.
std::vector<int32_t> Audio_BusGetEmitters(const AudioBus* bus);
// Moves every active emitter on the bus (not the main bus) to the main bus.
void Audio_BusClearEmitters(AudioBus* bus);

// For the memory report: the allocated emitter slots (active or not), the
// highest such index (-1 when none) and the allocated length of the list.
struct AudioEmitterStats
{
    int32_t count;
    int32_t highest;
    int32_t allocated;
};
AudioEmitterStats Audio_EmitterStats();

// The per-frame pass: voices that no longer sound leave their emitter and
// become free; the others take its position and velocity.
void Audio_UpdateEmitters();

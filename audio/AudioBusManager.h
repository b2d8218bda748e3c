// The bus registry: the main bus, the further buses and the scratch buffer
// of the mixing pass. The "Audio Mixer Mutex" guards it, every bus's emitter
// list and effect slots, and is held by the mixing pass for its whole bus
// stage.
#pragma once

#include "audio/AudioBuffer.h"

#include <vector>

class AudioBus;
class AudioEffectStruct;
class CEmitter;

class AudioBusManager
{
public:
    // Creates the main bus and roots it for the collector.
    AudioBusManager();
    ~AudioBusManager();
    AudioBusManager(const AudioBusManager&) = delete;
    AudioBusManager& operator=(const AudioBusManager&) = delete;

    // Unroots and forgets the main bus and empties the bus array (the buses
    // are left to the collector); frees the scratch buffer.
    void Destroy();
    // A further bus in the first free slot of the array; not rooted.
    AudioBus* CreateBus();

    static void Lock();
    static void Unlock();

    // Takes the bus out of the registry (when there is one): the main bus's
    // emitters lose their bus, another bus's emitters and sources go to the
    // main bus. The bus's emitter list is emptied. Called when a bus is freed.
    static void RemoveBus(AudioBus* bus);
    // Moves the emitter (and its voices) to the bus; nothing for null or
    // when it is already there.
    static void AttachEmitter(CEmitter* emitter, AudioBus* bus);
    static void AttachEmitterToMain(CEmitter* emitter);
    // Empties every bus slot that holds the struct (its instances are
    // about to be deleted).
    static void OnEffectFreed(AudioEffectStruct* effect);

    // Shapes and zeroes the scratch buffer (scratchChannels x frames) and
    // every bus buffer (busChannels x frames).
    void PrepareBuffers(size_t scratchChannels, size_t busChannels, size_t frames);
    AudioBuffer* GetScratchBuffer() { return &m_scratch; }
    AudioBuffer* GetBusBuffer(AudioBus* bus);
    // Runs each bus's effects, sums the buses into the main bus, runs the
    // main bus and adds it into output (channels x frames samples).
    void MixBuses(float* output, size_t channels, size_t frames);

    AudioBus* MainBus() const { return m_pMainBus; }
    // The further buses' slots, some of which may be null.
    const std::vector<AudioBus*>& Buses() const { return m_buses; }

private:
    void Forget(AudioBus* bus);

    AudioBus* m_pMainBus = nullptr;
    std::vector<AudioBus*> m_buses; // may hold null slots
    AudioBuffer m_scratch;
};

// The registry while audio runs; null when audio is off.
extern AudioBusManager* g_pAudioBusManager;

// The bus registry: the main bus, the further buses and the scratch buffer
// of the mixing pass. The "Audio Mixer Mutex" guards it and is held by the
// mixing pass for its whole bus stage.
#pragma once

#include "audio/AudioBuffer.h"

#include <vector>

class AudioBus;

class AudioBusManager
{
public:
    AudioBusManager();
    ~AudioBusManager();
    AudioBusManager(const AudioBusManager&) = delete;
    AudioBusManager& operator=(const AudioBusManager&) = delete;

    // Forgets the main bus and empties the bus array; frees the scratch.
    void Destroy();
    // A further bus in the first free slot of the array.
    AudioBus* CreateBus();

    static void Lock();
    static void Unlock();

    // Shapes and zeroes the scratch buffer (scratchChannels x frames) and
    // every bus buffer (busChannels x frames).
    void PrepareBuffers(size_t scratchChannels, size_t busChannels, size_t frames);
    AudioBuffer* GetScratchBuffer() { return &m_scratch; }
    AudioBuffer* GetBusBuffer(AudioBus* bus);
    // Runs each bus's effects, sums the buses into the main bus, runs the
    // main bus and adds it into output (channels x frames samples).
    void MixBuses(float* output, size_t channels, size_t frames);

    AudioBus* MainBus() const { return m_pMainBus; }

private:
    AudioBus* m_pMainBus = nullptr;
    std::vector<AudioBus*> m_buses; // may hold null slots
    AudioBuffer m_scratch;
};

// The registry while audio runs; null when audio is off.
extern AudioBusManager* g_pAudioBusManager;

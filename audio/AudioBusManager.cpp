#include "audio/AudioBusManager.h"

#include "audio/AudioBus.h"
#include "runtime/Platform/Mutex.h"

#include <algorithm>

AudioBusManager* g_pAudioBusManager = nullptr;

namespace
{
Mutex* MixerMutex()
{
    static Mutex* s_mutex = Mutex_CreateOnCHeap("Audio Mixer Mutex");
    return s_mutex;
}

void AddInto(float* destination, const float* source, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        destination[i] += source[i];
}
} // namespace

AudioBusManager::AudioBusManager()
{
    Lock();
    m_pMainBus = new AudioBus;
    Unlock();
}

AudioBusManager::~AudioBusManager()
{
    Destroy();
}

void AudioBusManager::Destroy()
{
    Lock();
    // The main bus is the registry's own; further buses belong to scripts.
    delete m_pMainBus;
    m_pMainBus = nullptr;
    std::fill(m_buses.begin(), m_buses.end(), nullptr);
    Unlock();
    m_scratch.Free();
    m_buses.clear();
}

AudioBus* AudioBusManager::CreateBus()
{
    Lock();
    auto* bus = new AudioBus;
    auto freeSlot = std::find(m_buses.begin(), m_buses.end(), nullptr);
    if (freeSlot != m_buses.end())
        *freeSlot = bus;
    else
        m_buses.push_back(bus);
    Unlock();
    return bus;
}

void AudioBusManager::Lock()
{
    MixerMutex()->Lock();
}

void AudioBusManager::Unlock()
{
    MixerMutex()->Unlock();
}

void AudioBusManager::PrepareBuffers(size_t scratchChannels, size_t busChannels, size_t frames)
{
    m_scratch.Resize(scratchChannels, frames);
    if (m_pMainBus != nullptr)
        m_pMainBus->buffer.Resize(busChannels, frames);
    for (AudioBus* bus : m_buses)
        if (bus != nullptr)
            bus->buffer.Resize(busChannels, frames);
}

AudioBuffer* AudioBusManager::GetBusBuffer(AudioBus* bus)
{
    return bus != nullptr ? &bus->buffer : nullptr;
}

void AudioBusManager::MixBuses(float* output, size_t channels, size_t frames)
{
    if (m_pMainBus == nullptr)
        return;
    const size_t count = channels * frames;
    float* main = m_pMainBus->buffer.Data();
    for (AudioBus* bus : m_buses) {
        if (bus == nullptr)
            continue;
        if (!bus->bypass && !bus->emitters.empty())
            bus->ProcessEffects(channels, frames);
        AddInto(main, bus->buffer.Data(), count);
    }
    if (!m_pMainBus->bypass)
        m_pMainBus->ProcessEffects(channels, frames);
    AddInto(output, main, count);
}

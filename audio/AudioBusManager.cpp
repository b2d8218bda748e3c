/*
 * Keeps the list of mixing buses, moves emitters between them and folds the buses into the output.
 * A mixing pass calls PrepareBuffers first, then MixBuses with matching channel and frame counts;
 * neither takes the lock itself. Forget does not either and relies on RemoveBus holding it.
 * Further buses sit in an array whose slots turn null when a bus goes, so a walk over it has to
 * skip nulls.
 */
#include "audio/AudioBusManager.h"

#include "audio/AudioBus.h"
#include "audio/Audio_Emitter.h"
#include "audio/effects/AudioEffectStruct.h"
#include "audio/mixer/ALSource.h"
#include "base/threads/Mutex.h"
#include "runtime/objects/GCObjectContainer.h"

#include <algorithm>

AudioBusManager* g_pAudioBusManager = nullptr;

namespace
{
Mutex* MixerMutex()
{
    static Mutex* s_mutex = Mutex_CreateOnCHeap("Audio Mixer Mutex");
    return s_mutex;
}

// destination += source, four samples at a time with a scalar tail.
void AddInto(float* destination, const float* source, size_t count)
{
    size_t i = 0;
    // Testing i + 4 rather than count - 4 keeps the unsigned arithmetic from wrapping when count
    // is below 4. With count 10, two rounds cover 0 to 7 and the tail adds 8 and 9.
    for (; i + 4 <= count; i += 4) {
        destination[i] += source[i];
        destination[i + 1] += source[i + 1];
        destination[i + 2] += source[i + 2];
        destination[i + 3] += source[i + 3];
    }
    for (; i < count; ++i)
        destination[i] += source[i];
}

// Lists the emitter on the bus (once) and makes it the emitter's bus,
// without touching its voices.
void ListOn(CEmitter* emitter, AudioBus* bus)
{
    emitter->bus = bus;
    if (bus != nullptr && std::find(bus->emitters.begin(), bus->emitters.end(), emitter) == bus->emitters.end())
        bus->emitters.push_back(emitter);
}
} // namespace

AudioBusManager::AudioBusManager()
{
    Lock();
    m_pMainBus = new AudioBus;
    GC_AddToRootContainer(m_pMainBus);
    Unlock();
}

AudioBusManager::~AudioBusManager()
{
    Destroy();
}

void AudioBusManager::Destroy()
{
    Lock();
    if (m_pMainBus != nullptr)
        GC_RemoveFromRootContainer(m_pMainBus);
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

void AudioBusManager::Forget(AudioBus* bus)
{
    if (bus == m_pMainBus) {
        GC_RemoveFromRootContainer(bus);
        m_pMainBus = nullptr;
        return;
    }
    // The slot is blanked rather than erased, so CreateBus can reuse it and the other buses keep
    // their positions; a bus that is not listed changes nothing.
    std::replace(m_buses.begin(), m_buses.end(), bus, static_cast<AudioBus*>(nullptr));
}

void AudioBusManager::RemoveBus(AudioBus* bus)
{
    Lock();
    AudioBus* main = g_pAudioBusManager != nullptr ? g_pAudioBusManager->m_pMainBus : nullptr;
    if (g_pAudioBusManager != nullptr)
        g_pAudioBusManager->Forget(bus);
    // The main bus's emitters are left without a bus; another bus's go to
    // the main bus. This may run on the collector thread: the emitters'
    // voice lists are the main thread's, so the sources are re-routed
    // through the mixer instead.
    AudioBus* target = bus == main ? nullptr : main;
    // ListOn appends to the target's list, never to the one being walked, because target is the
    // main bus or null and differs from bus. An emitter that already points at another bus is left
    // there.
    for (CEmitter* emitter : bus->emitters)
        if (emitter->bus == bus)
            ListOn(emitter, target);
    alReplaceSourceBus(bus, target);
    bus->emitters.clear();
    Unlock();
}

void AudioBusManager::AttachEmitter(CEmitter* emitter, AudioBus* bus)
{
    if (emitter == nullptr || bus == nullptr)
        return;
    Lock();
    // The old bus has to be read and the emitter erased from its list before ListOn overwrites
    // emitter->bus.
    if (emitter->bus != bus) {
        if (emitter->bus != nullptr)
            std::erase(emitter->bus->emitters, emitter);
        ListOn(emitter, bus);
        emitter->SetBus(bus);
    }
    Unlock();
}

void AudioBusManager::AttachEmitterToMain(CEmitter* emitter)
{
    Lock();
    // AttachEmitter locks again while this lock is held, so the mutex must let the same thread
    // enter twice. Without a registry or a main bus the emitter keeps the bus it has.
    if (g_pAudioBusManager != nullptr && g_pAudioBusManager->m_pMainBus != nullptr)
        AttachEmitter(emitter, g_pAudioBusManager->m_pMainBus);
    Unlock();
}

void AudioBusManager::OnEffectFreed(AudioEffectStruct* effect)
{
    Lock();
    for (AudioBus* bus : AudioBus::LiveBuses())
        for (size_t i = 0; i < AudioBus::kEffectSlots; ++i)
            if (bus->slots[i].effect == effect)
                bus->ClearEffect(i);
    Unlock();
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
        // Bypass, or having no emitters, skips only the effects; the buffer is still summed in.
        // The main bus has no such emitter test, since it also carries the other buses' sound.
        if (!bus->bypass && !bus->emitters.empty())
            bus->ProcessEffects(channels, frames);
        AddInto(main, bus->buffer.Data(), count);
    }
    if (!m_pMainBus->bypass)
        m_pMainBus->ProcessEffects(channels, frames);
    AddInto(output, main, count);
}

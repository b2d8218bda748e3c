/*
 * Keeps emitters in a list whose index is the handle game code holds, and passes their settings on
 * to the voices playing on them. Falloff, gain, pitch and mask setters store the value and push it
 * to live voices at once, while position and velocity are only stored and go out in
 * Audio_UpdateEmitters. A voice and its emitter point at each other, and the voice's side decides:
 * a list entry whose voice names another emitter is stale. Bus membership is also touched by
 * another thread, so reads of it here take the AudioBusManager lock.
 */
#include "audio/Audio_Emitter.h"

#include "audio/AudioBus.h"
#include "audio/AudioBusManager.h"
#include "audio/Audio_Limits.h"
#include "audio/Audio_Listener.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"

#include <algorithm>
#include <cfloat>

// Freeing an emitter leaves its record in place, so an index stays within the list but may later
// name a new emitter.
cOwningArrayDelete<CEmitter*> g_AudioEmitters;

namespace
{
constexpr uint64_t kEmitterGrowth = 8;

AudioBus* MainBus()
{
    return g_pAudioBusManager != nullptr ? g_pAudioBusManager->MainBus() : nullptr;
}

// The active emitter in the slot, or null after reporting it.
CEmitter* Lookup(int32_t index)
{
    // An index outside the list, an empty slot and a freed emitter all get the same report.
    CEmitter* emitter = Audio_EmitterRecord(index);
    if (emitter == nullptr || !emitter->active) {
        ReportError("Audio emitter with index %d does not exist!\n", index);
        return nullptr;
    }
    return emitter;
}

// In use, not stopping and on a source: the voices that setters reach.
template <typename Operation>
void ForLiveVoices(CEmitter* emitter, Operation operation)
{
    // Owns comes first because it also rejects empty slots, which makes the field reads after it
    // valid. Voices already counting down to a stop are left alone.
    for (uint64_t i = 0; i < emitter->voices.Length(); ++i) {
        CNoise* voice = emitter->voices[i];
        if (emitter->Owns(voice) && voice->inUse && voice->stopCountdown == 0 && voice->source >= 0)
            operation(voice, Audio_SourceOf(voice));
    }
}

// Each listed voice ends in one of three ways: a stale entry is dropped without touching the
// voice, a voice that has gone silent is released, and a sounding one gets the emitter's position
// and velocity.
void UpdateEmitter(CEmitter* emitter)
{
    for (uint64_t i = 0; i < emitter->voices.Length(); ++i) {
        CNoise* voice = emitter->voices[i];
        if (voice == nullptr)
            continue;
        // A slot left behind by a voice that now plays for someone else.
        if (!emitter->Owns(voice)) {
            emitter->voices[i] = nullptr;
            continue;
        }
        if (!Audio_VoiceSounds(voice)) {
            // Both ends of the link are cleared together with the stop state, so the voice carries
            // nothing over into its next use.
            voice->inUse = 0;
            voice->stopCountdown = 0;
            voice->stopRequested = 0;
            voice->emitter = nullptr;
            emitter->voices[i] = nullptr;
            continue;
        }
        const uint32_t source = Audio_SourceOf(voice);
        // Throws away any earlier error, so that the code read below can only come from the two
        // calls in between.
        alGetError();
        alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
        alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
        if (const uint32_t code = alGetError(); code != AL_NO_ERROR)
            g_pDebugConsole->Output("Error updating audio emitter %d\n", static_cast<int32_t>(code));
    }
}
} // namespace

// Reset does the real set-up: it takes the current default listener mask in place of the field's 1
// and attaches the emitter to the main bus.
CEmitter::CEmitter()
{
    Reset();
}

CEmitter::~CEmitter()
{
    ForgetVoices();
    if (bus == nullptr)
        return;
    // The bus holds a raw pointer to this emitter, which would dangle if it were not removed here.
    // The lock is needed because buses can re-route their emitters from the collector thread.
    AudioBusManager::Lock();
    std::erase(bus->emitters, this);
    AudioBusManager::Unlock();
}

void CEmitter::ForgetVoices()
{
    // A voice that has since moved to another emitter keeps that link; only those still naming
    // this one are cleared.
    for (uint64_t i = 0; i < voices.Length(); ++i)
        if (voices[i] != nullptr && voices[i]->emitter == this)
            voices[i]->emitter = nullptr;
    voices.Clear();
}

// Leaves the emitter inactive, so Audio_EmitterCreate sets active after calling it. The voices are
// forgotten before the emitter goes back to the main bus, so none from its earlier use is still
// listed by then.
void CEmitter::Reset()
{
    x = y = z = 0.0f;
    vx = vy = vz = 0.0f;
    active = 0;
    falloffRef = 100.0f;
    falloffMax = 100000.0f;
    falloffFactor = 1.0f;
    gain = 1.0f;
    pitch = 1.0f;
    listenerMask = Audio_GetDefaultListenerMask();
    ForgetVoices();
    AudioBusManager::AttachEmitterToMain(this);
}

// Null gives false, so a list entry can be passed in without a check.
bool CEmitter::Owns(const CNoise* voice) const
{
    return voice != nullptr && voice->emitter == this;
}

// Only the list is written here. The voice's emitter field has to be set to this emitter as well,
// or Owns fails and the entry counts as free. With an owned, in-use voice in slot 0 and null in
// slot 1, the new voice goes to slot 1.
void CEmitter::AddVoice(CNoise* voice)
{
    for (uint64_t i = 0; i < voices.Length(); ++i)
        if (!Owns(voices[i]) || !voices[i]->inUse) {
            voices[i] = voice;
            return;
        }
    voices.SetLength(voices.Length() + 1);
    voices[voices.Length() - 1] = voice;
}

// Leaves a hole instead of closing the gap, so the other voices keep their slots; AddVoice fills
// the hole later. A voice that is not listed is left as it was.
void CEmitter::RemoveVoice(CNoise* voice)
{
    for (uint64_t i = 0; i < voices.Length(); ++i)
        if (voices[i] == voice) {
            voices[i] = nullptr;
            voice->emitter = nullptr;
            return;
        }
}

// Does not touch the bus's own emitters list, so moving an emitter between buses goes through
// AudioBusManager, as Audio_EmitterSetBus does.
void CEmitter::SetBus(AudioBus* newBus)
{
    bus = newBus;
    for (uint64_t i = 0; i < voices.Length(); ++i)
        if (Owns(voices[i]))
            alSourceSetBus(Audio_SourceOf(voices[i]), bus);
}

CEmitter* Audio_EmitterRecord(int32_t index)
{
    // The negative test must come before the cast, which would turn -1 into a huge unsigned index.
    if (index < 0 || static_cast<uint64_t>(index) >= g_AudioEmitters.Length())
        return nullptr;
    return g_AudioEmitters[static_cast<uint64_t>(index)];
}

// Takes the first slot that is empty or holds a freed emitter, and returns -1 while audio is off.
// With 8 slots all active the scan stops at 8, the list grows to 16 and the new index is 8.
int32_t Audio_EmitterCreate()
{
    if (!Audio_IsEnabled())
        return -1;
    uint64_t slot = 0;
    while (slot < g_AudioEmitters.Length() && g_AudioEmitters[slot] != nullptr && g_AudioEmitters[slot]->active)
        ++slot;
    if (slot == g_AudioEmitters.Length())
        g_AudioEmitters.SetLength(slot + kEmitterGrowth);
    // A reused record is reset so that the settings and voices of its earlier use do not carry
    // over.
    if (g_AudioEmitters[slot] == nullptr)
        g_AudioEmitters[slot] = new CEmitter;
    else
        g_AudioEmitters[slot]->Reset();
    g_AudioEmitters[slot]->active = 1;
    return static_cast<int32_t>(slot);
}

void Audio_EmitterFree(int32_t index)
{
    if (!Audio_IsEnabled())
        return;
    CEmitter* emitter = Lookup(index);
    if (emitter == nullptr)
        return;
    // The loop only asks the voices to stop and does not empty the list itself; entries still
    // there are dropped by Reset when the slot is handed out again.
    ForLiveVoices(emitter, [](CNoise* voice, uint32_t) { Audio_StopVoice(voice, false); });
    AudioBusManager::AttachEmitterToMain(emitter);
    emitter->active = 0;
}

bool Audio_EmitterExists(int32_t index)
{
    if (!Audio_IsEnabled())
        return false;
    const CEmitter* emitter = Audio_EmitterRecord(index);
    return emitter != nullptr && emitter->active;
}

// The axis is 0, 1 or 2 for x, y or z and must stay in that range, as it indexes the array
// directly.
float Audio_EmitterGetPosition(int32_t index, int axis)
{
    if (!Audio_IsEnabled())
        return 0.0f;
    const CEmitter* emitter = Lookup(index);
    const float values[3] = {emitter ? emitter->x : 0.0f, emitter ? emitter->y : 0.0f, emitter ? emitter->z : 0.0f};
    return values[axis];
}

// Takes the same axis numbers as Audio_EmitterGetPosition.
float Audio_EmitterGetVelocity(int32_t index, int axis)
{
    if (!Audio_IsEnabled())
        return 0.0f;
    const CEmitter* emitter = Lookup(index);
    const float values[3] = {emitter ? emitter->vx : 0.0f, emitter ? emitter->vy : 0.0f, emitter ? emitter->vz : 0.0f};
    return values[axis];
}

// Nothing is sent here; playing voices move at the next Audio_UpdateEmitters. Each coordinate is
// judged alone, so a NaN x with a valid y and z still moves the emitter in y and z.
void Audio_EmitterSetPosition(int32_t index, float x, float y, float z)
{
    if (!Audio_IsEnabled())
        return;
    if (CEmitter* emitter = Lookup(index)) {
        emitter->x = Audio_FiniteOr(x, emitter->x);
        emitter->y = Audio_FiniteOr(y, emitter->y);
        emitter->z = Audio_FiniteOr(z, emitter->z);
    }
}

void Audio_EmitterSetVelocity(int32_t index, float vx, float vy, float vz)
{
    if (!Audio_IsEnabled())
        return;
    if (CEmitter* emitter = Lookup(index)) {
        emitter->vx = Audio_FiniteOr(vx, emitter->vx);
        emitter->vy = Audio_FiniteOr(vy, emitter->vy);
        emitter->vz = Audio_FiniteOr(vz, emitter->vz);
    }
}

void Audio_EmitterSetFalloff(int32_t index, float reference, float maximum, float factor)
{
    if (!Audio_IsEnabled())
        return;
    CEmitter* emitter = Lookup(index);
    if (emitter == nullptr)
        return;
    emitter->falloffRef = reference;
    emitter->falloffMax = maximum;
    emitter->falloffFactor = factor;
    // Sent at once because the per-frame pass carries only position and velocity.
    ForLiveVoices(emitter, [&](CNoise*, uint32_t source) {
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
        alSourcef(source, AL_MAX_DISTANCE, maximum);
        alSourcef(source, AL_ROLLOFF_FACTOR, factor);
    });
}

void Audio_EmitterSetGain(int32_t index, float gain)
{
    if (!Audio_IsEnabled())
        return;
    CEmitter* emitter = Lookup(index);
    if (emitter == nullptr)
        return;
    // Negative and NaN gains become 0. The value must be stored before the loop, since
    // Audio_SendGain is given only the voice and can learn the new gain only from stored state.
    emitter->gain = Audio_NonNegative(gain);
    ForLiveVoices(emitter, [](CNoise* voice, uint32_t) { Audio_SendGain(voice); });
}

float Audio_EmitterGetGain(int32_t index)
{
    if (!Audio_IsEnabled())
        return 0.0f;
    const CEmitter* emitter = Lookup(index);
    return emitter != nullptr ? emitter->gain : 0.0f;
}

void Audio_EmitterSetPitch(int32_t index, float pitch)
{
    if (!Audio_IsEnabled())
        return;
    CEmitter* emitter = Lookup(index);
    // A negative pitch is ignored, and so is NaN, which counts as below.
    if (emitter == nullptr || !(pitch >= 0.0f))
        return;
    // An infinite pitch becomes the largest float. As with the gain, it is stored first so that
    // Audio_EffectivePitch can take it into account.
    emitter->pitch = std::min(pitch, FLT_MAX);
    ForLiveVoices(emitter, [](CNoise* voice, uint32_t source) {
        alSourcef(source, AL_PITCH, Audio_EffectivePitch(voice));
    });
}

float Audio_EmitterGetPitch(int32_t index)
{
    if (!Audio_IsEnabled())
        return 1.0f;
    const CEmitter* emitter = Lookup(index);
    return emitter != nullptr ? emitter->pitch : 1.0f;
}

void Audio_EmitterSetListenerMask(int32_t index, uint32_t mask)
{
    if (!Audio_IsEnabled())
        return;
    CEmitter* emitter = Lookup(index);
    if (emitter == nullptr)
        return;
    emitter->listenerMask = mask;
    ForLiveVoices(emitter, [mask](CNoise* voice, uint32_t source) {
        // The voice's own copy is updated along with the source so that the two agree.
        voice->listenerMask = mask;
        alSourceSetListenerMask(source, mask);
    });
}

uint32_t Audio_EmitterGetListenerMask(int32_t index)
{
    if (!Audio_IsEnabled())
        return 1;
    const CEmitter* emitter = Lookup(index);
    return emitter != nullptr ? emitter->listenerMask : 1;
}

void Audio_EmitterSetBus(int32_t index, AudioBus* bus)
{
    if (!Audio_IsEnabled() || g_pAudioBusManager == nullptr)
        return;
    CEmitter* emitter = Lookup(index);
    if (emitter != nullptr)
        AudioBusManager::AttachEmitter(emitter, bus);
}

AudioBus* Audio_EmitterGetBus(int32_t index)
{
    if (!Audio_IsEnabled())
        return nullptr;
    const CEmitter* emitter = Lookup(index);
    if (emitter == nullptr)
        return nullptr;
    // A bus freed on the collector thread re-routes its emitters under the lock.
    AudioBusManager::Lock();
    AudioBus* bus = emitter->bus;
    AudioBusManager::Unlock();
    return bus;
}

std::vector<int32_t> Audio_BusGetEmitters(const AudioBus* bus)
{
    std::vector<int32_t> indices;
    if (bus == nullptr)
        return indices;
    // Held over the whole scan, so that no emitter changes bus halfway through and is missed or
    // wrongly listed.
    AudioBusManager::Lock();
    for (uint64_t i = 0; i < g_AudioEmitters.Length(); ++i)
        if (const CEmitter* e = g_AudioEmitters[i]; e != nullptr && e->active && e->bus == bus)
            indices.push_back(static_cast<int32_t>(i));
    AudioBusManager::Unlock();
    return indices;
}

void Audio_BusClearEmitters(AudioBus* bus)
{
    // Emitters on the main bus have nowhere to be moved back to, so clearing it does nothing.
    if (g_pAudioBusManager == nullptr || bus == nullptr || bus == MainBus())
        return;
    for (uint64_t i = 0; i < g_AudioEmitters.Length(); ++i)
        if (CEmitter* e = g_AudioEmitters[i]; e != nullptr && e->active && e->bus == bus)
            AudioBusManager::AttachEmitterToMain(e);
}

void Audio_UpdateEmitters()
{
    for (uint64_t i = 0; i < g_AudioEmitters.Length(); ++i)
        if (CEmitter* emitter = g_AudioEmitters[i]; emitter != nullptr && emitter->active)
            UpdateEmitter(emitter);
}

AudioEmitterStats Audio_EmitterStats()
{
    // Freed emitters count too, as their records remain: records in slots 0 to 2 of an 8-slot list
    // give count 3, highest 2 and allocated 8.
    AudioEmitterStats stats{0, -1, static_cast<int32_t>(g_AudioEmitters.Length())};
    for (uint64_t i = 0; i < g_AudioEmitters.Length(); ++i)
        if (g_AudioEmitters[i] != nullptr) {
            ++stats.count;
            stats.highest = static_cast<int32_t>(i);
        }
    return stats;
}

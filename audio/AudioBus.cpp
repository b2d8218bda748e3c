/*
 * Ties a bus's life as a collected script object to its use in audio processing. Construction
 * enters it in the live list, SetEffect pairs script structs with processing instances, and
 * ProcessEffects runs those over the buffer. The deletion paths meet in Release, which undoes all
 * this once. The live list and slot assignments are changed under the AudioBusManager lock.
 */
#include "audio/AudioBus.h"

#include "audio/AudioBusManager.h"
#include "audio/AudioBus_Script.h"
#include "audio/effects/AudioEffect.h"
#include "audio/effects/AudioEffectStruct.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/gc/GC_MarkStack.h"

#include <algorithm>

namespace
{
std::vector<AudioBus*>& Live()
{
    static std::vector<AudioBus*> buses;
    return buses;
}
} // namespace

AudioBus::AudioBus() : ZqObjectBase(0, VALUE_UNSET), gainStage(1.0f)
{
    // Set so that AudioBus_FromValue can recognise the object.
    m_objectKind = kObjectKind;
    AudioBus_InitScriptClass(this);
    AudioBusManager::Lock();
    Live().push_back(this);
    AudioBusManager::Unlock();
}

AudioBus::~AudioBus()
{
    Release();
}

const std::vector<AudioBus*>& AudioBus::LiveBuses()
{
    return Live();
}

bool AudioBus::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    // When the base returns false, the slots are left unvisited.
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    for (const EffectSlot& slot : slots) {
        if (slot.effect == nullptr)
            continue;
        // The mark stack takes script values, so the struct pointer is wrapped in a temporary one.
        RValue held = {};
        held.pObj = slot.effect;
        held.kind = VALUE_OBJECT;
        RValue_AddToMarkStack(&held, this);
    }
    return true;
}

void AudioBus::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // Release runs while the object is still whole; the destructor that follows calls it again and
    // returns at once.
    Release();
    delete this;
}

void AudioBus::FreeDeferred(bool flag, GC_DeferredList* deferred)
{
    // The collector thread deletes the object once this returns.
    ZqObjectBase::FreeDeferred(flag, deferred);
    Release();
}

void AudioBus::Release()
{
    if (m_released)
        return;
    m_released = true;
    AudioBusManager::Lock();
    AudioBusManager::RemoveBus(this);
    // SetEffect takes the lock again while it is held here, so this relies on a lock that the same
    // thread can nest.
    for (size_t i = 0; i < kEffectSlots; ++i)
        SetEffect(i, nullptr);
    std::erase(Live(), this);
    AudioBusManager::Unlock();
    buffer.Free();
}

void AudioBus::SetEffect(size_t index, AudioEffectStruct* effect)
{
    if (index >= kEffectSlots)
        return;
    AudioBusManager::Lock();
    EffectSlot& slot = slots[index];
    // The instance goes back to the struct that created it, so this must precede overwriting
    // slot.effect.
    if (slot.effect != nullptr && slot.dsp != nullptr)
        slot.effect->DestroyInstance(slot.dsp);
    slot.dsp = nullptr;
    slot.effect = effect;
    if (effect != nullptr) {
        slot.dsp = effect->CreateInstance();
        // Tells the collector that this bus now refers to the struct.
        GC_WriteBarrier(this, effect);
    }
    AudioBusManager::Unlock();
}

void AudioBus::ClearEffect(size_t index)
{
    if (index < kEffectSlots)
        slots[index] = EffectSlot{};
}

void AudioBus::ProcessEffects(size_t channels, size_t frames)
{
    // Each effect works on the output of the one before, so slot order affects the sound. The
    // buffer must already be sized for these channels and frames.
    for (EffectSlot& slot : slots)
        if (slot.dsp != nullptr)
            slot.dsp->Process(buffer.Data(), channels, frames);
    gainStage.Process(buffer.Data(), channels, frames);
}

AudioBus* AudioBus_FromValue(const RValue* value)
{
    // The kind is checked before pObj is read, and the object kind makes the cast below valid.
    if (RValue_GetKind(value) != VALUE_OBJECT || value->pObj == nullptr ||
        value->pObj->m_objectKind != AudioBus::kObjectKind)
        return nullptr;
    return static_cast<AudioBus*>(value->pObj);
}

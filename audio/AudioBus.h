// An audio bus: a script object into which the voices of its emitters are
// mixed; its eight effect slots and its gain stage run over its buffer, which
// is then added into the main bus.
#pragma once

#include "audio/AudioBuffer.h"
#include "audio/effects/GainEffect.h"
#include "runtime/code/ZqObjectBase.h"

#include <atomic>
#include <vector>

class AudioEffect;
class AudioEffectStruct;
class CEmitter;

class AudioBus : public ZqObjectBase
{
public:
    static constexpr int32_t kObjectKind = 24;
    static constexpr size_t kEffectSlots = 8;

    struct EffectSlot
    {
        AudioEffect* dsp = nullptr;            // this slot's own instance
        AudioEffectStruct* effect = nullptr;   // the script-visible struct
    };

    AudioBus();
    ~AudioBus() override;

    // Marks the effect structs of the slots too, so they live while the bus does.
    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    void Free(bool flag) override;
    void FreeDeferred(bool flag, GC_DeferredList* deferred) override;

    // Puts the struct (or nothing) into slot index, replacing the slot's
    // instance with a fresh one of the struct; an index above 7 is ignored.
    void SetEffect(size_t index, AudioEffectStruct* effect);
    // Empties the slot without deleting its instance (its struct does that).
    void ClearEffect(size_t index);

    // Runs the occupied effect slots in order, then the gain stage, in
    // place on the bus buffer.
    void ProcessEffects(size_t channels, size_t frames);

    // Every bus not yet deleted, registered or not; the caller holds the
    // registry's lock.
    static const std::vector<AudioBus*>& LiveBuses();

    std::atomic<bool> bypass{false};
    GainEffect gainStage;
    EffectSlot slots[kEffectSlots];
    AudioBuffer buffer;
    std::vector<CEmitter*> emitters; // emitters routed here, each once

private:
    // Leaves the registry (re-routing the emitters) and hands the slots'
    // instances back; safe to repeat.
    void Release();
    bool m_released = false;
};

// The bus of an object value, or null when it is no bus.
AudioBus* AudioBus_FromValue(const RValue* value);

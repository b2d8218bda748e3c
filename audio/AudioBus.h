// An audio bus: voices routed to it are summed into its buffer, run
// through its eight effect slots and its gain stage, and added into the
// main bus.
#pragma once

#include "audio/AudioBuffer.h"
#include "audio/Effects/GainEffect.h"

#include <vector>

class AudioEffect;
class AudioEffectStruct;
class CEmitter;

class AudioBus
{
public:
    static constexpr size_t kEffectSlots = 8;

    struct EffectSlot
    {
        AudioEffect* dsp = nullptr;            // this slot's own instance
        AudioEffectStruct* effect = nullptr;   // the script-visible struct
    };

    AudioBus();

    // Runs the occupied effect slots in order, then the gain stage, in
    // place on the bus buffer.
    void ProcessEffects(size_t channels, size_t frames);

    bool bypass = false;
    GainEffect gainStage;
    EffectSlot slots[kEffectSlots];
    AudioBuffer buffer;
    std::vector<CEmitter*> emitters; // emitters routed here, each once
};

#include "audio/AudioBus.h"

#include "audio/Effects/AudioEffect.h"

AudioBus::AudioBus() : gainStage(1.0f) {}

void AudioBus::ProcessEffects(size_t channels, size_t frames)
{
    for (EffectSlot& slot : slots)
        if (slot.dsp != nullptr)
            slot.dsp->Process(buffer.Data(), channels, frames);
    gainStage.Process(buffer.Data(), channels, frames);
}

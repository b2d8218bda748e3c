// The script-visible side of an audio effect: a builtin struct whose
// properties are the type's parameters. It keeps only parameter values;
// every bus slot it sits in gets its own DSP instance from it, and a
// parameter change reaches all of them.
#pragma once

#include "audio/effects/AudioEffectTypes.h"
#include "runtime/code/ZqObjectBase.h"

#include <vector>

class AudioEffect;

class AudioEffectStruct : public ZqObjectBase
{
public:
    static constexpr int32_t kObjectKind = 25;

    // A struct of the type with initial values read from the members of
    // `parameters` (may be null) named like the table entries; null for a
    // type outside 0..6.
    static AudioEffectStruct* Create(int32_t type, ZqObjectBase* parameters);

    ~AudioEffectStruct() override;
    void Free(bool flag) override;
    void FreeDeferred(bool flag, GC_DeferredList* deferred) override;

    // Clamps (and for integer entries floors) the value, stores it and
    // forwards it to every DSP instance; indices beyond the table are ignored.
    void SetParam(size_t index, float value);
    float GetParam(size_t index) const { return index < m_values.size() ? m_values[index] : 0.0f; }
    const AudioEffectTypeDesc& Desc() const { return *AudioEffect_TypeDesc(m_type); }
    int32_t Type() const { return m_type; }

    // A fresh DSP instance with the current values, owned by this struct;
    // the caller holds the bus registry's lock.
    AudioEffect* CreateInstance();
    // Deletes one of this struct's instances (nothing if it is not one).
    void DestroyInstance(AudioEffect* dsp);
    size_t InstanceCount() const { return m_instances.size(); }

private:
    explicit AudioEffectStruct(int32_t type);
    void ForwardParam(size_t index, float value);
    // Clears every bus slot that holds this struct and deletes the instances.
    void ReleaseInstances();

    int32_t m_type;
    std::vector<float> m_values;
    std::vector<AudioEffect*> m_instances;
};

/*
 * Gives scripts an object for an audio effect and keeps the processing instances made from it in
 * step. The object holds the parameter values, already limited to their ranges; a property write
 * goes through SetParam, which stores the value and passes it to the instances. CreateInstance
 * builds a new instance from the stored values, so one made later starts with the current
 * settings. The object owns its instances, and changes that reach them are made under the bus
 * manager's lock.
 */
#include "audio/effects/AudioEffectStruct.h"

#include "audio/AudioBusManager.h"
#include "audio/Audio_Startup.h"
#include "audio/effects/AudioEffect.h"
#include "audio/effects/SecondOrderFilter.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/BuiltinStruct.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
AudioEffectStruct* Self(ZqObjectBase* self)
{
    return static_cast<AudioEffectStruct*>(self);
}

void GetType(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    result.v64 = 0;
    result.v32 = Self(self)->Type();
    result.flags = 0;
    result.kind = VALUE_INT32;
}

void GetBypass(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    RValue_FromBool(&result, Self(self)->GetParam(0) != 0.0f);
}

void SetBypass(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    Self(self)->SetParam(0, RValue_ToBool(&args[0]) ? 1.0f : 0.0f);
}

template <size_t Index>
void GetValue(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, Self(self)->GetParam(Index));
}

template <size_t Index>
void SetValue(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    Self(self)->SetParam(Index, static_cast<float>(RValue_ToReal(&args[0])));
}

// One accessor table per type: type, bypass, then the table's entries.
template <size_t... Index>
struct Accessors
{
    // Entry 0 of the type's table is bypass, which has its own row, so the others start at Index +
    // 1: a delay with three indices gets params[1] to params[3] and 5 rows in all.
    BuiltinStructAccessor rows[2 + sizeof...(Index)];
    int32_t count = static_cast<int32_t>(2 + sizeof...(Index));
    explicit Accessors(const AudioEffectTypeDesc& desc)
        : rows{{"type", &GetType, nullptr},
               {"bypass", &GetBypass, &SetBypass},
               {desc.params[Index + 1].name, &GetValue<Index + 1>, &SetValue<Index + 1>}...}
    {
    }
};

// The class of one type: its accessor rows and shared prototype.
template <int32_t Type, size_t... Index>
void InitClass(ZqObjectBase* object, std::index_sequence<Index...>)
{
    // The statics exist once per effect type, because the type is a template argument; its objects
    // share one prototype and one accessor table, built at first use.
    static ZqObjectBase* s_prototype = nullptr;
    const AudioEffectTypeDesc& desc = *AudioEffect_TypeDesc(Type);
    static const Accessors<Index...> accessors(desc);
    object->InitBuiltinStruct(&s_prototype, desc.className, desc.prototypeName, accessors.rows, accessors.count);
}

// Gives the object its type's class, shared prototype and properties (one
// property per table entry after bypass).
void InitTypeClass(ZqObjectBase* object, int32_t type)
{
    // The sequence length has to be one less than the type's paramCount, bypass being left out.
    // Tremolo can be the default because Create has already turned away types without a
    // description.
    switch (type) {
    case AUDIO_EFFECT_BITCRUSHER: InitClass<AUDIO_EFFECT_BITCRUSHER>(object, std::make_index_sequence<4>()); break;
    case AUDIO_EFFECT_DELAY: InitClass<AUDIO_EFFECT_DELAY>(object, std::make_index_sequence<3>()); break;
    case AUDIO_EFFECT_GAIN: InitClass<AUDIO_EFFECT_GAIN>(object, std::make_index_sequence<1>()); break;
    case AUDIO_EFFECT_HPF2: InitClass<AUDIO_EFFECT_HPF2>(object, std::make_index_sequence<2>()); break;
    case AUDIO_EFFECT_LPF2: InitClass<AUDIO_EFFECT_LPF2>(object, std::make_index_sequence<2>()); break;
    case AUDIO_EFFECT_REVERB1: InitClass<AUDIO_EFFECT_REVERB1>(object, std::make_index_sequence<3>()); break;
    default: InitClass<AUDIO_EFFECT_TREMOLO>(object, std::make_index_sequence<4>()); break;
    }
}

// The member of that name (own or inherited) as a float, else the default.
float ReadInitialParam(ZqObjectBase* parameters, const char* name, float defaultValue)
{
    if (parameters == nullptr || !JS_HasProperty(parameters, name))
        return defaultValue;
    RValue member = {};
    RValue_InitUnset(&member);
    JS_GetPropertyValue(parameters, &member, name);
    // The number is taken out before the member is destroyed; a kind other than real is converted.
    const double value = member.kind == VALUE_REAL ? member.real : RValue_ToReal(&member);
    RValue_Destroy(&member);
    return static_cast<float>(value);
}

bool IsFilter(int32_t type)
{
    return type == AUDIO_EFFECT_HPF2 || type == AUDIO_EFFECT_LPF2;
}
} // namespace

AudioEffectStruct::AudioEffectStruct(int32_t type) : ZqObjectBase(0, VALUE_UNSET), m_type(type)
{
    m_objectKind = kObjectKind;
}

AudioEffectStruct* AudioEffectStruct::Create(int32_t type, ZqObjectBase* parameters)
{
    const AudioEffectTypeDesc* desc = AudioEffect_TypeDesc(type);
    if (desc == nullptr)
        return nullptr;
    auto* effect = new AudioEffectStruct(type);
    InitTypeClass(effect, type);
    // Sized before the loop, because SetParam ignores indices beyond the array. Going through
    // SetParam gives initial values the same limits as later writes; there are no instances to
    // forward to yet.
    effect->m_values.assign(desc->paramCount, 0.0f);
    for (size_t i = 0; i < desc->paramCount; ++i)
        effect->SetParam(i, ReadInitialParam(parameters, desc->params[i].name, desc->params[i].defaultValue));
    return effect;
}

AudioEffectStruct::~AudioEffectStruct()
{
    ReleaseInstances();
}

void AudioEffectStruct::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // The base class cleans up first; nothing may touch the object after this line.
    delete this;
}

void AudioEffectStruct::FreeDeferred(bool flag, GC_DeferredList* deferred)
{
    // The collector thread deletes the object once this returns.
    ZqObjectBase::FreeDeferred(flag, deferred);
    // Done now instead of waiting for the destructor, which then finds the list empty and does
    // nothing more.
    ReleaseInstances();
}

void AudioEffectStruct::SetParam(size_t index, float value)
{
    if (index >= m_values.size())
        return;
    const AudioEffectParamDesc& entry = Desc().params[index];
    // A filter's cutoff is limited by the output sample rate instead of the fixed range in the
    // table.
    if (IsFilter(m_type) && index == SecondOrderFilter::kCutoff) {
        value = Filter_ClampCutoff(value, static_cast<float>(Audio_GetOutputSampleRate()));
    } else {
        // Integer parameters are rounded down after clamping, so 7.9 within the range becomes 7.
        value = Effect_Clamp(value, entry.minimum, entry.maximum);
        if (entry.integer)
            value = std::floor(value);
    }
    m_values[index] = value;
    ForwardParam(index, value);
}

void AudioEffectStruct::ForwardParam(size_t index, float value)
{
    // The lock keeps the list still while a bus freed on the collector
    // thread hands an instance back.
    AudioBusManager::Lock();
    for (AudioEffect* dsp : m_instances)
        dsp->SetParam(index, value);
    AudioBusManager::Unlock();
}

AudioEffect* AudioEffectStruct::CreateInstance()
{
    // The instance is built from the whole value array, and the pointer returned stays owned by
    // this object; it has to go back through DestroyInstance.
    AudioEffect* dsp = AudioEffect_Create(m_type, m_values.data());
    if (dsp != nullptr)
        m_instances.push_back(dsp);
    return dsp;
}

void AudioEffectStruct::DestroyInstance(AudioEffect* dsp)
{
    // A pointer that is not in the list, such as one already released, is ignored and not deleted.
    auto it = std::find(m_instances.begin(), m_instances.end(), dsp);
    if (it == m_instances.end())
        return;
    m_instances.erase(it);
    delete dsp;
}

void AudioEffectStruct::ReleaseInstances()
{
    if (m_instances.empty())
        return;
    AudioBusManager::Lock();
    // The bus manager is told while the instances still exist, and the lock is held until the list
    // is empty, so ForwardParam cannot meet a deleted one.
    AudioBusManager::OnEffectFreed(this);
    for (AudioEffect* dsp : m_instances)
        delete dsp;
    m_instances.clear();
    AudioBusManager::Unlock();
}

/*
 * Lets scripts read and change a bus through properties, each a getter and setter pair in one
 * table that AudioBus_InitScriptClass hands to the struct system. The callbacks work directly on
 * the bus behind self. The effects property can also be addressed by slot, and SlotIndex vets the
 * index before it reaches the slots array or SetEffect.
 */
#include "audio/AudioBus_Script.h"

#include "audio/AudioBus.h"
#include "audio/effects/AudioEffectStruct.h"
#include "base/console/ReportError.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/BuiltinStruct.h"

#include <cfloat>
#include <iterator>

namespace
{
constexpr int32_t kSlotCount = static_cast<int32_t>(AudioBus::kEffectSlots);

AudioBus* Self(ZqObjectBase* self)
{
    return static_cast<AudioBus*>(self);
}

void ObjectValue(RValue& result, ZqObjectBase* object)
{
    // Drops what result held before, so callers must pass an initialised value; GetEffects zeroes
    // its element for this reason.
    RValue_Destroy(&result);
    result.v64 = 0;
    result.flags = 0;
    if (object == nullptr) {
        result.kind = VALUE_UNDEFINED;
        return;
    }
    result.pObj = object;
    result.kind = VALUE_OBJECT;
}

// The slot an element access names, or -1 after reporting a bad index.
int32_t SlotIndex(const RValue* index)
{
    // An int64 is taken as it is; other kinds go through a real and truncate toward zero, so 2.9
    // becomes 2 and -0.5 becomes 0.
    const int64_t i = RValue_GetKind(index) == VALUE_INT64 ? index->v64 : static_cast<int64_t>(RValue_ToReal(index));
    if (i < 0 || i >= kSlotCount) {
        ReportError("Invalid index %d for array of size %d.", static_cast<int32_t>(i), kSlotCount);
        return -1;
    }
    return static_cast<int32_t>(i);
}

void GetBypass(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    RValue_FromBool(&result, Self(self)->bypass.load());
}

void SetBypass(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    Self(self)->bypass = RValue_ToBool(&args[0]);
}

void GetGain(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, Self(self)->gainStage.TargetGain());
}

void SetGain(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    Self(self)->gainStage.SetParam(GainEffect::kParamGain, static_cast<float>(RValue_ToReal(&args[0])));
}

void GetEffects(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    AudioBus* bus = Self(self);
    // With an index the result is that slot's effect, or undefined for an empty slot; a bad index
    // leaves result untouched. Without one, a new array is built with an element for each slot,
    // empty ones included, so positions match slot numbers.
    if (argc > 0) {
        const int32_t slot = SlotIndex(&args[0]);
        if (slot >= 0)
            ObjectValue(result, bus->slots[slot].effect);
        return;
    }
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    for (const AudioBus::EffectSlot& slot : bus->slots) {
        RValue element = {};
        ObjectValue(element, slot.effect);
        array->Push(&element);
    }
}

void SetEffects(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    // Here args[0] is the new value and args[1] the index, so fewer than two arguments means an
    // assignment to the whole property.
    if (argc < 2) {
        ReportError("Cannot overwrite AudioBus.effects - access elements by index.");
        return;
    }
    const int32_t slot = SlotIndex(&args[1]);
    if (slot < 0)
        return;
    const RValue* value = &args[0];
    if (RValue_GetKind(value) == VALUE_UNDEFINED) {
        Self(self)->SetEffect(static_cast<size_t>(slot), nullptr);
        return;
    }
    // static_cast does no checking of its own, so the object kind has to be confirmed before the
    // pointer is treated as an effect.
    if (RValue_GetKind(value) != VALUE_OBJECT || value->pObj == nullptr ||
        value->pObj->m_objectKind != AudioEffectStruct::kObjectKind) {
        ReportError("Elements in AudioBus.effects must be either an AudioEffect struct or undefined.");
        return;
    }
    Self(self)->SetEffect(static_cast<size_t>(slot), static_cast<AudioEffectStruct*>(value->pObj));
}

const BuiltinStructAccessor kAccessors[] = {
    {"bypass", &GetBypass, &SetBypass},
    {"gain", &GetGain, &SetGain},
    {"effects", &GetEffects, &SetEffects},
};
} // namespace

void AudioBus_InitScriptClass(AudioBus* bus)
{
    static ZqObjectBase* s_prototype = nullptr;
    bus->InitBuiltinStruct(&s_prototype, "AudioBus", "AudioBusPrototype", kAccessors,
                           static_cast<int32_t>(std::size(kAccessors)));
}

void AudioBus_ToValue(RValue& result, AudioBus* bus)
{
    ObjectValue(result, bus);
}

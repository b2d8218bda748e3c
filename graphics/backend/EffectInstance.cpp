/*
 * Links an effect description to the host object whose members hold the effect's parameter values.
 * ApplyDefaults passes the description's values to SetParameter, which converts them by type and
 * writes them to the host, as one value or as an array. The host is a collected object, so the
 * instance reports it with a write barrier and while marking, and nothing is written once it is
 * gone. Effect_FindMember and Effect_StoreMember read and write such members on any object.
 */
#include "graphics/backend/EffectInstance.h"

#include "graphics/backend/EffectDescription.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"

#include <climits>

namespace
{
// The serial numbers of effect instances run from 1 and wrap to 0 after
// the largest int32.
int32_t s_nextSerial = 0;

int32_t NextSerial()
{
    s_nextSerial = s_nextSerial == INT32_MAX ? 0 : s_nextSerial + 1;
    return s_nextSerial;
}

RValue Int32Value(int32_t v)
{
    RValue value;
    // Clears all 64 bits first, so the part that v32 does not cover is never left undefined.
    value.v64 = 0;
    value.v32 = v;
    value.flags = 0;
    value.kind = VALUE_INT32;
    return value;
}

// The caller must supply the array that matches the type, with index i in range. Sampler names are
// looked up as sprites only here, when the value is set.
RValue ValueOf(int32_t type, int32_t i, const double* numbers, const std::string* names)
{
    RValue value;
    value.flags = 0;
    switch (type)
    {
    case EFFECT_PARAM_FLOAT:
        RValue_FromReal(&value, static_cast<float>(numbers[i]));
        return value;
    case EFFECT_PARAM_INT:
        return Int32Value(static_cast<int32_t>(numbers[i]));
    case EFFECT_PARAM_BOOL:
        return Int32Value(numbers[i] != 0.0 ? 1 : 0);
    default:
        return Int32Value(Sprite_Find(names[i].c_str()));
    }
}
} // namespace

EffectInstance::EffectInstance(ZqObjectBase* hostObject, const EffectDescription* effect)
    : ZqObjectBase(0, VALUE_UNSET), host(hostObject), description(effect), serial(NextSerial())
{
    m_objectKind = OBJECT_KIND_EFFECT_INSTANCE;
    InitBuiltinStruct(nullptr, "EffectInstance", nullptr, nullptr, 0);
    if (host != nullptr)
        GC_WriteBarrier(this, host);
}

bool EffectInstance::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    // Keeps the host alive for as long as this instance is reachable.
    if (host != nullptr)
        ZqObjectBase::AddToMarkStack(host, this, false);
    return true;
}

void EffectInstance::DetachWeakRefs()
{
    // With the host cleared, later SetParameter calls return without writing.
    host = nullptr;
    ZqObjectBase::DetachWeakRefs();
}

void EffectInstance::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // The object must have come from new, and nothing may touch it after this call.
    delete this;
}

void EffectInstance::SetParameter(const char* name, int32_t type, int32_t count, const double* numbers,
                                  const std::string* names)
{
    const bool haveValues = type == EFFECT_PARAM_SAMPLER ? names != nullptr : numbers != nullptr;
    if (host == nullptr || name == nullptr || !haveValues || count < 1 || type < EFFECT_PARAM_FLOAT ||
        type > EFFECT_PARAM_SAMPLER)
        return;
    if (count < 2)
    {
        const RValue value = ValueOf(type, 0, numbers, names);
        // ValueOf yields only reals and int32s, which refer to no collected object, so no write
        // barrier is needed here.
        host->SetMemberValue(name, &value, kEffectMemberAttributes);
        return;
    }
    ScopedValue array;
    array.value.pArray = Array_New();
    array.value.kind = VALUE_ARRAY;
    RefDynamicArrayOfRValue* elements = array.value.pArray;
    // Passes the last index, so a count of 3 gives 2 and the loop fills elements 0 to 2.
    elements->GrowTo(count - 1);
    for (int32_t i = 0; i < count; ++i)
        *elements->ElementAt(i) = ValueOf(type, i, numbers, names);
    Effect_StoreMember(host, name, &array.value);
}

void EffectInstance::ApplyDefaults()
{
    // Non-empty defaults hold exactly ValueCount() entries, so SetParameter stays within the array
    // it picks by type.
    for (const EffectParameterInfo& p : description->parameters)
        if (!p.name.empty() && !p.defaults.Empty())
            SetParameter(p.name.c_str(), p.type, p.ValueCount(), p.defaults.numbers.data(), p.defaults.names.data());
}

void EffectInstance::SetSingleLayer(bool single)
{
    const double value = single ? 1.0 : 0.0;
    SetParameter("vrAffectsSingleLayerOnly", EFFECT_PARAM_BOOL, 1, &value, nullptr);
}

RValue* Effect_FindMember(ZqObjectBase* object, const char* name)
{
    const int32_t id = Code_Variable_Find_Slot_From_Name(name);
    if (id < 0)
        return nullptr;
    // The nearest set member wins, and an unset cell does not hide a prototype's value. The
    // returned cell may belong to a prototype, so writing through it affects every object that
    // inherits it.
    for (ZqObjectBase* o = object; o != nullptr; o = o->m_pPrototype)
        if (RValue* cell = o->FindMemberById(id); cell != nullptr && RValue_GetKind(cell) != VALUE_UNSET)
            return cell;
    return nullptr;
}

void Effect_StoreMember(ZqObjectBase* object, const char* name, const RValue* value)
{
    object->SetMemberValue(name, value, kEffectMemberAttributes);
    const uint32_t kind = RValue_GetKind(value);
    if (kind == VALUE_ARRAY && value->pArray != nullptr)
        GC_WriteBarrier(object, value->pArray);
    else if (kind == VALUE_OBJECT && value->pObj != nullptr)
        GC_WriteBarrier(object, value->pObj);
}

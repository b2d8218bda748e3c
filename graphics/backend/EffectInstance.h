// The object scripts hold for a layer effect: its description and its host,
// the object whose members hold the parameter values and whose methods the
// runner calls (a FilterHost for shader filters, the constructed struct for
// script effects). The collector owns both.
#pragma once

#include "runtime/code/ZqObjectBase.h"

#include <cstdint>
#include <string>

struct EffectDescription;

constexpr int32_t OBJECT_KIND_EFFECT_INSTANCE = 22;

class EffectInstance : public ZqObjectBase
{
public:
    EffectInstance(ZqObjectBase* host, const EffectDescription* description);

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    void DetachWeakRefs() override;
    void Free(bool flag) override;

    // Stores count values of the type into the host member `name`: one value
    // as a scalar, more as a new array. Floats become numbers, ints and
    // bools int32 values, samplers the int32 index of the sprite named.
    // numbers serve the first three types, names samplers; nothing happens
    // without a host, a name or values.
    void SetParameter(const char* name, int32_t type, int32_t count, const double* numbers,
                      const std::string* names);
    // Every parameter with defaults gets them.
    void ApplyDefaults();
    // The host member "vrAffectsSingleLayerOnly": 1 filters the layer alone.
    void SetSingleLayer(bool single);

    ZqObjectBase* host;
    const EffectDescription* description;
    int32_t serial;
    int32_t lastStepFrame = -1;
};

// Members that the runner sets on hosts and effects carry these attributes.
constexpr uint32_t kEffectMemberAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// A host member (own or inherited) that is set, without creating one; null
// when absent.
RValue* Effect_FindMember(ZqObjectBase* object, const char* name);
// Stores a copy of the value as the object's member, with the collector
// told of any object the copy refers to.
void Effect_StoreMember(ZqObjectBase* object, const char* name, const RValue* value);

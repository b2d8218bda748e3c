/*
 * Lets scripts create buses and effects, attach emitters to a bus and list or detach them. Each
 * builtin unpacks its arguments, calls the bus manager or the emitter functions, and wraps what
 * comes back as a script value. BusArgument is the shared gate for bus arguments: it reports a
 * wrong type and returns null, upon which the caller does nothing more.
 */
#include "audio/Builtins_AudioBus.h"

#include "audio/AudioBus.h"
#include "audio/AudioBusManager.h"
#include "audio/AudioBus_Script.h"
#include "audio/AudioIds.h"
#include "audio/Audio_Emitter.h"
#include "audio/effects/AudioEffectStruct.h"
#include "base/console/ReportError.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/ValueConversion.h"

namespace
{
// The bus an argument holds; anything else is reported as the wrong type.
AudioBus* BusArgument(const RValue* args, int i)
{
    AudioBus* bus = AudioBus_FromValue(&args[i]);
    if (bus == nullptr)
        ReportError("%s argument %d incorrect type (%s) expecting an AudioBus",
                    g_pCurrentBuiltinName != nullptr ? g_pCurrentBuiltinName : "", i + 1,
                    RValue_KindName(&args[i]));
    return bus;
}
} // namespace

void F_AudioBusCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // With no bus manager the result is left as the caller prepared it.
    if (g_pAudioBusManager != nullptr)
        AudioBus_ToValue(result, g_pAudioBusManager->CreateBus());
}

void F_AudioEffectCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (argc < 1) {
        ReportError("audio_effect_create requires at least 1 argument");
        return;
    }
    // Read as unsigned, so the one comparison with AUDIO_EFFECT_TYPE_COUNT bounds the type before
    // the cast to int32_t.
    const uint32_t type = Arg_GetUInt32(args, 0);
    // A second argument that is no struct gives no initial values.
    ZqObjectBase* parameters = nullptr;
    if (argc > 1 && RValue_GetKind(&args[1]) == VALUE_OBJECT && args[1].pObj != nullptr &&
        args[1].pObj->m_objectKind != OBJECT_KIND_INSTANCE)
        parameters = args[1].pObj;
    AudioEffectStruct* effect =
        type < AUDIO_EFFECT_TYPE_COUNT ? AudioEffectStruct::Create(static_cast<int32_t>(type), parameters) : nullptr;
    if (effect == nullptr)
        return;
    // The old value is released only once an effect exists, so a failed creation leaves the result
    // untouched. The kind is written after the pointer it describes.
    RValue_Destroy(&result);
    result.v64 = 0;
    result.flags = 0;
    result.pObj = effect;
    result.kind = VALUE_OBJECT;
}

void F_AudioEmitterBus(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t emitter = Audio_IdArg(args, 0);
    if (AudioBus* bus = BusArgument(args, 1))
        Audio_EmitterSetBus(emitter, bus);
}

void F_AudioEmitterGetBus(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (AudioBus* bus = Audio_EmitterGetBus(Audio_IdArg(args, 0)))
        AudioBus_ToValue(result, bus);
}

void F_AudioBusGetEmitters(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    AudioBus* bus = BusArgument(args, 0);
    // A wrong argument leaves the result alone, whereas a bus without emitters yields an empty
    // array.
    if (bus == nullptr)
        return;
    RefDynamicArrayOfRValue* array = Array_NewResult(result);
    for (int32_t index : Audio_BusGetEmitters(bus)) {
        RValue number;
        RValue_FromReal(&number, index);
        array->Push(&number);
    }
}

void F_AudioBusClearEmitters(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (AudioBus* bus = BusArgument(args, 0))
        Audio_BusClearEmitters(bus);
}

bool Audio_GetMainBusVariable(ZqObjectBase*, int32_t, RValue* out)
{
    // Starts from undefined, so a missing manager or main bus needs no branch of its own. The
    // return value is true in either case.
    RValue_Destroy(out);
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    if (g_pAudioBusManager != nullptr && g_pAudioBusManager->MainBus() != nullptr)
        AudioBus_ToValue(*out, g_pAudioBusManager->MainBus());
    return true;
}

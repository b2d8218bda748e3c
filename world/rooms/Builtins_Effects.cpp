/*
 * Implements the script functions that create FX objects, read and write their parameters, and
 * attach them to room layers. A call typically has its argument count checked, its FX object or
 * layer resolved, and then its work done on the effect's host struct or on the layer. The effect's
 * description says which parameter names exist, while the host holds their values, so parameter
 * access consults both. The count check presets the result to -1, and many early exits simply
 * leave that value in place. The table at the end binds script names to the handlers.
 */
#include "world/rooms/Builtins_Effects.h"

#include "base/console/ReportError.h"
#include "graphics/backend/EffectDescription.h"
#include "graphics/backend/EffectInstance.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/drawing/ValueBuilders.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/StructText.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/BuiltinStruct.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_BuiltinArgs.h"
#include "world/rooms/Layer_GCProxy.h"
#include "world/rooms/Layer_Manager.h"

namespace
{
// Shared by the structs that fx_get_parameters returns; null until InitParameterStruct first runs.
ZqObjectBase* s_parameterPrototype = nullptr;

EffectInstance* FxArg(const RValue* args, int i)
{
    // The type test must come before the cast, since the argument may hold any kind of script
    // value.
    return EffectsManager::IsEffectInstance(&args[i]) ? static_cast<EffectInstance*>(args[i].pObj) : nullptr;
}

// The FX object of argument i; null after "<name>() - <what> should be an
// FX object".
EffectInstance* FxArgOrReport(const RValue* args, int i, const char* name, const char* what)
{
    EffectInstance* fx = FxArg(args, i);
    if (fx == nullptr)
        ReportError("%s() - %s should be an FX object", name, what);
    return fx;
}

// After the count check (result preset to -1), the FX object of argument i.
EffectInstance* FxAfterCount(RValue& result, int argc, const RValue* args, int expected, int i, const char* name,
                             const char* what)
{
    // The order matters: args[i] is read only once the count has shown that the argument exists.
    return Layer_CheckCount(result, argc, expected, name) ? FxArgOrReport(args, i, name, what) : nullptr;
}

void SetObject(RValue& result, ZqObjectBase* object)
{
    // Releases the old value before the raw field writes below replace it.
    RValue_Destroy(&result);
    result.pObj = object;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
}

void SetCopy(RValue& result, const RValue* value)
{
    // The old value is released first, so the source must not live inside the result being
    // replaced.
    RValue_Destroy(&result);
    RValue_CopyConstruct(&result, value);
}

// The host member of a declared parameter, else null.
const RValue* ParameterMember(EffectInstance* fx, const char* name)
{
    // A member that the host holds but the description does not declare is treated as absent, so
    // scripts cannot read undeclared names through fx_get_parameter.
    if (fx->host == nullptr || fx->description->FindParameter(name) == nullptr)
        return nullptr;
    return Effect_FindMember(fx->host, name);
}

void F_FxCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "fx_create"))
        return;
    // When no effect comes back for the name, the result keeps the preset -1.
    if (EffectInstance* fx = EffectsManager::CreateEffect(Arg_GetString(args, 0)))
        SetObject(result, fx);
}

void F_FxGetName(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (EffectInstance* fx = FxAfterCount(result, argc, args, 1, 0, "fx_get_name", "parameter"))
        RValue_SetString(&result, fx->description->name.c_str());
}

void F_FxGetParameterNames(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    EffectInstance* fx = FxAfterCount(result, argc, args, 1, 0, "fx_get_parameter_names", "parameter");
    // An effect without a host or without declared parameters yields -1, not an empty array, so
    // callers must test the result before indexing it.
    if (fx == nullptr || fx->host == nullptr || fx->description->parameters.empty())
        return;
    RValue_Destroy(&result);
    Array_NewResult(result);
    // The names come from the description alone, so a parameter is listed even when the host has
    // no member for it.
    for (const EffectParameterInfo& p : fx->description->parameters)
    {
        ScopedValue name;
        RValue_InitString(&name.value, p.name.c_str());
        RValue_ArrayPush(&result, &name.value);
    }
}

void F_FxGetParameter(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    EffectInstance* fx = FxAfterCount(result, argc, args, 2, 0, "fx_get_parameter", "first parameter");
    if (fx == nullptr)
        return;
    // An undeclared name or a missing member is not reported; the script sees the preset -1.
    if (const RValue* member = ParameterMember(fx, Arg_GetString(args, 1)))
        SetCopy(result, member);
}

// The class of fx_get_parameters' structs, whose shared prototype prints
// them as plain structs.
void InitParameterStruct(ZqObjectBase* object)
{
    object->InitBuiltinStruct(&s_parameterPrototype, "EffectParameterObject", "[[EffectParameterObject]]", nullptr,
                              0);
    // Relies on the call above having set the prototype. The member test means toString is added
    // once and then shared by later structs.
    if (!s_parameterPrototype->HasMember("toString"))
        s_parameterPrototype->SetMemberObject("toString", JS_NewBuiltinFunction(&Struct_DefaultToString, 0, false),
                                              MEMBER_CONFIGURABLE | MEMBER_WRITABLE);
}

void F_FxGetParameters(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    EffectInstance* fx = FxAfterCount(result, argc, args, 1, 0, "fx_get_parameters", "parameter");
    if (fx == nullptr)
        return;
    RValue_Destroy(&result);
    result.flags = 0;
    ZqObjectBase* parameters = RValue_NewStruct(&result);
    InitParameterStruct(parameters);
    // Declared parameters that the host lacks are skipped. Without a host the script gets an empty
    // struct, whereas fx_get_parameter_names gives -1 in that case.
    for (const EffectParameterInfo& p : fx->description->parameters)
        if (const RValue* member = fx->host != nullptr ? Effect_FindMember(fx->host, p.name.c_str()) : nullptr)
            Effect_StoreMember(parameters, p.name.c_str(), member);
}

void F_FxGetSingleLayer(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The outcome is kept because the preset -1 must be overwritten with false before leaving:
    // this function answers false even for a wrong count, a bad argument or a missing flag.
    const bool counted = Layer_CheckCount(result, argc, 1, "fx_get_single_layer");
    RValue_FromBool(&result, false);
    if (!counted)
        return;
    EffectInstance* fx = FxArgOrReport(args, 0, "fx_get_single_layer", "parameter");
    const RValue* flag = fx != nullptr && fx->host != nullptr ? Effect_FindMember(fx->host, "vrAffectsSingleLayerOnly")
                                                              : nullptr;
    if (flag != nullptr)
        RValue_FromBool(&result, RValue_ToBool(flag));
}

void F_FxSetParameter(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Takes a variable number of arguments, so it presets -1 and checks the minimum itself instead
    // of using Layer_CheckCount. The result stays -1 on success as well.
    RValue_FromReal(&result, -1.0);
    if (argc < 3)
    {
        ReportError("fx_set_parameter() - wrong number of arguments");
        return;
    }
    EffectInstance* fx = FxArgOrReport(args, 0, "fx_set_parameter", "first parameter");
    if (fx == nullptr || fx->host == nullptr)
        return;
    const char* name = Arg_GetString(args, 1);
    // Undeclared names are ignored without a report, which keeps scripts from adding new members
    // to the host.
    if (fx->description->FindParameter(name) == nullptr)
        return;
    // A single value is stored as it is, not wrapped in an array.
    if (argc == 3)
    {
        Effect_StoreMember(fx->host, name, &args[2]);
        return;
    }
    ScopedValue values;
    Array_NewResult(values.value);
    // Several values become one array parameter: with argc 5, arguments 2, 3 and 4 are stored as a
    // three-element array.
    for (int i = 2; i < argc; ++i)
        RValue_ArrayPush(&values.value, &args[i]);
    Effect_StoreMember(fx->host, name, &values.value);
}

void F_FxSetParameters(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    EffectInstance* fx = FxAfterCount(result, argc, args, 2, 0, "fx_set_parameters", "first parameter");
    if (fx == nullptr)
        return;
    // Checked before the host, so a wrong second argument is reported even for an effect that has
    // none.
    if (RValue_GetKind(&args[1]) != VALUE_OBJECT || args[1].pObj == nullptr)
    {
        ReportError("fx_set_parameters() - second parameter should be a parameter struct");
        return;
    }
    if (fx->host == nullptr)
        return;
    // Walks the declared parameters, not the given struct: extra members are ignored, and
    // parameters the struct leaves out keep their current values.
    for (const EffectParameterInfo& p : fx->description->parameters)
        if (const RValue* member = Effect_FindMember(args[1].pObj, p.name.c_str()))
            Effect_StoreMember(fx->host, p.name.c_str(), member);
}

void F_FxSetSingleLayer(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Goes through the effect's own setter, while fx_get_single_layer reads the flag from the host
    // member directly.
    if (EffectInstance* fx = FxAfterCount(result, argc, args, 2, 0, "fx_set_single_layer", "first parameter"))
        fx->SetSingleLayer(Arg_GetBool(args, 1));
}

CLayer* LayerArg(const RValue* args)
{
    return Layer_FromArg(Layer_GetTargetRoom(), args, 0);
}

void F_LayerSetFx(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The FX object is argument 1 here and is verified before the layer is looked up, so a bad
    // value leaves the layer untouched.
    if (FxAfterCount(result, argc, args, 2, 1, "layer_set_fx", "second parameter") == nullptr)
        return;
    // The room is kept in a local because the same room that resolves the layer must also record
    // its id below.
    CRoom* room = Layer_GetTargetRoom();
    if (CLayer* layer = Layer_FromArg(room, args, 0))
    {
        Layer_SetEffect(layer, &args[1]);
        room->AddEffectLayer(layer->id);
    }
}

void F_LayerGetFx(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "layer_get_fx"))
        return;
    // A layer that is not found or holds no FX object leaves -1 in the result.
    if (const CLayer* layer = LayerArg(args); layer != nullptr && EffectsManager::IsEffectInstance(&layer->effect))
        SetCopy(result, &layer->effect);
}

void F_LayerClearFx(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The count error names layer_get_fx, as it always has.
    if (!Layer_CheckCount(result, argc, 1, "layer_get_fx"))
        return;
    CRoom* room = Layer_GetTargetRoom();
    if (CLayer* layer = Layer_FromArg(room, args, 0))
    {
        // Clearing means storing undefined in place of the FX object; the room then drops the
        // layer's id, mirroring layer_set_fx.
        const RValue undefined = {{0.0}, 0, VALUE_UNDEFINED};
        Layer_SetEffect(layer, &undefined);
        room->RemoveEffectLayer(layer->id);
    }
}

void F_LayerEnableFx(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 2, "layer_enable_fx"))
        return;
    if (CLayer* layer = LayerArg(args))
        layer->effectEnabled = Arg_GetBool(args, 1);
}

void F_LayerFxIsEnabled(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "layer_fx_is_enabled"))
        return;
    const CLayer* layer = LayerArg(args);
    // A layer that cannot be found counts as enabled, so true does not prove that the layer
    // exists.
    RValue_FromBool(&result, layer == nullptr || layer->effectEnabled);
}

// The number is the argument count and must agree with the check inside each handler; -1 marks
// fx_set_parameter, which accepts three or more.
constexpr DrawingBuiltin kTable[] = {
    {"fx_create", F_FxCreate, 1},
    {"fx_get_name", F_FxGetName, 1},
    {"fx_get_parameter_names", F_FxGetParameterNames, 1},
    {"fx_get_parameter", F_FxGetParameter, 2},
    {"fx_get_parameters", F_FxGetParameters, 1},
    {"fx_get_single_layer", F_FxGetSingleLayer, 1},
    {"fx_set_parameter", F_FxSetParameter, -1},
    {"fx_set_parameters", F_FxSetParameters, 2},
    {"fx_set_single_layer", F_FxSetSingleLayer, 2},
    {"layer_set_fx", F_LayerSetFx, 2},
    {"layer_get_fx", F_LayerGetFx, 1},
    {"layer_clear_fx", F_LayerClearFx, 1},
    {"layer_enable_fx", F_LayerEnableFx, 2},
    {"layer_fx_is_enabled", F_LayerFxIsEnabled, 1},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_EffectTable()
{
    // The span refers to a static array, so it stays valid for the whole run.
    return kTable;
}

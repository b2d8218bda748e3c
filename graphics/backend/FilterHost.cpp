/*
 * Builds the script-visible object behind a shader filter and dispatches the runner's events to
 * it. The constructor installs built-in methods as members and looks up the uniform handles once,
 * so drawing needs no lookups by name. CallEvent finds a method member on a host and runs it; for
 * a filter the built-in then recovers the FilterHost from self and updates its clock or surface,
 * or forwards to LayerBegin and LayerEnd. The step method supplies the elapsed time that drawing
 * later uploads.
 */
#include "graphics/backend/FilterHost.h"

#include "base/time/Timing.h"
#include "graphics/backend/EffectDescription.h"
#include "graphics/backend/EffectInstance.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/SurfaceTable.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/objects/BuiltinStruct.h"

#include <string>

namespace
{
// Shared by all filter hosts; each constructor passes its address to InitBuiltinStruct.
ZqObjectBase* s_prototype = nullptr;

// Methods are not listed among a struct's variables.
constexpr uint32_t kMethodAttributes = MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

// The methods are ordinary members that can be called with another object as self, so the kind is
// checked before the cast. Callers treat null as nothing to do.
FilterHost* HostOf(ZqObjectBase* self)
{
    return self != nullptr && self->m_objectKind == OBJECT_KIND_FILTER_HOST ? static_cast<FilterHost*>(self)
                                                                            : nullptr;
}

int32_t LayerArg(int argc, RValue* args)
{
    return argc > 0 ? Arg_GetInt32(args, 0) : -1;
}

// The first step only records the start, leaving the elapsed time at 0. Later steps measure from
// that start instead of adding up frames: a start at 1000000 and a step at 1016667 give 16667
// microseconds. Time that passes without steps is therefore included at the next one.
void MethodStep(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    FilterHost* host = HostOf(self);
    if (host == nullptr)
        return;
    const int64_t now = Timing_GetTime();
    if (host->startTime < 0)
        host->startTime = now;
    else
        host->elapsedTime = now - host->startTime;
}

void MethodRoomEnd(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    FilterHost* host = HostOf(self);
    if (host == nullptr || host->singleLayerSurface < 0)
        return;
    GR_Surface_Free(host->singleLayerSurface, false);
    host->singleLayerSurface = -1;
}

void MethodCleanup(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    if (FilterHost* host = HostOf(self))
        host->singleLayerSurface = -1;
}

void MethodRoomStart(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}

void MethodLayerBegin(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (FilterHost* host = HostOf(self))
        host->LayerBegin(LayerArg(argc, args));
}

void MethodLayerEnd(RValue&, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (FilterHost* host = HostOf(self))
        host->LayerEnd(LayerArg(argc, args));
}

struct HostMethod
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

// "cleanup" and "@@Dispose@@" share one function, so an explicit cleanup and a disposal have the
// same effect, and running both is harmless.
constexpr HostMethod kMethods[] = {
    {"cleanup", MethodCleanup, 0},       {"step", MethodStep, 0},          {"layer_begin", MethodLayerBegin, 1},
    {"layer_end", MethodLayerEnd, 1},    {"room_start", MethodRoomStart, 0}, {"room_end", MethodRoomEnd, 0},
    {"@@Dispose@@", MethodCleanup, 0},
};

// Gives -1 when there is no shader.
int32_t Uniform(const Shader* shader, const std::string& name)
{
    return shader != nullptr ? Shader_GetUniform(shader, name.c_str()) : -1;
}
} // namespace

// Each parameter adds one entry to each of the three handle vectors, so index i means the same
// parameter there and in the description. Drawing relies on this, and the description's parameter
// list must not change while the host lives.
FilterHost::FilterHost(Shader* filterShader, const EffectDescription* effect)
    : ZqObjectBase(0, VALUE_UNSET), shader(filterShader), description(effect)
{
    m_objectKind = OBJECT_KIND_FILTER_HOST;
    InitBuiltinStruct(&s_prototype, "FilterHost", "FilterHostPrototype", nullptr, 0);
    for (const HostMethod& m : kMethods)
        SetMemberObject(m.name, JS_NewBuiltinFunction(m.function, m.argumentCount, false), kMethodAttributes);
    uniformVTime = Uniform(shader, "vr_vTime");
    uniformPTime = Uniform(shader, "vr_pTime");
    uniformSurfaceDimensions = Uniform(shader, "vr_pSurfaceDimensions");
    uniformSurfaceTexelSize = Uniform(shader, "vr_pSurfaceTexelSize");
    uniformCamOffset = Uniform(shader, "vr_pCamOffset");
    uniformPreMultiplyAlpha = Uniform(shader, "vr_pPreMultiplyAlpha");
    for (const EffectParameterInfo& p : description->parameters)
    {
        const bool sampler = p.type == EFFECT_PARAM_SAMPLER;
        // For a sampler this is a texture slot, not a uniform handle; BindSamplerParameter uses it
        // as such.
        parameterUniforms.push_back(!sampler ? Uniform(shader, p.name)
                                    : shader != nullptr ? Shader_GetSamplerIndex(shader, p.name.c_str())
                                                        : -1);
        dimensionUniforms.push_back(sampler ? Uniform(shader, p.name + "Dimensions") : -1);
        texelSizeUniforms.push_back(sampler ? Uniform(shader, p.name + "TexelSize") : -1);
    }
}

// The base class releases its part first, because the object is gone after the delete. Callers
// must not touch it again.
void FilterHost::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    delete this;
}

// A null host, a missing member or a member that is not a method is silently ignored, so a script
// effect need only define the events it cares about.
void FilterHost::CallEvent(ZqObjectBase* host, const char* method, int argc, RValue* args)
{
    const RValue* member = host != nullptr ? Effect_FindMember(host, method) : nullptr;
    if (member == nullptr || !JS_IsMethodValue(member))
        return;
    // The method may replace the member while it runs: call a copy.
    ScopedValue callee(member);
    ScopedValue result;
    Method_Call(host, &result.value, &callee.value, argc, args);
}

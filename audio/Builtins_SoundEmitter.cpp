/*
 * Turns script calls about emitters, listeners, gain and listener masks into calls of the audio
 * engine. Small helpers read an index, three floats or six floats from the argument array; the
 * bodies pass these on and store a result only where there is one to return. Calls that take an
 * emitter or listener index have it as argument 0 and their values from argument 1 on, while the
 * short listener forms use listener 0 and read values from argument 0. Argc is never checked, so
 * the caller must supply every argument that is read.
 */
#include "audio/Builtins_SoundEmitter.h"

#include "audio/AudioIds.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_Falloff.h"
#include "audio/Audio_Listener.h"
#include "runtime/code/ArgGetters.h"

namespace
{
// Uses Audio_IdArg, not Arg_GetInt32, so the ids in this group are all converted the same way.
int32_t Index(const RValue* args)
{
    return Audio_IdArg(args, 0);
}

// Three floats from argument first on.
void Vector(const RValue* args, int first, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = Arg_GetFloat(args, first + i);
}

// Six floats from argument first on, kept in script order; nothing here checks that the array
// reaches that far.
void Orientation(const RValue* args, int first, float out[6])
{
    for (int i = 0; i < 6; ++i)
        out[i] = Arg_GetFloat(args, first + i);
}

// The engine getter and the component are template arguments, which lets the six getters below
// share one body; Axis 0, 1 and 2 are x, y and z.
template <float (*Getter)(int32_t, int), int Axis>
void AxisGetter(RValue& r, const RValue* args)
{
    RValue_FromReal(&r, Getter(Index(args), Axis));
}
} // namespace

void F_EmitterCreate(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Audio_SetIntResult(r, Audio_EmitterCreate());
}
// The result is left as the caller set it, here and in the setters below.
void F_EmitterFree(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_EmitterFree(Index(a)); }
void F_EmitterExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromBool(&r, Audio_EmitterExists(Index(a)));
}

void F_EmitterGetX(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { AxisGetter<Audio_EmitterGetPosition, 0>(r, a); }
void F_EmitterGetY(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { AxisGetter<Audio_EmitterGetPosition, 1>(r, a); }
void F_EmitterGetZ(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { AxisGetter<Audio_EmitterGetPosition, 2>(r, a); }
void F_EmitterGetVx(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { AxisGetter<Audio_EmitterGetVelocity, 0>(r, a); }
void F_EmitterGetVy(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { AxisGetter<Audio_EmitterGetVelocity, 1>(r, a); }
void F_EmitterGetVz(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { AxisGetter<Audio_EmitterGetVelocity, 2>(r, a); }

void F_EmitterPosition(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float v[3];
    // Argument 0 is the index, so the vector is arguments 1 to 3.
    Vector(a, 1, v);
    Audio_EmitterSetPosition(Index(a), v[0], v[1], v[2]);
}
void F_EmitterVelocity(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float v[3];
    Vector(a, 1, v);
    Audio_EmitterSetVelocity(Index(a), v[0], v[1], v[2]);
}
void F_EmitterFalloff(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float v[3];
    // These three floats are falloff settings, not a vector; the helper only saves reading them
    // one by one.
    Vector(a, 1, v);
    Audio_EmitterSetFalloff(Index(a), v[0], v[1], v[2]);
}
void F_EmitterGetGain(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_EmitterGetGain(Index(a)));
}
void F_EmitterGain(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_EmitterSetGain(Index(a), Arg_GetFloat(a, 1)); }
void F_EmitterGetPitch(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_EmitterGetPitch(Index(a)));
}
void F_EmitterPitch(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_EmitterSetPitch(Index(a), Arg_GetFloat(a, 1)); }
void F_EmitterGetListenerMask(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The cast makes the mask signed: with bit 31 set, 0x80000000 is returned to the script as
    // -2147483648.
    Audio_SetIntResult(r, static_cast<int32_t>(Audio_EmitterGetListenerMask(Index(a))));
}
void F_EmitterSetListenerMask(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Audio_EmitterSetListenerMask(Index(a), Arg_GetUInt32(a, 1));
}

// Argument 0 is a model number here, although it is read with the index helper.
void F_FalloffSetModel(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_SetFalloffModel(Index(a)); }

void F_ListenerPosition(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float v[3];
    // With no index in the call, the vector is arguments 0 to 2 and the fixed listener 0 is
    // changed.
    Vector(a, 0, v);
    Audio_ListenerSetPosition(0, v[0], v[1], v[2]);
}
void F_ListenerVelocity(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float v[3];
    Vector(a, 0, v);
    Audio_ListenerSetVelocity(0, v[0], v[1], v[2]);
}
void F_ListenerOrientation(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float o[6];
    Orientation(a, 0, o);
    Audio_ListenerSetOrientation(0, o);
}
// Argument 0 is the gain itself; F_SetMasterGain expects a listener index there and the gain in
// argument 1.
void F_MasterGain(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a) { Audio_SetMasterGain(0, Arg_GetFloat(a, 0)); }

void F_ListenerSetPosition(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float v[3];
    Vector(a, 1, v);
    Audio_ListenerSetPosition(Index(a), v[0], v[1], v[2]);
}
void F_ListenerSetVelocity(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float v[3];
    Vector(a, 1, v);
    Audio_ListenerSetVelocity(Index(a), v[0], v[1], v[2]);
}
void F_ListenerSetOrientation(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    float o[6];
    // Arguments 1 to 6, one further on than in F_ListenerOrientation because the index comes
    // first.
    Orientation(a, 1, o);
    Audio_ListenerSetOrientation(Index(a), o);
}
void F_ListenerGetData(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_ListenerGetData(Index(a)));
}
void F_SetMasterGain(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Audio_SetMasterGain(Index(a), Arg_GetFloat(a, 1));
}
void F_GetMasterGain(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetMasterGain(Index(a)));
}

void F_GetListenerMask(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // Stored as a real directly, without the signed cast that the emitter's mask goes through.
    RValue_FromReal(&r, Audio_GetDefaultListenerMask());
}
void F_SetListenerMask(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Audio_SetDefaultListenerMask(Arg_GetUInt32(a, 0));
}
void F_GetListenerInfo(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_ListenerGetInfo(Index(a)));
}
// The count is a constant, so neither the arguments nor the engine are consulted.
void F_GetListenerCount(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*) { RValue_FromReal(&r, 1.0); }

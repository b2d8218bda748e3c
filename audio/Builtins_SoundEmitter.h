// Builtins of emitters, the listener, listener masks and the falloff model.
#pragma once

#include "runtime/objects/ScriptFunction.h"

using SoundBuiltinBody = void(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

// These lines declare functions through the function type above. A definition cannot use it and
// has to spell out the parameters, so a change to the type must be repeated in each body.
SoundBuiltinBody F_EmitterCreate, F_EmitterFree, F_EmitterExists;
SoundBuiltinBody F_EmitterGetX, F_EmitterGetY, F_EmitterGetZ, F_EmitterPosition;
SoundBuiltinBody F_EmitterGetVx, F_EmitterGetVy, F_EmitterGetVz, F_EmitterVelocity;
SoundBuiltinBody F_EmitterFalloff, F_EmitterGetGain, F_EmitterGain, F_EmitterGetPitch, F_EmitterPitch;
SoundBuiltinBody F_EmitterGetListenerMask, F_EmitterSetListenerMask;
SoundBuiltinBody F_FalloffSetModel;
// Listener 0: the forms without an index.
SoundBuiltinBody F_ListenerPosition, F_ListenerVelocity, F_ListenerOrientation, F_MasterGain;
// Argument 0 is the listener index; the values to set follow from argument 1.
SoundBuiltinBody F_ListenerSetPosition, F_ListenerSetVelocity, F_ListenerSetOrientation, F_ListenerGetData;
SoundBuiltinBody F_SetMasterGain, F_GetMasterGain;
// The two mask calls take no listener index.
SoundBuiltinBody F_GetListenerMask, F_SetListenerMask, F_GetListenerInfo, F_GetListenerCount;

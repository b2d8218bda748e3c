// Builtins of buses and effects, and the builtin variable audio_bus_main.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

using AudioBusBuiltinBody = void(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

AudioBusBuiltinBody F_AudioBusCreate, F_AudioEffectCreate;
AudioBusBuiltinBody F_AudioEmitterBus, F_AudioEmitterGetBus, F_AudioBusGetEmitters, F_AudioBusClearEmitters;

// audio_bus_main: the main bus, or undefined while audio is off.
bool Audio_GetMainBusVariable(ZqObjectBase* self, int32_t arrayIndex, RValue* out);

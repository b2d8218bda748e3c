// The instance builtins: creation, copy, change, destruction, existence,
// counting and searching, activation, and the position builtins; plus the
// direct entries that translated game code calls without the builtin table.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

class CInstance;

struct GameFunctionRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount; // -1: any number
};

// In registration order.
extern const GameFunctionRow g_InstanceBuiltins[];
extern const int32_t g_InstanceBuiltinCount;

// Self as an instance; for any other self "current self is not an instance"
// is reported and the result is null.
CInstance* Builtin_SelfInstance(ZqObjectBase* self);

// An instance reference value (kind 15) for an instance id.
void RValue_FromInstanceId(RValue* value, int32_t id);

void TSL_InstanceDestroy(ZqObjectBase* self, ZqObjectBase* other, int argc, RValue** args);
bool TSL_InstanceExists(ZqObjectBase* self, ZqObjectBase* other, int32_t id);
void Instance_ActivateById(ZqObjectBase* self, ZqObjectBase* other, int32_t id);

// The getters through which builtins read their arguments: each converts
// args[i] to the native type the builtin needs, or reports a typed error
// naming the builtin being called and returns its fallback (errors silenced).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

double Arg_GetReal(const RValue* args, int i);
float Arg_GetFloat(const RValue* args, int i);
int32_t Arg_GetInt32(const RValue* args, int i);
uint32_t Arg_GetUInt32(const RValue* args, int i);
int64_t Arg_GetInt64(const RValue* args, int i);
bool Arg_GetBool(const RValue* args, int i);
// Strings are returned in place; other kinds as their text form in scratch
// memory valid until the end of the frame.
const char* Arg_GetString(const RValue* args, int i);
void* Arg_GetPointer(const RValue* args, int i);
int64_t Arg_GetPointerOrNumber(const RValue* args, int i);
// A struct: an object value that is not an instance.
ZqObjectBase* Arg_GetStruct(const RValue* args, int i);
RefDynamicArrayOfRValue* Arg_GetArray(const RValue* args, int i, bool refuseImmutable);
// A method value, or a method made from a function number (in scratch memory).
RValue* Arg_GetMethod(RValue* args, int i, ZqObjectBase* self, ZqObjectBase* other);

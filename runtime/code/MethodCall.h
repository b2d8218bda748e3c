// Calling values that hold a method or a function number.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstdint>

class CScriptRef;

// True for an object value whose object is a method or function; other
// kinds than the primitive ones are reported.
bool JS_IsCallable(const RValue* value);
// The same test without reports (in line: every method call makes it).
inline bool JS_IsMethodValue(const RValue* value)
{
    return RValue_GetKind(value) == VALUE_OBJECT && value->pObj != nullptr &&
           value->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF;
}
// Calls a method value through the script-object runtime with self as self
// and other; 1 when the value is not a method, 2 when an exception is
// pending afterwards, else 0.
int Method_Call(ZqObjectBase* self, RValue* result, const RValue* method, int argc, RValue* args);
// The same with a separate other.
int CallMethodIfCallable(ZqObjectBase* self, ZqObjectBase* other, RValue* result, const RValue* method, int argc,
                         RValue* args);
// Runs the method: bound self first, then its bytecode, its builtin or its
// native entry; 2 when a script exception is pending afterwards, else 0.
int Method_Invoke(ZqObjectBase* self, ZqObjectBase* other, RValue* result, CScriptRef* method, int argc,
                  RValue* args);
// True for a method value (method := its object) and for a number-like
// value naming a builtin or a script (functionIndex := the number).
bool RValue_IsMethodOrFunction(const RValue* value, ZqObjectBase** method, int32_t* functionIndex);

// Calls the callee (a method, or a number naming a builtin or a script) with
// the translated script signature; returns result.
RValue* CallMethodValue(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue* callee,
                        RValue** args);
// The argument count a method declares (its "length" member), 0 without one.
int32_t Method_DeclaredLength(CScriptRef* method);

// Objects of the script-object runtime: the shared prototypes, plain
// objects, builtin function objects, generic structs and error objects.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

class CScriptRef;

// The Object prototype; made by the first JS_NewObject.
extern ZqObjectBase* g_pObjectPrototype;
// The function prototype: a "[[Method]]" object made when the scripts are
// prepared; null before.
extern ZqObjectBase* g_pFunctionPrototype;
// The "[[Object]]" prototype of generic structs; made on first use.
extern ZqObjectBase* g_pGenericStructPrototype;
// The "___struct___" prototype of plain structs made from data; made on first use.
extern ZqObjectBase* g_pPlainStructPrototype;
// The global-scope object; null until the global variables make it.
extern ZqObjectBase* g_pGlobalScopeObject;

// Keeps a shared object for the run: held by the root container once it
// exists, and a root of every collection before that.
void JS_KeepShared(ZqObjectBase* object);
// Lets go of the shared prototypes (Object, function, "[[Object]]", "___struct___",
// "[[Method]]", "[[Instance]]", ReferenceError, the builtin struct
// classes'): their members are keyed by
// variable ids, which belong to one set of variable tables. The next use
// makes new ones.
void JS_ForgetSharedObjects();

// True when the object's class name is the given one.
bool JS_HasClass(const ZqObjectBase* object, const char* className);

// The three standard property hooks.
void JS_InstallStandardHooks(ZqObjectBase* object);

// A stand-alone "Object" object without prototype whose "toString" wraps
// Struct_DefaultToString.
ZqObjectBase* JS_CreateObjectPrototype();
// The Object prototype, made on first use.
ZqObjectBase* JS_ObjectPrototype();
// out (uninitialised storage) := a new extensible "Object" struct whose
// prototype is the Object prototype, with the standard hooks.
ZqObjectBase* JS_NewObject(RValue* out);
// The same with another prototype (null: none).
ZqObjectBase* JS_NewObjectWithPrototype(RValue* out, ZqObjectBase* prototype);
// out (uninitialised storage) := a new plain struct as scripts make them,
// for data such as parsed JSON: class "___struct___", the standard hooks,
// and a shared "___struct___" prototype whose own prototype is the Object
// prototype, so that it prints and converts like a script's struct.
ZqObjectBase* JS_NewPlainStruct(RValue* out);
// A "Function" object wrapping the builtin; its "length" holds the declared
// count; when it can construct, "@@new@@" makes plain objects with it.
CScriptRef* JS_NewBuiltinFunction(TSLBuiltinFunction builtin, int32_t argumentCount, bool canConstruct);
// Makes the function prototype once (script preparation calls it).
ZqObjectBase* JS_CreateFunctionPrototype();
// instanceof of a function object: 1 when the object in F's member 0 lies
// on the value's prototype chain, 0 when not, 2 when that member is no object.
int JS_FunctionHasInstance(ZqObjectBase* function, const RValue* value);
// Makes the object held by value a generic struct: class "Object", the
// standard hooks and the shared "[[Object]]" prototype.
void ZqObjectBase_InitGenericStruct(RValue* value);
// out (uninitialised storage) := an "Error" object with the prototype: its
// "message" is the first argument's text, "name" the name, "callstack" the
// current call stack; member 0 a plain object whose "constructor" is it.
void JS_NewError(const char* name, ZqObjectBase* prototype, RValue* out, int argc, RValue* args);

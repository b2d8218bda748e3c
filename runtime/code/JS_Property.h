// Properties of the script-object runtime: the standard hooks that every
// struct carries and the property operations built on the hooks and the
// prototype chain. A property read gives a copy of the member with its
// attribute flags (unset when there is none); out is a live value that is
// released first.
#pragma once

#include "runtime/code/RValue.h"

// The standard hooks.
void JS_DefaultGetOwnProperty(ZqObjectBase* object, RValue* out, const char* name);
// Defines the member with the value and the attribute flags in value->flags;
// false when the object's attributes refuse it.
bool JS_DefaultDefineOwnProperty(ZqObjectBase* object, const char* name, RValue* value, bool throwFlag);
// out := bool: true when the member is gone (or never was).
void JS_DefaultDelete(ZqObjectBase* object, RValue* out, const char* name, bool strict);

// out := the own property through the get-own-property hook of the object
// or of its nearest prototype that has one; unset when none.
void JS_GetOwnProperty(ZqObjectBase* object, RValue* out, const char* name);
// out := the named property of the object or of its prototypes; unset when none.
void JS_GetProperty(ZqObjectBase* object, RValue* out, const char* name);
// JS_GetProperty with accessor pairs read through their getters.
void JS_GetPropertyValue(ZqObjectBase* object, RValue* out, const char* name);
bool JS_HasProperty(ZqObjectBase* object, const char* name);
bool JS_CanPut(ZqObjectBase* object, const char* name);
// Assignment: a refused write reports "NoMessage" with the throw flag and
// is dropped without it.
void JS_Put(ZqObjectBase* object, const RValue* value, const char* name, bool throwFlag);
// Through the define hook of the object or its nearest prototype.
bool JS_DefineOwnProperty(ZqObjectBase* object, const char* name, RValue* value, bool throwFlag);
// Through the delete hook of the object or its nearest prototype; out := bool.
void JS_DeleteProperty(ZqObjectBase* object, RValue* out, const char* name, bool strict);
// out := the element or member of the object value named by the key; false
// when the value is no object or the member is absent.
bool JS_GetByKey(const RValue* objectValue, const RValue* key, RValue* out);

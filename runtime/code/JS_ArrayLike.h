// "Array" and "Arguments" objects of the script-object runtime keep their
// elements by index in the object held by their member 1; property names
// made only of decimal digits address those elements.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// True for a non-empty name of decimal digits; index := its value (names
// too large for an int32 are refused).
bool JS_IsIndexName(const char* name, int32_t* index);
// True for objects of class "Array" or "Arguments".
bool JS_IsArrayLike(const ZqObjectBase* object);
// The object held by member 1, or null.
ZqObjectBase* JS_ElementsObject(ZqObjectBase* object);
// The element with the index, or null at or past the element count.
RValue* JS_ElementAt(ZqObjectBase* object, int32_t index);
// Makes the element undefined; false past the element count.
bool JS_DeleteElement(ZqObjectBase* object, int32_t index);

// Hooks of the arguments object and the puts of array-like objects.
void Arguments_GetOwnProperty(ZqObjectBase* object, RValue* out, const char* name);
void Arguments_Put(ZqObjectBase* object, const RValue* value, const char* name, bool throwFlag);
void Array_Put(ZqObjectBase* object, const RValue* value, const char* name, bool throwFlag);

// out (uninitialised storage) := the arguments object of a call of method
// with argc arguments; without noCallee its "callee" is the method.
void JS_CreateArguments(RValue* out, ZqObjectBase* method, int argc, const RValue* args, bool noCallee);

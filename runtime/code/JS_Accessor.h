// Accessor pairs of the script-object runtime ("@@NewProperty@@"): an
// object of kind 2 whose member 0 is the getter and member 1 the setter.
#pragma once

#include "runtime/code/RValue.h"

// An object value holding an accessor pair.
bool JS_IsAccessorPair(const RValue* value);
const RValue* JS_AccessorGetter(const RValue* pair);
const RValue* JS_AccessorSetter(const RValue* pair);
// out (uninitialised storage) := a new accessor pair; method values are
// stored as accessor values (kind 11), anything else as it is.
void JS_NewAccessorPair(RValue* out, const RValue* getter, const RValue* setter);
// out (live) := the getter's result with self as self and other; undefined
// without a getter.
void JS_AccessorGet(ZqObjectBase* self, RValue* out, const RValue* pair);
// Calls the setter with the value; nothing without a setter.
void JS_AccessorSet(ZqObjectBase* self, const RValue* value, const RValue* pair);

// Making and sizing script arrays for the builtins that return or change
// them.
#pragma once

#include "runtime/Code/RValue.h"
#include "runtime/Code/RefDynamicArrayOfRValue.h"

#include <cstdint>

// result := a new empty array owned by the current self.
RefDynamicArrayOfRValue* Array_NewResult(RValue& result);
// Length := max(n, 0): dropped elements are released and left undefined
// before the block shrinks; new elements are the number 0.
void Array_Resize(RefDynamicArrayOfRValue* array, int32_t n);
// Appends a counted copy of the value.
void Array_AppendCopy(RefDynamicArrayOfRValue* array, const RValue* value);
// Appends the value, taking over its reference.
void Array_AppendMove(RefDynamicArrayOfRValue* array, RValue* value);
// array[index] := value through the value layer's in-place setter (grows,
// refuses an immutable array).
void Array_Store(RefDynamicArrayOfRValue* array, int32_t index, const RValue* value, ZqObjectBase* self);
// Moves element index out into result (released first); the slot is left undefined.
void Array_TakeElement(RefDynamicArrayOfRValue* array, int32_t index, RValue& result);
// Removes count elements at index: they are released, the tail moves down
// and the length drops.
void Array_RemoveRange(RefDynamicArrayOfRValue* array, int32_t index, int32_t count);

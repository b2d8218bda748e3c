// Making and sizing script arrays for the builtins that return or change
// them.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"

#include <cstdint>
#include <vector>

// result := a new empty array owned by the current self.
RefDynamicArrayOfRValue* Array_NewResult(RValue& result);
// Length := max(n, 0): dropped elements are released and left undefined
// before the block shrinks; new elements are the number 0.
void Array_Resize(RefDynamicArrayOfRValue* array, int32_t n);
// array[index] := value through the value layer's in-place setter (grows,
// refuses an immutable array).
void Array_Store(RefDynamicArrayOfRValue* array, int32_t index, const RValue* value, ZqObjectBase* self);
// Moves element index out into result (released first); the slot is left undefined.
void Array_TakeElement(RefDynamicArrayOfRValue* array, int32_t index, RValue& result);
// Removes count elements at index: they are released, the tail moves down
// and the length drops.
void Array_RemoveRange(RefDynamicArrayOfRValue* array, int32_t index, int32_t count);

// Counted copies of array elements, released when the scope ends (also
// when an error unwinds): script code run meanwhile may change the array.
class Array_ElementCopies
{
public:
    Array_ElementCopies() = default;
    ~Array_ElementCopies();
    Array_ElementCopies(const Array_ElementCopies&) = delete;
    Array_ElementCopies& operator=(const Array_ElementCopies&) = delete;

    void Add(const RValue* value);
    RValue* Data() { return m_values.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_values.size()); }

private:
    std::vector<RValue> m_values;
};

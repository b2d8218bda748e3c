// Calling a script callback from a builtin: the arguments are counted
// copies released after the call, and the result slot is the caller's.
#pragma once

#include "library/builtins/Walk_Range.h"
#include "runtime/code/RValue.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"

#include <initializer_list>

class CallbackArgs
{
public:
    static constexpr int kMax = 3;

    CallbackArgs(std::initializer_list<const RValue*> values);
    ~CallbackArgs();
    CallbackArgs(const CallbackArgs&) = delete;
    CallbackArgs& operator=(const CallbackArgs&) = delete;

    RValue m_values[kMax];
    int m_count = 0;
};

// fn(args) with the builtin's self and other; out receives the result
// (released first). The function value must be callable.
void Callback_Call(ZqObjectBase* self, ZqObjectBase* other, const RValue* fn, RValue* out, CallbackArgs& args);
// A number argument for a callback.
RValue Callback_Number(double d);

// The array (refusing an immutable one when asked), the callback and the
// walk from arguments 0, 1 and offsetArg, offsetArg + 1; false after a
// reported argument error.
bool Callback_ReadWalk(RValue* args, int argc, ZqObjectBase* self, ZqObjectBase* other,
                       RefDynamicArrayOfRValue** array, const RValue** fn, WalkRange* walk, bool refuseImmutable = false,
                       int offsetArg = 2);

// Calls fn(element, position) for each walk position that still holds an
// element (a callback may shorten the array); visit receives the step, the
// position, the element's copy and the callback's result, and stops the
// walk by returning false.
template <typename Visit>
void Callback_Walk(ZqObjectBase* self, ZqObjectBase* other, RefDynamicArrayOfRValue* array, const RValue* fn,
                   const WalkRange& walk, Visit visit)
{
    ScopedValue out;
    for (int32_t k = 0; k < walk.count; ++k)
    {
        const int32_t at = walk.At(k);
        if (at >= array->Length())
            continue;
        const RValue position = Callback_Number(at);
        CallbackArgs call{array->ElementAt(at), &position};
        Callback_Call(self, other, fn, &out.value, call);
        if (!visit(k, at, call.m_values[0], out.value))
            return;
    }
}

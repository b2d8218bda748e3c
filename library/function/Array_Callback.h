// Calling a script callback from a builtin: the arguments are counted
// copies released after the call, and the result slot is the caller's.
#pragma once

#include "runtime/Code/RValue.h"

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
// The truth of fn(args).
bool Callback_Test(ZqObjectBase* self, ZqObjectBase* other, const RValue* fn, CallbackArgs& args);
// A number argument for a callback.
RValue Callback_Number(double d);

struct WalkRange;
class RefDynamicArrayOfRValue;

// The array (refusing an immutable one when asked), the callback and the
// walk from arguments 0, 1 and offsetArg, offsetArg + 1; false after a
// reported argument error.
bool Callback_ReadWalk(RValue* args, int argc, ZqObjectBase* self, ZqObjectBase* other,
                       RefDynamicArrayOfRValue** array, const RValue** fn, WalkRange* walk, bool refuseImmutable = false,
                       int offsetArg = 2);

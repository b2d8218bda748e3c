/*
 * Runs script callbacks for the array builtins. Callback_ReadWalk checks the arguments and yields
 * the array, the function and the walk; the values for a call are then wrapped in CallbackArgs and
 * passed to Callback_Call.
 */
#include "library/builtins/Array_Callback.h"

#include "library/builtins/Walk_Range.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"

CallbackArgs::CallbackArgs(std::initializer_list<const RValue*> values)
{
    // The list must hold no more than kMax values, the size of m_values.
    for (const RValue* v : values)
        RValue_CopyConstruct(&m_values[m_count++], v);
}

CallbackArgs::~CallbackArgs()
{
    for (int i = 0; i < m_count; ++i)
        RValue_Destroy(&m_values[i]);
}

void Callback_Call(ZqObjectBase* self, ZqObjectBase* other, const RValue* fn, RValue* out, CallbackArgs& args)
{
    // One slot serves many calls, so the last result is released and the slot made undefined
    // before the next call.
    RValue_Destroy(out);
    out->flags = 0;
    out->v64 = 0;
    out->kind = VALUE_UNDEFINED;
    CallMethodIfCallable(self, other, out, fn, args.m_count, args.m_values);
}

RValue Callback_Number(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}

bool Callback_ReadWalk(RValue* args, int argc, ZqObjectBase* self, ZqObjectBase* other,
                       RefDynamicArrayOfRValue** array, const RValue** fn, WalkRange* walk, bool refuseImmutable,
                       int offsetArg)
{
    *array = Arg_GetArray(args, 0, refuseImmutable);
    if (*array == nullptr)
        return false;
    *fn = Arg_GetMethod(args, 1, self, other);
    // The array is already set here, so the outputs count only when the function returns true.
    if (*fn == nullptr)
        return false;
    *walk = Walk_FromArgs((*array)->Length(), args, argc, offsetArg);
    return true;
}

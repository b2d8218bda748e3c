/*
 * Both functions write one constant real to the result and read no argument.
 */
#include "platform/system/Builtins_Stub.h"

void Stub_ReturnZero(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, 0.0);
}

void Stub_ReturnMinusOne(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
}

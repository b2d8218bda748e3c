#include "platform/extension/Extension_Call.h"

bool Extension_Call(ZqObjectBase*, ZqObjectBase*, int32_t, int32_t, RValue*, RValue*)
{
    return false;
}

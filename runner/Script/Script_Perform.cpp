/*
 * Refuses every call, leaving result unwritten and the arguments unread.
 */
#include "runner/Script/Script_Perform.h"

bool Script_Perform(int32_t, ZqObjectBase*, ZqObjectBase*, int32_t, RValue*, RValue*)
{
    return false;
}

/*
 * Constant answers; the name is a literal that callers must not free.
 */
#include "animation/TimeLine_Name.h"

const char* TimeLine_Name(int32_t)
{
    return "<undefined>";
}

int32_t TimeLine_Find(const char*)
{
    return -1;
}

bool TimeLine_Exists(int32_t)
{
    return false;
}

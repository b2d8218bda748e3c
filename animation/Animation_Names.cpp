#include "animation/Animation_Names.h"

const char* Sequence_Name(int32_t)
{
    return nullptr;
}

const char* AnimCurve_Name(int32_t)
{
    return nullptr;
}

int32_t Sequence_Find(const char*)
{
    return -1;
}

int32_t AnimCurve_Find(const char*)
{
    return -1;
}

/*
 * Answers every lookup as a miss: null name, index -1.
 */
#include "world/Path/Path_Name.h"

const char* Path_Name(int32_t)
{
    return nullptr;
}

int32_t Path_Find(const char*)
{
    return -1;
}

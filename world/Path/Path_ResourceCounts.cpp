/*
 * Reports empty tables; both output pointers are written without a null check.
 */
#include "world/Path/Path_ResourceCounts.h"

int32_t Path_Count() { return 0; }

int32_t MPGrid_CountInfo(int32_t* highest, int32_t* allocated)
{
    *highest = -1;
    *allocated = 0;
    return 0;
}

/*
 * Answers null for every index, so callers must handle null.
 */
#include "world/Path/Path_Data.h"

CPath* Path_Data(int32_t)
{
    return nullptr;
}

void CPath::Draw(float, float, bool) {}

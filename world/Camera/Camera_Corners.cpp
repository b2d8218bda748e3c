/*
 * Answers each corner query with false and leaves the array unwritten.
 */
#include "world/Camera/Camera_Corners.h"

bool Camera_GetViewCorners(int32_t, float*)
{
    return false;
}

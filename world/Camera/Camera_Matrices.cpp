/*
 * Both matrix queries return false and leave the array unwritten.
 */
#include "world/Camera/Camera_Matrices.h"

bool Camera_GetViewProjection(int32_t, float[16])
{
    return false;
}

bool Camera_GetInvViewProjection(int32_t, float[16])
{
    return false;
}

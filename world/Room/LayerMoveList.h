// Instances whose depth changed this step: the pending-change pass of the
// step moves each to the layer its new depth calls for, then empties the
// list.
#pragma once

#include <cstdint>

class CInstance;

// Appends the instance unless it is already listed.
void LayerMove_AddUnique(CInstance* instance);
void LayerMove_Remove(CInstance* instance);
int32_t LayerMove_Count();
CInstance* LayerMove_At(int32_t index);
void LayerMove_Clear();

// Instances whose depth changed this step: the pending-change pass of the
// step moves each to the layer its new depth calls for, then empties the
// list. Freed instances leave it (Instance_Unlink).
#pragma once

#include "runtime/objects/InstancePointerList.h"

extern InstancePointerList g_LayerMoves;

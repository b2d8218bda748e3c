// Instances whose change of object waits for the pending-change pass of the
// step.
#pragma once

#include "world/Room/Room_InstanceList.h"

// Visits the instances on the object-change list in list order.
void ObjectChange_ForEachPending(InstanceVisitor visit, void* data);

// Instances whose object was changed this step (instance_change). The step
// applies and empties the list after each event stage; iteration reads it
// in between so that walks over the new object find them.
#pragma once

#include <cstdint>

class CInstance;

// Appends the instance unless it is already listed.
void ObjectChange_AddUnique(CInstance* instance);
void ObjectChange_Remove(CInstance* instance);
int32_t ObjectChange_Count();
CInstance* ObjectChange_At(int32_t index);
void ObjectChange_Clear();

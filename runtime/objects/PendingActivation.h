// Instances whose activation changes wait for the pending-change pass.
#pragma once

#include <cstdint>

class CInstance;

// Appends the instance unless it is already listed; returns its index.
int32_t PendingActivation_AddUnique(CInstance* instance);
void PendingActivation_Remove(CInstance* instance);
int32_t PendingActivation_Count();
CInstance* PendingActivation_At(int32_t index);
void PendingActivation_Clear();

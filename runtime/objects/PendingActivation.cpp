/*
 * Wraps a single file-local pointer list shared by all callers, who add instances, read them by
 * position up to the count and clear the list afterwards.
 */
#include "runtime/objects/PendingActivation.h"

#include "runtime/objects/InstancePointerList.h"

namespace
{
InstancePointerList s_pending;
} // namespace

int32_t PendingActivation_AddUnique(CInstance* instance) { return s_pending.AddUnique(instance); }

void PendingActivation_Remove(CInstance* instance) { s_pending.Remove(instance); }

int32_t PendingActivation_Count() { return s_pending.Count(); }

CInstance* PendingActivation_At(int32_t index) { return s_pending.At(index); }

void PendingActivation_Clear() { s_pending.Clear(); }

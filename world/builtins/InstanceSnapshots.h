// The cached instance lists of the activation builtins: the active and the
// deactivated snapshot, rebuilt on their next use once marked stale.
#pragma once

#include <vector>

class CInstance;

// Every change of the room's instances marks both stale.
void InstanceSnapshots_MarkStale();
// The live instances of the active list, then (while activation changes are
// queued) the live ones of the inactive list.
const std::vector<CInstance*>& InstanceSnapshots_Active();
// The instances that are deactivated and neither destroyed nor deferred.
const std::vector<CInstance*>& InstanceSnapshots_Deactivated();

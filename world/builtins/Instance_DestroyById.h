// The destruction shared by instance_destroy, its direct entry for the
// translated game code and the layer builtins.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;
class ZqObjectBase;

// Destroys every live instance that id denotes (-1 self, -2 other, -3 all,
// an object index or an instance id): with runDestroyEvent its Destroy and
// CleanUp events run once, without it only CleanUp. While a rollback session
// runs, a managed instance is only marked (INSTANCE_EXCLUDED, stamped with
// the rollback frame) unless forceNow: the frame may still be rolled back.
void Instance_DestroyById(ZqObjectBase* self, ZqObjectBase* other, int32_t id, bool runDestroyEvent, bool forceNow);
// One instance by id, with no self or other.
void Instance_DestroyById(int32_t id, bool runDestroyEvent);
// Carries out the deferred destructions among the instances whose stamp is
// below frameLimit, with the events that were asked for.
void Instance_FinishDeferredDestructions(const std::vector<CInstance*>& instances, int64_t frameLimit);
// How many deferred destructions wait to be carried out.
int32_t Instance_DeferredDestructionCount();

// The destruction shared by instance_destroy, its direct entry for the
// translated game code and the layer builtins.
#pragma once

#include <cstdint>

class ZqObjectBase;

// Destroys every live instance that id denotes (-1 self, -2 other, -3 all,
// an object index or an instance id): with runDestroyEvent its Destroy and
// CleanUp events run once, without it only CleanUp.
void Instance_DestroyById(ZqObjectBase* self, ZqObjectBase* other, int32_t id, bool runDestroyEvent, bool forceNow);
// One instance by id, with no self or other.
void Instance_DestroyById(int32_t id, bool runDestroyEvent);

// Resolving an instance id argument to one instance.
#pragma once

#include <cstdint>

class ZqObjectBase;

// The first instance that the id gives (-1 self, -2 other, -3 all active
// instances, -5 the global object, an object index, an instance id), or null.
ZqObjectBase* Instance_ResolveId(ZqObjectBase* self, ZqObjectBase* other, int32_t id);

/*
 * Resolves an id by starting an instance iterator on it and taking its first position.
 */
#include "runtime/code/InstanceResolve.h"

#include "runtime/objects/InstanceIterator.h"

ZqObjectBase* Instance_ResolveId(ZqObjectBase* self, ZqObjectBase* other, int32_t id)
{
    InstanceIterator iterator;
    iterator.Begin(id, self, other, false);
    return iterator.Current();
}

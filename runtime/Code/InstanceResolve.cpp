/*
 * Resolves an id by starting an instance iteration and returning where it stands, without
 * advancing.
 */
#include "runtime/Code/InstanceResolve.h"

#include "runtime/Object/InstanceIterator.h"

ZqObjectBase* Instance_ResolveId(ZqObjectBase* self, ZqObjectBase* other, int32_t id)
{
    InstanceIterator iterator;
    iterator.Begin(id, self, other, false);
    return iterator.Current();
}

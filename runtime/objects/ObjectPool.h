// Per-kind free pools of released script objects: plain structs, accessor
// objects and accessor pairs are recycled instead of allocated again.
#pragma once

#include "runtime/code/ZqObjectBase.h"

// A recycled or new object of the kind, registered and re-initialised; with
// a variable array of count values whose kinds are the default kind.
ZqObjectBase* ZqObjectBase_Allocate(uint32_t variableCount, uint32_t defaultSlotKind, int32_t objectKind,
                                    bool withVariables);
// Puts a released object on the head of its kind's pool.
void ZqObjectBase_PushToPool(ZqObjectBase* object);
// Puts a chain of released objects of one kind, linked from first to last
// through their pool links, in front of that kind's free pool.
void ZqObjectBase_SpliceToPool(ZqObjectBase* first, ZqObjectBase* last);
// Objects waiting in the pool of a kind.
int32_t ZqObjectBase_PoolCount(int32_t objectKind);
// The pool heads, one per object kind (OBJECT_KIND_COUNT), each a list
// through the objects' pool links; the frame deletes pooled objects from
// them while it waits.
ZqObjectBase** ZqObjectBase_PoolHeads();
// At final shutdown: deletes every pooled object.
void ZqObjectBase_FreeAllPools();

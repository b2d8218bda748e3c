// The id tables: instances by id and object records by object index, both
// chained hash tables keyed by the id itself.
#pragma once

#include "base/containers/CHash.h"

#include <cstdint>

class CInstance;
class CObject;

// Instances by id; their creators insert them.
CHash<CInstance>& Instance_IdTable();
// Object records by object index.
CHash<CObject>& Object_Table();

// The instance under the id, or null (always null for a negative id).
CInstance* Instance_FindById(int32_t id);
// The object record under the index, or null.
CObject* Object_Find(int32_t objectIndex);
// At final shutdown: deletes every instance and empties the table.
void Instance_DeleteAll();

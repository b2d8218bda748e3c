// Per-event object lists: for each event (type, subtype), the indices of the
// objects that have it, own or inherited, in object-index order. The event
// dispatchers walk them.
#pragma once

#include <cstdint>

struct ObjectEventList
{
    const int32_t* objects;
    int32_t count;
};

// Rebuilds every list from the object table's event maps.
void ObjectLists_Rebuild();
// The list of an event; empty when no object has it.
ObjectEventList ObjectLists_Get(int32_t type, int32_t subtype);
void ObjectLists_Free();

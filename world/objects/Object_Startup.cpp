#include "world/objects/Object_Startup.h"

#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

// The events were made ready as the chunk was read: only the count is told.
int Object_Prepare()
{
    Object_PrintCount();
    return 1;
}

void Object_FreeEventLists()
{
    ObjectLists_Free();
}

void Object_FreeTable()
{
    Object_FreeAll();
}

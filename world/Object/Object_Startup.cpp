/*
 * Forwards the freeing calls to their tables; preparation does no work and returns 1.
 */
#include "world/Object/Object_Startup.h"

#include "world/Object/ObjectLists.h"
#include "world/Object/ObjectTable.h"

int Object_Prepare()
{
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

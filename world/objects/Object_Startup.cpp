#include "world/objects/Object_Startup.h"

#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"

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

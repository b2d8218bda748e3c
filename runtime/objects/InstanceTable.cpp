/*
 * Keeps the process-wide id tables; the lookup and the shutdown sweep both reach instances through
 * the same accessor.
 */
#include "runtime/objects/InstanceTable.h"

#include "runtime/objects/CInstance.h"

namespace
{
constexpr int32_t kInstanceBuckets = 4096;
constexpr int32_t kObjectBuckets = 512;
} // namespace

CHash<CInstance>& Instance_IdTable()
{
    // Built on first call and never destroyed, so it works during static initialisation and
    // outlives static destructors.
    static CHash<CInstance>* s_table = new CHash<CInstance>(kInstanceBuckets);
    return *s_table;
}

CHash<CObject>& Object_Table()
{
    static CHash<CObject>* s_table = new CHash<CObject>(kObjectBuckets);
    return *s_table;
}

CInstance* Instance_FindById(int32_t id)
{
    if (id < 0)
        return nullptr;
    return Instance_IdTable().FindById(id);
}

CObject* Object_Find(int32_t objectIndex) { return Object_Table().FindById(objectIndex); }

void Instance_DeleteAll()
{
    CHash<CInstance>& table = Instance_IdTable();
    // Instances go before the entries, since the walk needs the table still filled.
    table.ForEach([](CInstance* instance) { delete instance; });
    table.DeleteAll(0);
}

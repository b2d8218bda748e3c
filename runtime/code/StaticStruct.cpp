#include "runtime/code/StaticStruct.h"

#include "base/containers/HashMap.h"
#include "runtime/code/CCode.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Script_Main.h"

namespace {

constexpr int32_t kScriptIdBase = 100000;

CHashMap<int32_t, ZqObjectBase*>*& StaticsMap()
{
    static CHashMap<int32_t, ZqObjectBase*>* s_map = nullptr;
    return s_map;
}

ZqObjectBase* FromCodeObjects(int32_t index)
{
    for (CCode* code = g_pFirstCode; code != nullptr; code = code->m_pNext)
        if (code->m_index == index)
            return CCode::GetStaticStruct(code);
    // Every entry of the game module's code table is a code object of the
    // game, also one that nothing has run yet (its methods and struct-literal
    // constructors): its statics are made on first use as well.
    if (g_pGameModule != nullptr && index >= 0 && index < g_pGameModule->codeCount)
        return Code_NewStaticStruct();
    return nullptr;
}

} // namespace

uint32_t g_StaticStructGeneration = 1;

ZqObjectBase* VM_GetStaticStruct(int32_t id)
{
    if (id < kScriptIdBase)
        return nullptr;
    CHashMap<int32_t, ZqObjectBase*>*& map = StaticsMap();
    if (map == nullptr)
        map = new CHashMap<int32_t, ZqObjectBase*>(8);
    const int32_t index = id - kScriptIdBase;
    if (ZqObjectBase** found = map->FindValue(index))
        return *found;
    ZqObjectBase* statics = Script_Exists(id) ? Code_NewStaticStruct() : FromCodeObjects(index);
    if (statics != nullptr)
        map->Insert(index, statics);
    return statics;
}

void VM_ClearStaticStructs()
{
    CHashMap<int32_t, ZqObjectBase*>*& map = StaticsMap();
    delete map;
    map = nullptr;
    ++g_StaticStructGeneration;
}

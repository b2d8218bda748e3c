/*
 * Builds and releases a script's argument pack. ScriptArgs_Init fills one block with pointers and
 * the values they point at, and ScriptArgs_Free destroys the values before it gives back the
 * block.
 */
#include "runtime/code/ScriptArgs.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/CCode.h"

void ScriptArgs_Init(ScriptArgs* pack, int argc, int declared, RValue** values)
{
    // One passed and three declared make 3 slots, the last two undefined; four passed and two
    // declared keep all 4.
    const int n = argc > declared ? argc : declared;
    pack->count = n;
    pack->table = nullptr;
    if (n <= 0)
        return;
    pack->table = static_cast<RValue**>(Code_Alloc(static_cast<uint64_t>(n) * (sizeof(RValue*) + sizeof(RValue))));
    auto* slots = reinterpret_cast<RValue*>(pack->table + n);
    for (int i = 0; i < n; ++i) {
        pack->table[i] = &slots[i];
        if (i < argc) {
            RValue_CopyConstruct(&slots[i], values[i]);
            continue;
        }
        slots[i].v64 = 0;
        slots[i].flags = 0;
        slots[i].kind = VALUE_UNDEFINED;
    }
}

void ScriptArgs_Free(ScriptArgs* pack)
{
    for (int i = 0; i < pack->count; ++i) {
        RValue_Destroy(pack->table[i]);
        pack->table[i]->v64 = 0;
        pack->table[i]->kind = VALUE_UNDEFINED;
    }
    if (pack->table != nullptr)
        MemoryManager::Free(pack->table);
    pack->table = nullptr;
    pack->count = 0;
}

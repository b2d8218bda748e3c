/*
 * Feeds the name tables from two sources: the parsed variable chunk, whose ids are patched into
 * the bytecode image, and the game module's slot array, whose records receive the ids directly.
 * Both routes begin with Code_Variable_Init, so each discards what the other built. For slots, the
 * global pass must run before the remaining pass, which keeps the ids the first one wrote. The
 * function locals form a separate table that owns its texts and is replaced as a whole on each
 * load.
 */
#include "runtime/code/Code_Variable_Load.h"

#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/registry/GameData_Chains.h"
#include "runtime/registry/GameData_Variables.h"
#include "runtime/registry/GameModule.h"

namespace {

struct FunctionLocalsTable
{
    int32_t count = 0;
    FunctionLocalsEntry* entries = nullptr;
};
FunctionLocalsTable s_locals;

char* CopyOrNull(const char* text)
{
    return text != nullptr ? VM_StrDup(text) : nullptr;
}

} // namespace

bool Code_Variable_LoadChunk(uint8_t* image, uint32_t size)
{
    const VariableTable& table = g_Variables;
    // Runs before the check for records, so a chunk without them still leaves fresh, empty tables.
    Code_Variable_Init(static_cast<int32_t>(table.globalCount), static_cast<int32_t>(table.capacity),
                       static_cast<int32_t>(table.localCount));
    if (table.records == nullptr)
        return false;
    bool ok = true;
    for (uint32_t i = 0; i < table.count; ++i) {
        const VariableRecord& record = table.records[i];
        // On fresh tables the first new name gets 100000 and the next 100001; a repeated name gets
        // its earlier id, and a builtin name its row.
        const int32_t id = table.currentLayout ? Code_Variable_FindAlloc_Instance(record.name, record.ResolveKind())
                                               : Code_Variable_FindAlloc(record.name);
        // A failed chain does not end the pass: the later records are still resolved and patched.
        if (!Chain_Patch(image, size, table.Chain(), record.firstOccurrence, record.occurrences, id))
            ok = false;
    }
    return ok;
}

void Code_Variable_BindGlobalSlots(VariableSlotRecord** slots, int32_t globalCount, int32_t variableCount)
{
    Code_Variable_Init(globalCount, variableCount, 0);
    if (slots == nullptr)
        return;
    // The null terminator also ends the loop, so a globalCount above the number of slots reads
    // nothing past it.
    for (int32_t i = 0; i < globalCount && slots[i] != nullptr; ++i) {
        VariableSlotRecord* slot = slots[i];
        slot->id = Code_Variable_FindAlloc_Instance(slot->name, 0);
        // The list was just emptied, so the name of slot i lands at position i; that position is
        // not the slot's id.
        Code_Variable_AddGlobalName(slot->name);
    }
}

void Code_Variable_BindRemainingSlots(VariableSlotRecord** slots, int32_t variableCount)
{
    // The list's count starts at variableCount, so new names go behind the reserved positions:
    // with 50, the first one takes position 50 and id 100050, unless a resolved id has already
    // grown the list.
    Code_Variable_InitLegacyNames(variableCount);
    if (slots == nullptr)
        return;
    for (VariableSlotRecord** at = slots; *at != nullptr; ++at) {
        VariableSlotRecord* slot = *at;
        // Builtin rows from the first pass are below the base too; FindAlloc looks at builtins
        // first and gives the same row back.
        if (slot->id < VARIABLE_ID_BASE)
            slot->id = Code_Variable_FindAlloc(slot->name);
        else
            Code_Variable_StoreResolved(slot->name, slot->id);
    }
}

void FunctionLocals_Load(const FunctionTable& functions, const uint8_t* image)
{
    // Comes before the early return, so loading a chunk without locals leaves an empty table, not
    // the previous one.
    FunctionLocals_Free();
    if (functions.localsCount == 0 || functions.locals == nullptr)
        return;
    const int32_t count = static_cast<int32_t>(functions.localsCount);
    s_locals.entries = static_cast<FunctionLocalsEntry*>(
        MemoryManager::Alloc(sizeof(FunctionLocalsEntry) * static_cast<uint64_t>(count), __FILE__, __LINE__, true));
    s_locals.count = count;
    for (int32_t i = 0; i < count; ++i) {
        const FunctionLocals& source = functions.locals[i];
        FunctionLocalsEntry& entry = s_locals.entries[i];
        entry.name = CopyOrNull(source.name);
        entry.localCount = static_cast<int32_t>(source.localCount);
        // One pointer more than there are locals, so the size is never zero: 3 locals take 4
        // pointers, of which 0 to 2 are filled.
        entry.localNames = static_cast<char**>(MemoryManager::Alloc(
            sizeof(char*) * (static_cast<uint64_t>(source.localCount) + 1), __FILE__, __LINE__, true));
        for (uint32_t k = 0; k < source.localCount; ++k)
            entry.localNames[k] = CopyOrNull(FunctionLocals_Name(source, k, image));
    }
}

void FunctionLocals_Free()
{
    for (int32_t i = 0; i < s_locals.count; ++i) {
        FunctionLocalsEntry& entry = s_locals.entries[i];
        VM_Free(entry.name);
        for (int32_t k = 0; k < entry.localCount; ++k)
            VM_Free(entry.localNames[k]);
        MemoryManager::Free(entry.localNames);
    }
    MemoryManager::Free(s_locals.entries);
    // With the count back at 0, a second call finds no entries to free and FunctionLocals_At gives
    // null.
    s_locals = FunctionLocalsTable{};
}

int32_t FunctionLocals_Count()
{
    return s_locals.count;
}

// The entry belongs to the table and is valid until the next FunctionLocals_Load or
// FunctionLocals_Free.
const FunctionLocalsEntry* FunctionLocals_At(int32_t index)
{
    return index >= 0 && index < s_locals.count ? &s_locals.entries[index] : nullptr;
}

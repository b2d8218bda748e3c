/*
 * Keeps the builtin functions in one growing array, where an entry's position is its id.
 * Function_Add fills it; Function_Find turns names from scripts, extensions and builtins into ids
 * in separate ranges, and Function_GetEntry reads a builtin back by index. Entries are not removed
 * singly, so ids stay valid until Function_Clear.
 */
#include "runtime/registry/Code_Function.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Builtins_DsGridAccessors.h"
#include "runtime/registry/Code_FunctionHooks.h"
#include "runtime/registry/Script_Main.h"

#include <cstring>

BuiltinFunctionEntry* g_pBuiltinFunctions = nullptr;
int32_t g_BuiltinFunctionCount = 0;
int32_t g_BuiltinFunctionCapacity = 0;
bool g_fFunctionDebugChecks = true;

namespace {

void Grow()
{
    // Capacity goes 0, 500, 1000 and so on. The array may move, so pointers into it, including
    // names from Function_GetEntry, must not be kept across a Function_Add.
    g_BuiltinFunctionCapacity += BUILTIN_TABLE_GROWTH;
    MemoryManager::ReAllocInto(&g_pBuiltinFunctions,
                               sizeof(BuiltinFunctionEntry) * static_cast<uint64_t>(g_BuiltinFunctionCapacity),
                               __FILE__, __LINE__);
}

// Copies at most 63 characters and always terminates.
void CopyName(char (&to)[BUILTIN_NAME_SIZE], const char* name)
{
    size_t length = std::strlen(name);
    if (length >= BUILTIN_NAME_SIZE) {
        g_pMainConsole->Output("Function_Add: name too long, cut to %d characters: %s\n", BUILTIN_NAME_SIZE - 1,
                               name);
        // A name of 70 characters keeps its first 63, leaving the last byte for the terminator;
        // lookups must then use the cut name.
        length = BUILTIN_NAME_SIZE - 1;
    }
    std::memcpy(to, name, length);
    to[length] = '\0';
}

int32_t FindBuiltin(const char* name)
{
    // Scanning from the front makes the earliest of several equal names win.
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        if (std::strcmp(g_pBuiltinFunctions[i].name, name) == 0)
            return i;
    return -1;
}

} // namespace

void Function_Add(const char* name, TSLBuiltinFunction function, int32_t argumentCount, int32_t)
{
    if (g_BuiltinFunctionCount >= g_BuiltinFunctionCapacity)
        Grow();
    BuiltinFunctionEntry& entry = g_pBuiltinFunctions[g_BuiltinFunctionCount];
    CopyName(entry.name, name);
    entry.function = function;
    entry.argumentCount = argumentCount;
    entry.trailing = -1;
    ++g_BuiltinFunctionCount;
}

bool Function_Find(const char* name, int32_t& id)
{
    id = -1;
    if (name == nullptr || name[0] == '\0')
        return false;
    // The order sets precedence: a script hides an extension function or builtin of the same name.
    int32_t found = Script_FindIndex(name);
    if (found >= 0) {
        id = found + FUNCTION_ID_SCRIPT_BASE;
        return true;
    }
    found = HookTable<ExtensionResolver>::Current().findFunctionId(name);
    if (found >= 0) {
        // Extension function 3 becomes 500003, as script 12 becomes 100012 above.
        id = found + FUNCTION_ID_EXTENSION_BASE;
        return true;
    }
    found = FindBuiltin(name);
    if (found >= 0) {
        id = found;
        return true;
    }
    return false;
}

void Function_GetEntry(int32_t index, const char*& name, TSLBuiltinFunction& function, int32_t& argumentCount)
{
    // The outputs stay untouched here, so callers should set them beforehand to recognise a bad
    // index.
    if (index < 0 || index >= g_BuiltinFunctionCount)
        return;
    const BuiltinFunctionEntry& entry = g_pBuiltinFunctions[index];
    name = entry.name;
    function = entry.function;
    argumentCount = entry.argumentCount;
}

void Function_Replace(const char* name, TSLBuiltinFunction function)
{
    int32_t index = FindBuiltin(name);
    if (index >= 0)
        g_pBuiltinFunctions[index].function = function;
}

void Function_Clear()
{
    MemoryManager::Free(g_pBuiltinFunctions);
    // Resetting pointer, count and capacity together lets the next Function_Add start a new table
    // from id 0.
    g_pBuiltinFunctions = nullptr;
    g_BuiltinFunctionCount = 0;
    g_BuiltinFunctionCapacity = 0;
}

void Function_SetReleaseMode(bool debugChecks)
{
    // The flag is stored before the listeners run, so they already see the new mode.
    g_fFunctionDebugChecks = debugChecks;
    DsGrid_SelectAccessors(debugChecks);
    for (ReleaseModeListener listener : Function_ReleaseModeListeners())
        listener(debugChecks);
}

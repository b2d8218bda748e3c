/*
 * Keeps the growable array that maps table indices to code objects, and runs a code object
 * according to what it holds. Code_Add fills the array in order and Code_FreeAll deletes the
 * objects and resets it. Running goes from CodeExecute, which picks the arguments, to
 * Code_ExecuteWithArguments, which copies a constant, calls a native function or hands bytecode to
 * VMExec.
 */
#include "runtime/code/CodeTable.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/options/RunnerSettings.h"
#include "runtime/code/CCode.h"
#include "runtime/code/TranslatedFunction.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/debug/Profiler.h"
#include "runtime/registry/GameData_Code.h"
#include "runtime/registry/GameModule.h"

CodeObjectTable g_CodeObjects;

namespace {

// The first allocation takes the code table's entry count as its size; later ones grow by half,
// rounded up, so 5 becomes 8.
bool Grow()
{
    int32_t capacity = g_CodeObjects.capacity == 0 ? static_cast<int32_t>(g_CodeTable.count)
                                                   : (g_CodeObjects.capacity * 3 + 1) / 2;
    // Never below the slot being added, whatever the code chunk held.
    if (capacity < g_CodeObjects.count + 1)
        capacity = g_CodeObjects.count + 1;
    void* items = Code_ReAlloc(g_CodeObjects.items, sizeof(CCode*) * static_cast<uint64_t>(capacity));
    // On failure the old array and capacity stay in place, so existing entries remain usable.
    if (items == nullptr)
        return false;
    g_CodeObjects.items = static_cast<CCode**>(items);
    g_CodeObjects.capacity = capacity;
    return true;
}

bool HasCodeToBind()
{
    return g_CodeTable.present || (g_pGameModule != nullptr && g_pGameModule->codeTable != nullptr);
}

} // namespace

int32_t Code_Add(int32_t index, int32_t kind)
{
    if (g_CodeObjects.count + 1 > g_CodeObjects.capacity && !Grow())
        return 0;
    // A null slot still takes up an index, so callers must expect Code_GetByIndex to return null
    // even below the count.
    CCode* code = (HasCodeToBind() && index != -1) ? new CCode(index, kind) : nullptr;
    g_CodeObjects.items[g_CodeObjects.count] = code;
    return g_CodeObjects.count++;
}

CCode* Code_GetByIndex(int32_t i)
{
    if (i < 0 || i >= g_CodeObjects.count)
        return nullptr;
    return g_CodeObjects.items[i];
}

void Code_FreeAll()
{
    for (int32_t i = 0; i < g_CodeObjects.count; ++i)
        delete g_CodeObjects.items[i];
    if (g_CodeObjects.items != nullptr)
        MemoryManager::Free(g_CodeObjects.items);
    // Resetting the count and capacity lets Code_Add start again from an empty table.
    g_CodeObjects = CodeObjectTable{};
}

// A native function wins over bytecode, in the same order as the dispatch in
// Code_ExecuteWithArguments.
bool Code_RunsBytecode(const CCode* code)
{
    return code->m_kind != CODE_KIND_CONSTANT && (code->m_pNative == nullptr || code->m_pNative->function == nullptr) &&
           code->m_pBytecode != nullptr && code->m_pBytecode->m_length > 0;
}

uint32_t Code_ProfilerId(const CCode* code)
{
    return static_cast<uint32_t>(code->m_index) & 0x7fffffffu;
}

// The arguments reach bytecode only. With execution mode 0 it returns before touching result or
// g_ErrorRaised, and a code object with no body leaves result as it was.
bool Code_ExecuteWithArguments(ZqObjectBase* self, ZqObjectBase* other, CCode* code, RValue* result, int32_t argc,
                               RValue* args)
{
    if (g_RunnerSettings.executionMode == 0)
        return true;
    g_ErrorRaised = 0;
    if (code->m_kind == CODE_KIND_CONSTANT) {
        RValue_Assign(result, &code->m_constant);
        return true;
    }
    if (code->m_pNative != nullptr && code->m_pNative->function != nullptr) {
        // The event form has no result parameter, so result keeps its earlier contents after such
        // a call.
        if (code->m_scriptOrOwnerOffset == 1)
            reinterpret_cast<TSLScriptFunction>(code->m_pNative->function)(self, other, result, 0, nullptr);
        else
            reinterpret_cast<TSLEventFunction>(code->m_pNative->function)(self, other);
    } else if (Code_RunsBytecode(code)) {
        ProfilerScope profile(PROFILER_GROUP_CODE, Code_ProfilerId(code));
        VMExec(code, self, other, result, nullptr, argc, args);
    }
    return true;
}

// Called from a block with three arguments, bytecode sees those three; with no running block it
// gets a count of 0 and a null pointer. The last parameter is ignored.
bool CodeExecute(ZqObjectBase* self, ZqObjectBase* other, CCode* code, RValue* result, RValue* /*argument*/)
{
    // Called from inside a running block, the code sees that block's arguments.
    const VMFrame* caller = g_pCurrentVMFrame;
    return Code_ExecuteWithArguments(self, other, code, result, caller != nullptr ? caller->argCount : 0,
                                     caller != nullptr ? caller->pArgs : nullptr);
}

bool Code_ExecuteChecked(ZqObjectBase* self, ZqObjectBase* other, CCode* code, RValue* result, RValue* argument)
{
    return CodeExecute(self, other, code, result, argument);
}

#include "runner/Script/Script_Binding.h"

#include "game/Module/GameCode_FillDescriptor.h"
#include "runner/Code/Code_Function.h"
#include "runner/Runner/GameData_Variables.h"
#include "runtime/Code/Code_Variable_Load.h"
#include "runtime/Code/ReportError.h"
#include "runtime/Code/Variable_Global.h"

#include <new>

namespace {

// The descriptor that GameModule_Load made (others are set by their owners).
GameModuleDescriptor* s_pLoaded = nullptr;

bool ModuleProvidesCode(const GameModuleDescriptor& d)
{
    return d.variableSlots != nullptr || d.functionSlots != nullptr || d.codeTable != nullptr;
}

// The module's counts replace the variable chunk's: the instance count on
// every load, the global count only on the first load of the process (the
// global object is made once and keeps its size).
void TakeVariableCounts(const GameModuleDescriptor& d)
{
    if (d.globalVariableCount > 0 && Variable_GlobalObject() == nullptr)
        g_Variables.globalCount = static_cast<uint32_t>(d.globalVariableCount);
    if (d.instanceVariableCount > 0)
        g_Variables.instanceCount = static_cast<uint32_t>(d.instanceVariableCount);
}

bool BindFunctionSlots(FunctionSlotRecord** slots)
{
    if (slots == nullptr)
        return true;
    for (FunctionSlotRecord** s = slots; *s != nullptr; ++s) {
        if (!Function_Find((*s)->name, (*s)->id)) {
            // A slot left at -1 would make every call through it fail far
            // from here; the load stops naming the function instead.
            ReportError("Error on load\nUnable to find function %s\n", (*s)->name != nullptr ? (*s)->name : "");
            return false;
        }
    }
    return true;
}

// Code-table entries name scripts and object events alike; only names that
// resolve are written, the others keep their slot as it is.
void BindCodeTable(CodeTableEntry* table, int32_t count)
{
    if (table == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        CodeTableEntry& entry = table[i];
        if (entry.slot == nullptr)
            continue;
        int32_t id;
        Function_Find(entry.name, id);
        if (id > 0)
            entry.slot->id = id;
    }
}

} // namespace

void GameModule_Load()
{
    GameModule_Free();
    auto* d = new (std::nothrow) GameModuleDescriptor{};
    if (d == nullptr)
        return;
    GameCode_FillDescriptor(*d);
    if (ModuleProvidesCode(*d))
        g_pGameModule = s_pLoaded = d;
    else
        delete d;
}

void GameModule_Free()
{
    delete g_pGameModule;
    g_pGameModule = nullptr;
    s_pLoaded = nullptr;
}

void GameModule_DropIfForeign(bool dataHasCode, int32_t dataCodeCount)
{
    if (g_pGameModule == nullptr || g_pGameModule != s_pLoaded || g_pGameModule->codeTable == nullptr)
        return;
    if (dataHasCode && dataCodeCount != g_pGameModule->codeCount)
        GameModule_Free();
}

void GameModule_BindGlobals(GameModuleDescriptor* module)
{
    if (module == nullptr)
        return;
    TakeVariableCounts(*module);
    Code_Variable_BindGlobalSlots(module->variableSlots, static_cast<int32_t>(g_Variables.globalCount),
                                  static_cast<int32_t>(g_Variables.instanceCount));
}

bool GameModule_BindIds(GameModuleDescriptor* module)
{
    if (module == nullptr)
        return true;
    Code_Variable_BindRemainingSlots(module->variableSlots, static_cast<int32_t>(g_Variables.instanceCount));
    if (!BindFunctionSlots(module->functionSlots))
        return false;
    BindCodeTable(module->codeTable, module->codeCount);
    return true;
}

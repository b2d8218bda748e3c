#include "runner/scripts/Script_Binding.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "runtime/code/Code_Variable_Load.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameData_Code.h"
#include "runtime/registry/GameData_Variables.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The descriptor that GameModule_Load made (others are set by their owners).
GameModuleDescriptor* s_pLoaded = nullptr;

// The game's own entry installs its module; the runner alone has none.
using FillDescriptor = void (*)(GameModuleDescriptor&);
constinit FillDescriptor s_fillDescriptor = nullptr;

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

// Code entries are bound by position; a name tells whose entry it is.
bool SameName(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

const char* NameText(const char* name)
{
    return name != nullptr ? name : "(no name)";
}

constexpr size_t kNameLineSize = 512;

} // namespace

void Script_SetGameDescriptor(void (*fill)(GameModuleDescriptor& descriptor))
{
    s_fillDescriptor = fill;
}

void GameModule_Load()
{
    GameModule_Free();
    if (s_fillDescriptor == nullptr)
        return;
    auto* d = new (std::nothrow) GameModuleDescriptor{};
    if (d == nullptr)
        return;
    s_fillDescriptor(*d);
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

bool GameModule_MatchData(const CodeTable& code)
{
    GameModuleDescriptor* module = g_pGameModule;
    if (module == nullptr || module != s_pLoaded || module->codeTable == nullptr || !code.present)
        return true;
    const CodeTableEntry* table = module->codeTable;
    const auto count = static_cast<uint32_t>(module->codeCount);
    if (code.count == 0 || count == 0 || !SameName(code.entries[0].name, table[0].name)) {
        GameModule_Free();
        return true;
    }
    uint32_t same = 0;
    while (same < code.count && same < count && SameName(code.entries[same].name, table[same].name))
        ++same;
    if (code.count == count && same == count)
        return true;
    char entry[kNameLineSize] = "";
    if (same < code.count && same < count)
        std::snprintf(entry, sizeof entry, ", and entry %u is %s in the file but %s in the code", same,
                      NameText(code.entries[same].name), NameText(table[same].name));
    g_pMainConsole->Output("The game data file has %u code entries and the game's code %u%s: rebuild the data file "
                           "and the runner from the same source (cmake --build build writes both, the data file as "
                           "build/demo/data.win)\n",
                           code.count, count, entry);
    return false;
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

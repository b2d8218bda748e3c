#include "tools/bytecode/BytecodeBuiltins.h"

#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "runner/registration/Code_Registration.h"
#include "runtime/registry/Code_Function.h"

#include <vector>

namespace
{

struct Entry
{
    std::string name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

std::unordered_map<std::string, int32_t> ReadRegistration()
{
    // The registration fills the process's one table: what stood there
    // before (a test's own builtins) is put back after.
    std::vector<Entry> saved;
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        saved.push_back(
            {g_pBuiltinFunctions[i].name, g_pBuiltinFunctions[i].function, g_pBuiltinFunctions[i].argumentCount});
    const bool format2 = g_fFormat2;
    const uint8_t store = g_fStorePlatform;
    g_fFormat2 = true;
    g_fStorePlatform = 0;
    InitTSLFunctions();
    std::unordered_map<std::string, int32_t> builtins;
    // A name registered twice is called by its first entry.
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        builtins.emplace(g_pBuiltinFunctions[i].name, g_pBuiltinFunctions[i].argumentCount);
    Function_Clear();
    for (const Entry& entry : saved)
        Function_Add(entry.name.c_str(), entry.function, entry.argumentCount, 0);
    g_fFormat2 = format2;
    g_fStorePlatform = store;
    return builtins;
}

} // namespace

const std::unordered_map<std::string, int32_t>& Bytecode_Builtins()
{
    static const std::unordered_map<std::string, int32_t> builtins = ReadRegistration();
    return builtins;
}

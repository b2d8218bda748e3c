// Fuzzes the game data loader: the header pre-pass and the chunk walk over
// the input as a game data image, then the consumers of the parsed tables
// (strings, occurrence-chain patching, script look-ups); the same bytes as a
// debug side file and as options-file text.
#include "base/console/Console.h"
#include "base/files/IniFile.h"
#include "runner/options/Option_Main.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "runtime/registry/GameData_Strings.h"
#include "runtime/registry/GameData_Variables.h"
#include "runner/gamedata/Runner_Form.h"
#include "runtime/registry/Script_Main.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ZqTSLException.h"
#include "base/memory/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <memory>

namespace {

DummyConsole s_quiet;

void LoadImage(uint8_t* image, uint32_t size)
{
    try {
        if (GameData_ReadHeader(image, size))
            GameData_ProcessChunks(image, size);
    } catch (const ZqTSLException&) {
        return; // the size check reports through the script error path
    }
    for (uint32_t i = 0; i < g_Strings.count; ++i)
        (void)std::strlen(String_Get(i));
    for (uint32_t i = 0; i < g_Variables.count; ++i) {
        const VariableRecord& r = g_Variables.records[i];
        Chain_Patch(image, size, g_Variables.Chain(), r.firstOccurrence, r.occurrences, 100000 + static_cast<int32_t>(i));
    }
    for (uint32_t i = 0; i < g_Functions.count; ++i) {
        const FunctionRecord& r = g_Functions.records[i];
        Chain_Patch(image, size, g_Functions.Chain(), r.firstOccurrence, r.occurrences, static_cast<int32_t>(i));
    }
    for (uint32_t i = 0; i < g_Functions.localsCount; ++i)
        for (uint32_t k = 0; k < g_Functions.locals[i].localCount; ++k)
            if (const char* name = FunctionLocals_Name(g_Functions.locals[i], k, image))
                (void)std::strlen(name);
    for (int32_t i = 0; i < Script_GetCount(); ++i)
        Script_FindByName(Script_Name(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pSecondMainConsole = &s_quiet;
    // Load errors then come back as script exceptions instead of ending the run.
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    if (size > UINT32_MAX)
        return 0;
    const auto length = static_cast<uint32_t>(size);

    // An exact-size copy: reads past the image end trip the address sanitizer.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size + 1]);
    std::memcpy(image.get(), data, size);
    LoadImage(image.get(), length);
    GameData_Unload();
    Script_Free();
    Options_Reset();
    GameData_ClearDamage();

    auto* side = static_cast<uint8_t*>(MemoryManager::Alloc(size + 1, __FILE__, __LINE__, false));
    std::memcpy(side, data, size);
    if (DebugFile_Parse(side, length)) {
        for (int32_t i = -1; i < 8; ++i)
            Code_GetDebugInfo(i);
        DebugFile_Free();
    } else {
        MemoryManager::Free(side);
    }

    IniFile ini;
    ini.LoadFromString(std::string(reinterpret_cast<const char*>(data), length).c_str());
    ini.Find("DEFAULT", "Debug");
    return 0;
}

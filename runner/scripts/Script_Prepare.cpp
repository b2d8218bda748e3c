/*
 * Walks the loaded scripts in index order and gives each one a code-table entry or bytecode,
 * depending on whether a game module with a code table is loaded. The first script that cannot be
 * bound stops the walk and is reported with BindScript's reason.
 */
#include "runner/scripts/Script_Prepare.h"

#include "base/console/ReportError.h"
#include "runtime/code/CodeTable.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Script_CodeList.h"
#include "runtime/registry/Script_Main.h"

namespace {

constexpr uint32_t kCodeIndexMask = 0x7FFFFFFFu;

// Binds the script to its native entry or its bytecode; the reason when it
// cannot be.
const char* BindScript(CScript* script)
{
    // The top bit is dropped before the range checks: 0x80000005 becomes 5.
    const uint32_t index = static_cast<uint32_t>(script->GetCodeIndex()) & kCodeIndexMask;
    if (g_pGameModule != nullptr && g_pGameModule->codeTable != nullptr) {
        if (index >= static_cast<uint32_t>(g_pGameModule->codeCount))
            return "its code index lies outside the game's code table";
        script->m_pEntry = &g_pGameModule->codeTable[index];
        return nullptr;
    }
    if (g_CodeTable.count == 0)
        return "the game data holds no code";
    if (index >= g_CodeTable.count)
        return "its code index lies outside the code chunk";
    script->m_pCode = Code_GetByIndex(Code_Add(script->GetCodeIndex(), 0));
    return nullptr;
}

} // namespace

bool Script_Prepare()
{
    for (int32_t i = 0; i < g_Scripts.count; ++i) {
        CScript* script = g_Scripts.scripts[i];
        if (script == nullptr)
            continue;
        if (const char* reason = BindScript(script)) {
            ReportError("COMPILATION ERROR in Script: %s\n%s", script->GetName(), reason);
            return false;
        }
    }
    // Reached only when no script failed, so the global-init code does not run with scripts left
    // unbound.
    CodeIndexList_Run(g_GlobalInitCode, true);
    return true;
}

/*
 * Owns the script table: two parallel arrays, one of script objects and one of name copies, filled
 * from the game data and freed together. Loading first drops the previous table, so it can be
 * repeated. Lookups walk the arrays linearly and return an index, an id or the script itself, so
 * callers must keep indices and ids apart.
 */
#include "runtime/registry/Script_Main.h"

#include "base/console/Console.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/GameData_Code.h"
#include "runtime/code/CCode.h"
#include "base/memory/VMString.h"
#include "base/memory/MemoryManager.h"

#include <cstdio>
#include <cstring>

ScriptTable g_Scripts;

namespace {

constexpr char kScriptPrefix[] = "tsl_Script_";
constexpr size_t kScriptPrefixLength = sizeof kScriptPrefix - 1;
constexpr int kNameBufferSize = 1024;

void FreeTable()
{
    ScriptTable& t = g_Scripts;
    for (int32_t i = 0; i < t.count; ++i) {
        delete t.scripts[i];
        VM_Free(t.names[i]);
    }
    MemoryManager::Free(t.scripts);
    MemoryManager::Free(t.names);
    // The fresh table has a count of 0, so a second call finds no scripts to delete.
    t = ScriptTable{};
}

int32_t IndexOfId(int32_t id)
{
    // Accepts an id or a plain index: 100003 and 3 both give 3. Negative values pass through
    // unchanged.
    return id >= SCRIPT_ID_BASE ? id - SCRIPT_ID_BASE : id;
}

} // namespace

void Script_Init()
{
    if (g_Scripts.scripts == nullptr)
        return;
    g_pSecondMainConsole->Output("Script_Init called with Script_Main_number %d\n", g_Scripts.count);
    FreeTable();
}

void Script_Free()
{
    // The counts are printed first because freeing resets the script count to 0.
    g_pSecondMainConsole->Output("Script_Free called with %d and global %d\n", g_Scripts.count,
                                 static_cast<int>(g_GlobalInitCode.count));
    FreeTable();
}

bool SCPT_Load(const ChunkReader& chunk)
{
    FreeTable();
    uint32_t count;
    if (!chunk.U32(0, count, "script count") || !chunk.Table(4, count, 4, "script offsets"))
        return false;
    ScriptTable& t = g_Scripts;
    // The extra element keeps the request above zero bytes for a game without scripts, and the ull
    // suffix makes the sum 64-bit so that it cannot wrap.
    t.scripts = static_cast<CScript**>(MemoryManager::Alloc(sizeof(CScript*) * (count + 1ull), __FILE__, __LINE__, true));
    t.names = static_cast<char**>(MemoryManager::Alloc(sizeof(char*) * (count + 1ull), __FILE__, __LINE__, true));
    // The count is set before the records are read, so after a failure halfway the next FreeTable
    // still covers the scripts already made.
    t.count = static_cast<int32_t>(count);
    const GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = image.ReadU32(chunk.Start() + 4 + 4 * i);
        // A zero offset leaves a gap instead of moving later scripts down, so a script's index
        // stays its position in the file.
        if (at == 0)
            continue;
        const char* name;
        if (!chunk.ImageRecord(at, SCPT_RECORD_SIZE, "script record") ||
            !chunk.StringAtImageOffset(image.ReadU32(at), name, "script name"))
            return false;
        // Native and CODE-carrying games store a code index in the second field.
        t.scripts[i] = new CScript(name, static_cast<int32_t>(image.ReadU32(at + 4)));
        VM_Free(t.names[i]);
        t.names[i] = VM_StrDup(name);
    }
    return true;
}

bool Script_Exists(int32_t id)
{
    // Script_Data compares as unsigned, so a negative id becomes a huge index and counts as
    // missing.
    return Script_Data(IndexOfId(id)) != nullptr;
}

int32_t Script_FindIndex(const char* name)
{
    // A game without scripts may have no name array at all.
    if (name == nullptr || g_Scripts.names == nullptr)
        return -1;
    // Searching from the end makes the later duplicate win: equal names at 2 and 7 give 7.
    for (int32_t i = g_Scripts.count - 1; i >= 0; --i) {
        const char* stored = g_Scripts.names[i];
        if (stored != nullptr && std::strcmp(stored, name) == 0)
            return i;
    }
    return -1;
}

CScript* Script_FindByFunction(const void* function)
{
    for (int32_t i = 0; i < g_Scripts.count; ++i) {
        CScript* script = g_Scripts.scripts[i];
        if (script != nullptr && script->m_pEntry != nullptr && script->m_pEntry->function == function)
            return script;
    }
    return nullptr;
}

CScript* Script_FindByCodeIndex(int32_t codeIndex)
{
    for (int32_t i = 0; i < g_Scripts.count; ++i) {
        CScript* script = g_Scripts.scripts[i];
        // Compares the index inside the bound code object, not the script's own m_codeIndex, so a
        // script without a code object is not found.
        if (script != nullptr && script->m_pCode != nullptr && script->m_pCode->m_index == codeIndex)
            return script;
    }
    return nullptr;
}

int32_t Script_FindByName(const char* name)
{
    if (name == nullptr || g_Scripts.names == nullptr)
        return -1;
    char prefixed[kNameBufferSize];
    std::snprintf(prefixed, sizeof prefixed, "tsl_Script_%s", name);
    for (int32_t i = g_Scripts.count - 1; i >= 0; --i) {
        const char* stored = g_Scripts.names[i];
        // Both spellings are tried on each slot, so the highest slot wins whichever one matches.
        // For "move", a stored "tsl_Script_move" at slot 4 gives 100004.
        if (stored != nullptr && (std::strcmp(stored, prefixed) == 0 || std::strcmp(stored, name) == 0))
            return i + SCRIPT_ID_BASE;
    }
    return -1;
}

const char* Script_Name(int32_t id)
{
    CScript* script = Script_Data(IndexOfId(id));
    if (script == nullptr)
        return "<undefined>";
    const char* name = script->GetName();
    // The result points into the script's own name and is not a copy; "tsl_Script_move" gives
    // "move" by skipping 11 characters.
    return std::strncmp(name, kScriptPrefix, kScriptPrefixLength) == 0 ? name + kScriptPrefixLength : name;
}

int32_t Script_GetCount()
{
    return g_Scripts.count;
}

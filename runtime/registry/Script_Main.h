// The script table: the scripts of the game data ("SCPT") by index. Script
// ids are the index plus 100000.
#pragma once

#include "base/gamedata/GameData_Reader.h"
#include "runtime/registry/Script_Class.h"

#include <cstdint>

constexpr int32_t SCRIPT_ID_BASE = 100000;

// SCPT record: u32 name offset, u32 code index.
constexpr uint32_t SCPT_RECORD_SIZE = 8;

struct ScriptTable
{
    int32_t count = 0;
    CScript** scripts = nullptr; // null for an empty slot
    char** names = nullptr;      // memory-managed copies, parallel to scripts
};
extern ScriptTable g_Scripts;

// Frees every script and both arrays (nothing when no table exists).
void Script_Init();
void Script_Free();
bool SCPT_Load(const ChunkReader& chunk);

// Inline: every script call looks its script up.
inline CScript* Script_Data(int32_t index)
{
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(g_Scripts.count) ? g_Scripts.scripts[index] : nullptr;
}
// Ids of 100000 and above have 100000 taken off first.
bool Script_Exists(int32_t id);
// Last script whose stored name equals name exactly; -1 when none.
int32_t Script_FindIndex(const char* name);
// First script whose native code-table entry runs function; null when none.
CScript* Script_FindByFunction(const void* function);
// First script whose code object has the code index; null when none.
CScript* Script_FindByCodeIndex(int32_t codeIndex);
// Id (index + 100000) of the last script stored as "tsl_Script_" + name or
// as name itself; -1 when none.
int32_t Script_FindByName(const char* name);
// The stored name without a leading "tsl_Script_"; "<undefined>" when the
// id names no script.
const char* Script_Name(int32_t id);
int32_t Script_GetCount();

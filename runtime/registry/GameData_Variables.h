// Variable references ("VARI") and function references with code locals
// ("FUNC"), parsed into checked tables. The tables name each variable and
// function with its occurrence chain (GameData_Chains.h); the variable and
// function registries resolve the names to ids and patch the chains.
#pragma once

#include "base/gamedata/GameData_Reader.h"
#include "runtime/registry/GameData_Chains.h"

#include <cstdint>

struct VariableRecord
{
    const char* name = nullptr;
    int32_t kind = 0;            // instance kind (current layout; 0 in the older one)
    int32_t id = 0;              // the file's variable id (current layout; 0 in the older one)
    uint32_t occurrences = 0;
    uint32_t firstOccurrence = 0; // image offset of the first occurrence
    // The kind the name is resolved with: -6 when the record's id is -6.
    int32_t ResolveKind() const { return id == -6 ? -6 : kind; }
};

struct VariableTable
{
    bool currentLayout = false;
    uint32_t globalCount = 0;    // G: the first G variable slots are the globals
    uint32_t instanceCount = 0;  // V: variable slots of every instance and struct (0 in the file reads as 2)
    uint32_t localCount = 0;     // largest local count
    uint32_t capacity = 0;       // (length + 7) / 20: the record count the variable tables are sized for
    uint32_t count = 0;
    VariableRecord* records = nullptr; // memory-managed
    ChainKind Chain() const { return currentLayout ? ChainKind::VariableCurrent : ChainKind::VariableOld; }
};
extern VariableTable g_Variables;

constexpr uint32_t VARI_HEADER_SIZE = 12;
constexpr uint32_t VARI_RECORD_SIZE = 20;
constexpr uint32_t VARI_OLD_RECORD_SIZE = 12;
constexpr uint32_t VARI_MIN_LENGTH = 32;

// False for a chunk under 32 bytes (the tables stay empty) and for damage.
bool VARI_Load(const ChunkReader& chunk);
void Variables_Free();

struct FunctionRecord
{
    const char* name = nullptr;
    uint32_t occurrences = 0;
    uint32_t firstOccurrence = 0;
};

// Code locals of one function: localCount pairs of u32 (index, name offset)
// at pairs, every name offset checked (0 allowed for none).
struct FunctionLocals
{
    const char* name = nullptr;  // null when the file gives none
    uint32_t localCount = 0;
    const uint8_t* pairs = nullptr;
};

struct FunctionTable
{
    bool currentLayout = false;
    uint32_t count = 0;
    FunctionRecord* records = nullptr; // memory-managed
    uint32_t localsCount = 0;
    FunctionLocals* locals = nullptr;  // memory-managed
    ChainKind Chain() const { return currentLayout ? ChainKind::FunctionCurrent : ChainKind::FunctionOld; }
};
extern FunctionTable g_Functions;

constexpr uint32_t FUNC_RECORD_SIZE = 12;

bool FUNC_Load(const ChunkReader& chunk);
void Functions_Free();
// Name of local i of a function's code locals (null when none or out of range).
const char* FunctionLocals_Name(const FunctionLocals& f, uint32_t i, const uint8_t* image);

// The load passes that fill the variable-name tables from the game data:
// the variable chunk's names (with their occurrences in the bytecode
// patched to the ids), the game module's variable slots, and the function
// chunk's code locals.
#pragma once

#include <cstdint>

struct FunctionTable;
struct VariableSlotRecord;

// Header pre-pass over the parsed variable chunk (g_Variables): starts the
// tables, resolves every record's name and writes the id into each of its
// occurrences in the image. False when the chunk had no records table or an
// occurrence chain leaves the image.
bool Code_Variable_LoadChunk(uint8_t* image, uint32_t size);

// First pass over the game module's variable slots (null-terminated):
// starts the tables for G globals and V variables, then resolves the first
// G slots in order, writes their ids and lists their names as globals.
void Code_Variable_BindGlobalSlots(VariableSlotRecord** slots, int32_t globalCount, int32_t variableCount);
// Second pass, after every chunk is read: slots already holding 100000 + k
// register their names at k; the others are resolved in the older way.
void Code_Variable_BindRemainingSlots(VariableSlotRecord** slots, int32_t variableCount);

struct FunctionLocalsEntry
{
    char* name;        // null when the file gives none
    int32_t localCount;
    char** localNames; // localCount copies (null for an unnamed local)
};

// Copies the function chunk's code locals into the function-locals table.
void FunctionLocals_Load(const FunctionTable& functions, const uint8_t* image);
void FunctionLocals_Free();
int32_t FunctionLocals_Count();
const FunctionLocalsEntry* FunctionLocals_At(int32_t index);

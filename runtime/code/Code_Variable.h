// The process-wide variable-name tables. One id space serves every variable:
// 0-9999 the builtin variables (their row in the builtin-variable table),
// 100000 + k the named variables (k their position in the variable-name
// list); instance variables, struct members and globals share it. The
// tables turn names into ids and back; the game load fills them (see
// Code_Variable_Load.h), and scripts that name members by text add to them.
#pragma once

#include <cstdint>

constexpr int32_t VARIABLE_ID_BASE = 100000;

// Starts the tables afresh: the global-name list sized for globalCount
// names, the variable-name list for variableCount, an empty legacy list and
// a new empty map. The third argument is not read.
void Code_Variable_Init(int32_t globalCount, int32_t variableCount, int32_t unused);
// Empties every table (the next load starts from Code_Variable_Init).
void Code_Variable_Free();
// Changes whenever the tables start afresh (Init, Free): a cached id is
// valid only while the stamp it was read under holds.
uint32_t Code_Variable_TablesStamp();

// The id of a name: a global's position, a known name's id, a builtin's
// row, else a new id 100000 + k. The kind is not read.
int32_t Code_Variable_FindAlloc_Instance(const char* name, int32_t kind);
// The id of a name in the older data format (builtin row, else its place in
// the legacy name list, appended when new).
int32_t Code_Variable_FindAlloc(const char* name);
// The run-time id for a member name, allocating one (in the lowest free
// position) when the name is unknown. The first argument is not read.
int32_t Code_Variable_FindAlloc_Slot_From_Name(const void* unused, const char* name);
// The id for a name, or -1; never allocates.
int32_t Code_Variable_Find_Slot_From_Name(const char* name);
int32_t Code_Variable_Find_Slot_From_Name(const void* unused, const char* name);
// The debugger's lookup: a builtin name gives its row whatever the kind;
// kinds 0, 1, 2 and 4 give the map's id; anything else -1.
int32_t Code_Variable_Find(const char* name, int32_t kind);
// Registers a copy of the name under the id (an existing name takes it).
void Code_Variable_AddToMap(const char* name, int32_t id);
// The name of an id for messages and the debugger. The first argument is
// not read.
const char* Code_Variable_GetName(int32_t unused, int32_t id);

// Load-pass steps. Puts a copy of a global's name into the first free
// position of the global-name list.
void Code_Variable_AddGlobalName(const char* name);
// Starts the legacy name list with count free positions.
void Code_Variable_InitLegacyNames(int32_t count);
// Records an id that the game module already resolved (100000 + k): the
// name goes to position k of the legacy and variable-name lists (both grow
// as needed) and into the map.
void Code_Variable_StoreResolved(const char* name, int32_t id);

// A game's variable tables exist: script errors are then thrown as script
// exceptions instead of going to the error dialog.
bool Code_Variable_MapExists();

// The global-name list (read by the load passes and the tests).
int32_t Code_Variable_GlobalNameCount();
const char* Code_Variable_GlobalName(int32_t position);
// Count of positions used in the variable-name list.
int32_t Code_Variable_NameCount();

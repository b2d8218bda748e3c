/*
 * Defines the slot records through which game code names variables, builtins and code entries,
 * then gathers the variable and builtin slots into pointer tables for binding. Both steps expand
 * the same lists, so a new row reaches the record and its table together.
 */
#include "game/Module/GameCode_Slots.h"

#define SCRIPT(file, function, line) VariableSlotRecord g_var_##function{#function, -1};
#define STRUCT(n, object, kind, e) GameOwnSlot g_var____struct___##n{{"___struct___" #n, -1}};
#include "game/Module/GameCode_Entries.def"
// GameOwnSlot and GameFieldSlot convert to VariableSlotRecord, so one table can point to all three
// types. The id stays -1 until bound.
#define VARIABLE(name) GameOwnSlot g_var_##name{{#name, -1}};
#define BUILTIN_VARIABLE(name) VariableSlotRecord g_var_##name{#name, -1};
#define BUILTIN_FIELD(name, member) GameFieldSlot<&CInstance::member> g_var_##name{{#name, -1}};
#include "game/Module/GameCode_Variables.def"

// Builtin slots start at 0 until bound.
#define BUILTIN_SLOT_AS(name, text) FunctionSlotRecord g_fn_##name{text, 0};
#include "game/Module/GameCode_Builtins.def"

// The own names first (the loader's first pass), then the runtime's names.
VariableSlotRecord* g_GameVariableSlots[GAME_VARIABLE_COUNT + 1] = {
#define SCRIPT(file, function, line) &g_var_##function,
#define STRUCT(n, object, kind, e) &g_var____struct___##n,
#include "game/Module/GameCode_Entries.def"
#define VARIABLE(name) &g_var_##name,
#define BUILTIN_VARIABLE(name) &g_var_##name,
#include "game/Module/GameCode_Variables.def"
    nullptr,
};

FunctionSlotRecord* g_GameFunctionSlots[GAME_FUNCTION_COUNT + 1] = {
#define BUILTIN_SLOT_AS(name, text) &g_fn_##name,
#include "game/Module/GameCode_Builtins.def"
    nullptr,
};

// An entry's starting id is 100000 plus its code index, so index 3 gets 100003.
FunctionSlotRecord g_CodeSlots[GAME_CODE_COUNT] = {
#define GAME_CODE_ENTRY(name, form) {"tsl_" #name, 100000 + CODE_##name},
#include "game/Module/GameCode_Entries.def"
};

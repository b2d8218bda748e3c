// The slots of the game code: one variable slot per variable name, one
// function slot per builtin called by number, and the position of every
// code-table entry. The loader writes the ids; code reads them at each use.
// All of it comes from the lists GameCode_Entries.def, GameCode_Variables.def
// and GameCode_Builtins.def.
#pragma once

#include "runtime/registry/GameModule.h"
#include "runtime/objects/CInstance.h"

// Positions in the code table.
enum GameCodeIndex : int32_t
{
#define GAME_CODE_ENTRY(name, form) CODE_##name,
#include "game/Module/GameCode_Entries.def"
    GAME_CODE_END
};

constexpr int32_t GAME_CODE_COUNT = GAME_CODE_END;

// The game's own names: its global functions, its struct-literal
// constructors and the names of its variables list.
constexpr int32_t GAME_OWN_VARIABLE_COUNT = 0
#define SCRIPT(file, function, line) +1
#define STRUCT(n, object, kind, e) +1
#include "game/Module/GameCode_Entries.def"
#define VARIABLE(name) +1
#include "game/Module/GameCode_Variables.def"
    ;

constexpr int32_t GAME_VARIABLE_COUNT = GAME_OWN_VARIABLE_COUNT
#define BUILTIN_VARIABLE(name) +1
#include "game/Module/GameCode_Variables.def"
    ;

constexpr int32_t GAME_FUNCTION_COUNT = 0
#define BUILTIN_SLOT_AS(name, text) +1
#include "game/Module/GameCode_Builtins.def"
    ;

// The slot of a variable name of the game's own or of a literal's
// constructor: none is a builtin's name (a test checks it), so code takes
// these for own variables without testing the id. A global function's name
// may be a builtin's (background_x): its slot is a plain one.
struct GameOwnSlot : VariableSlotRecord
{
};

#define SCRIPT(file, function, line) extern VariableSlotRecord g_var_##function;
#define STRUCT(n, object, kind, e) extern GameOwnSlot g_var____struct___##n;
#include "game/Module/GameCode_Entries.def"
// The slot of a builtin variable whose getter gives the instance's float
// member Field (a test checks it), so that code reads it from an instance
// straight from the member.
template <float CInstance::*Field> struct GameFieldSlot : VariableSlotRecord
{
};

#define VARIABLE(name) extern GameOwnSlot g_var_##name;
#define BUILTIN_VARIABLE(name) extern VariableSlotRecord g_var_##name;
#define BUILTIN_FIELD(name, member) extern GameFieldSlot<&CInstance::member> g_var_##name;
#include "game/Module/GameCode_Variables.def"

#define BUILTIN_SLOT_AS(name, text) extern FunctionSlotRecord g_fn_##name;
#include "game/Module/GameCode_Builtins.def"

// One slot per code-table entry, id 100000 + position until bound.
extern FunctionSlotRecord g_CodeSlots[GAME_CODE_COUNT];
extern VariableSlotRecord* g_GameVariableSlots[GAME_VARIABLE_COUNT + 1];
extern FunctionSlotRecord* g_GameFunctionSlots[GAME_FUNCTION_COUNT + 1];
extern CodeTableEntry g_GameCodeTable[GAME_CODE_COUNT];

// The builtin-variable rows of every layer, registered in their fixed order:
// a row's index is the variable's id.
#pragma once

#include "runtime/registry/Variable_BuiltIn_Rows.h"

// Registers every row in its fixed order and resets the game state; run once
// per start-up turn.
void Variable_BuiltIn_Init();

// The per-instance batch comes in two runs around the physics rows.
BuiltinVariableRows Variable_InstanceRowsHead();
BuiltinVariableRows Variable_InstanceRowsTail();
BuiltinVariableRows Variable_PhysicsRows();
BuiltinVariableRows Variable_GameRows();
// The read-only rows of the operating-system, rollback and wallpaper modules.
BuiltinVariableRows Variable_ModuleRows();

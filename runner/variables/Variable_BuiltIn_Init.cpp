/*
 * Hands the row batches to the registry between its begin call and the game-state reset, which
 * comes last, when the rows are in place.
 */
#include "runner/variables/Variable_BuiltIn_Init.h"

#include "runtime/registry/GameState.h"
#include "runtime/registry/Variable_BuiltIn.h"

void Variable_BuiltIn_Init()
{
    Variable_BuiltIn_Begin();
    Variable_BuiltIn_AddRows(Variable_InstanceRowsHead());
    Variable_BuiltIn_AddRows(Variable_PhysicsRows());
    Variable_BuiltIn_AddRows(Variable_InstanceRowsTail());
    // Closes the instance rows: the three batches above belong to them, the two below do not.
    Variable_BuiltIn_EndInstanceRows();
    Variable_BuiltIn_AddRows(Variable_GameRows());
    Variable_BuiltIn_AddRows(Variable_ModuleRows());
    Variable_GameState_Reset();
}

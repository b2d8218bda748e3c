/*
 * Adds the builtin rows of the seven groups to the function table, one call per group with that
 * group's own row count.
 */
#include "runtime/datastructures/Ds_RegisterBuiltins.h"

#include "runtime/datastructures/Builtins_DsGeneral.h"
#include "runtime/datastructures/Builtins_DsGrid.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Builtins_DsPriority.h"
#include "runtime/datastructures/Builtins_DsQueue.h"
#include "runtime/datastructures/Builtins_DsStack.h"

void DS_RegisterBuiltins()
{
    // The call order fixes the indices: a group inserted or moved here shifts the index of every
    // row registered after it.
    Function_AddRows(g_DsGeneralBuiltins, g_DsGeneralBuiltinCount, 1);
    Function_AddRows(g_DsStackBuiltins, g_DsStackBuiltinCount, 1);
    Function_AddRows(g_DsQueueBuiltins, g_DsQueueBuiltinCount, 1);
    Function_AddRows(g_DsListBuiltins, g_DsListBuiltinCount, 1);
    Function_AddRows(g_DsMapBuiltins, g_DsMapBuiltinCount, 1);
    Function_AddRows(g_DsPriorityBuiltins, g_DsPriorityBuiltinCount, 1);
    Function_AddRows(g_DsGridBuiltins, g_DsGridBuiltinCount, 1);
}

/*
 * Registers the data-structure builtins from three row tables, general first, then list, then map.
 * Each count must match its table.
 */
#include "runtime/Function/Function_DsRegister.h"

#include "runtime/Function/Function_DsGeneral.h"
#include "runtime/Function/Function_DsList.h"
#include "runtime/Function/Function_DsMap.h"

void DS_RegisterBuiltins()
{
    Function_AddRows(g_DsGeneralBuiltins, g_DsGeneralBuiltinCount, 1);
    Function_AddRows(g_DsListBuiltins, g_DsListBuiltinCount, 1);
    Function_AddRows(g_DsMapBuiltins, g_DsMapBuiltinCount, 1);
}

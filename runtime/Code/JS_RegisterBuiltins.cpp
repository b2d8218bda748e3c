/*
 * Adds the internal script-object builtins to the function table in one call.
 */
#include "runtime/Code/JS_RegisterBuiltins.h"

#include "runtime/Code/JS_Builtins.h"
#include "runtime/Registry/Code_Function.h"

void JS_RegisterBuiltins()
{
    Function_AddRows(g_JSInternalBuiltins, g_JSInternalBuiltinCount, 0);
}

/*
 * Hands the table of internal builtins to the function registry in one call.
 */
#include "runtime/code/JS_RegisterBuiltins.h"

#include "runtime/code/Builtins_JS.h"
#include "runtime/registry/Code_Function.h"

void JS_RegisterBuiltins()
{
    Function_AddRows(g_JSInternalBuiltins, g_JSInternalBuiltinCount, 0);
}

#include "runtime/Code/JS_RegisterBuiltins.h"

#include "runner/Code/Code_Function.h"
#include "runtime/Code/JS_Builtins.h"

void JS_RegisterBuiltins()
{
    Function_AddRows(g_JSInternalBuiltins, g_JSInternalBuiltinCount, 0);
}

/*
 * Checks numbers that stand for functions and turns them into methods by calling the registered
 * builtin "method" through its table entry.
 */
#include "runtime/code/FunctionNumber.h"

#include "runtime/code/CurrentSelf.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Main.h"

#include <cstring>

namespace {
constexpr int32_t kScriptIdBase = 100000;

// Compares names through the whole table on each call, up to the first match.
const BuiltinFunctionEntry* MethodBuiltin()
{
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        if (std::strcmp(g_pBuiltinFunctions[i].name, "method") == 0)
            return &g_pBuiltinFunctions[i];
    return nullptr;
}
} // namespace

bool Function_NumberExists(int32_t number)
{
    if (number < 0)
        return false;
    // With 3000 builtins, 2999 exists, 3000 to 99999 do not, and from 100000 on Script_Exists
    // decides.
    if (number < g_BuiltinFunctionCount)
        return true;
    return number >= kScriptIdBase && Script_Exists(number);
}

void Method_FromFunctionNumber(RValue* out, double number)
{
    RValue_Destroy(out);
    out->v64 = 0;
    out->kind = VALUE_UNDEFINED;
    const BuiltinFunctionEntry* method = MethodBuiltin();
    if (method == nullptr)
        return;
    RValue args[2];
    args[0].v64 = 0;
    args[0].flags = 0;
    args[0].kind = VALUE_UNDEFINED;
    args[1].flags = 0;
    RValue_FromReal(&args[1], number);
    method->function(*out, g_pCurrentSelf, g_pCurrentSelf, 2, args);
}

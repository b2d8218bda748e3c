#include "graphics/drawing/Builtins_Scripts.h"

#include "base/console/ReportError.h"
#include "graphics/drawing/ResourceResults.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/Script_Perform.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Main.h"

#include <algorithm>

namespace
{

// Numbers below this name builtins by their table index.
constexpr int32_t kBuiltinNumberLimit = 99999;

bool NamesBuiltin(int32_t number)
{
    return number >= 0 && number <= kBuiltinNumberLimit && number < g_BuiltinFunctionCount;
}

// Calls builtin or script number with the arguments; the result replaces
// what result held.
void Execute(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int32_t number, int32_t argc, RValue* args)
{
    if (NamesBuiltin(number))
    {
        g_pBuiltinFunctions[number].function(result, self, other, argc, args);
        return;
    }
    if (number < SCRIPT_ID_BASE || !Script_Exists(number))
    {
        ReportError("Trying to execute non-existing script.");
        return;
    }
    // The script run publishes argc as the current argument count and puts
    // the caller's back afterwards.
    RValue value{};
    value.kind = VALUE_UNDEFINED;
    Script_Perform(number, self, other, argc, &value, args);
    RValue_Destroy(&result);
    result = value;
}

void F_ScriptExecute(RValue& r, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* a)
{
    if (argc < 1)
    {
        ReportError("Trying to execute non-existing script.");
        return;
    }
    Execute(r, self, other, Arg_GetInt32(a, 0), argc - 1, a + 1);
}

void F_ScriptExecuteExt(RValue& r, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* a)
{
    RefDynamicArrayOfRValue* array = nullptr;
    const bool hasArray = argc >= 2 && RValue_GetKind(&a[1]) == VALUE_ARRAY;
    int32_t length = 0;
    if (hasArray && a[1].pArray != nullptr)
    {
        array = a[1].pArray;
        length = array->Length();
    }
    int32_t offset = 0;
    if (argc >= 3)
    {
        offset = Arg_GetInt32(a, 2);
        if (offset < 0 || offset > length)
        {
            ReportError("array base offset %d is out of range 0..%d", offset, length);
            return;
        }
        length -= offset;
    }
    if (argc >= 4)
        length = std::max(std::min(Arg_GetInt32(a, 3), length), 0);
    if (!hasArray)
    {
        ReportError("script_execute_ext : argument 2 is not an array");
        return;
    }
    // Counted copies: the call may change the array, and a script run takes
    // its arguments over.
    Array_ElementCopies copies;
    for (int32_t i = 0; i < length; ++i)
        copies.Add(array->ElementAt(offset + i));
    Execute(r, self, other, Arg_GetInt32(a, 0), copies.Count(), copies.Data());
}

void F_ScriptExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Result_SetBool(r, Script_Exists(static_cast<int32_t>(Arg_GetReal(a, 0))));
}

// A method's name: the one it carries, else that of the script whose native
// entry it runs, which it then keeps. Null when neither exists.
const char* MethodName(CScriptRef* method)
{
    if (method->m_pName == nullptr && method->m_pNativeEntry != nullptr)
        if (const CScript* script = Script_FindByFunction(reinterpret_cast<const void*>(method->m_pNativeEntry)))
            method->m_pName = script->GetName();
    return method->m_pName;
}

const char* NumberName(int32_t number)
{
    if (number < 0)
        return "<undefined>";
    if (number >= SCRIPT_ID_BASE)
        return Script_Name(number);
    if (number < g_BuiltinFunctionCount)
        return g_pBuiltinFunctions[number].name;
    return "<unknown>";
}

void F_ScriptGetName(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    if (JS_IsCallable(&a[0])) {
        if (const char* name = MethodName(static_cast<CScriptRef*>(a[0].pObj)))
            Result_SetText(r, name);
        return;
    }
    Result_SetText(r, NumberName(Arg_GetInt32(a, 0)));
}

constexpr DrawingBuiltin kTable[] = {
    {"script_exists", F_ScriptExists, 1},
    {"script_get_name", F_ScriptGetName, 1},
    {"script_execute", F_ScriptExecute, -1},
    {"script_execute_ext", F_ScriptExecuteExt, -1},
};

} // namespace

std::span<const DrawingBuiltin> Builtins_ScriptTable()
{
    return kTable;
}

/*
 * Finds the text by which structs and functions are compared. Type_StructClassName reads a class
 * name from the object or its prototype, Type_FunctionName resolves a method object or a function
 * number to a script or builtin name, and Type_StripScriptPrefix shortens script names.
 */
#include "library/builtins/Type_Names.h"

#include "library/builtins/Builtins_Method.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/FunctionNumber.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Script_Main.h"

#include <cstring>

namespace
{
constexpr char kScriptPrefix[] = "tsl_Script_";
constexpr char kStructPrefix[] = "___struct___";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
} // namespace

const char* Type_StripScriptPrefix(const char* name)
{
    // sizeof counts the terminating zero, hence the - 1: "tsl_Script_Foo" becomes "Foo".
    return StartsWith(name, kScriptPrefix) ? name + sizeof(kScriptPrefix) - 1 : name;
}

const char* Type_StructClassName(ZqObjectBase* object)
{
    // When there is a prototype its name decides alone; a prototype without a name does not fall
    // back to the object's own.
    const char* name = object->m_pPrototype != nullptr ? object->m_pPrototype->m_pClassName : object->m_pClassName;
    if (name == nullptr)
        return object == g_pGlobalScopeObject ? "global" : "<unknown>";
    if (StartsWith(name, kStructPrefix))
        return "struct";
    return Type_StripScriptPrefix(name);
}

const char* Type_FunctionName(const RValue* function)
{
    // Of the object values, only a script reference can name a function.
    if (RValue_GetKind(function) == VALUE_OBJECT)
    {
        ZqObjectBase* object = function->pObj;
        if (object == nullptr || object->m_objectKind != OBJECT_KIND_SCRIPTREF)
            return nullptr;
        const int32_t script = Method_FindScript(static_cast<CScriptRef*>(object));
        return script < 0 ? nullptr : Script_Data(script)->GetName();
    }
    if (!Function_IsNumberKind(RValue_GetKind(function)))
        return nullptr;
    const int32_t index = RValue_ToInt32(function);
    if (index == -1 || (index & 0x1000000) != 0)
        return nullptr;
    // Indices inside the builtin table are answered here first; the others are looked up as
    // scripts.
    if (index >= 0 && index < g_BuiltinFunctionCount)
        return g_pBuiltinFunctions[index].name;
    const int32_t script = Method_ScriptOfIndex(index);
    return script < 0 ? nullptr : Script_Data(script)->GetName();
}
